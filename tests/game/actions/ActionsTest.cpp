/*
 * Builds actions, hands them to Actions::AddAction and steps them with Actions::Update at fixed
 * time steps, checking target colours, callback counts, the pending list and the pools after
 * chosen ticks. An action that finishes during one tick stays in actionsPending until the next
 * tick, which removes it and gives it back to its pool, so many tests run one more tick, often of
 * zero length, before they look at a pool. The pending list, the pools and the callback counter
 * are static and outlive a single test. The fixture therefore clears the list and the counter
 * around each test, while pooled objects remain and may come back in a later one.
 */
#include "game/actions/Actions.h"
#include "game/actions/Delay.h"
#include "game/actions/FadeIn.h"
#include "game/actions/FadeOut.h"
#include "game/actions/Forever.h"
#include "game/actions/Run.h"
#include "game/actions/Sequence.h"
#include "tests/support/AllocCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace GameScripts::Utilities;

namespace {

struct FakeColor : engine::IColorTarget {
    engine::Color c{0.3f, 0.6f, 0.9f, 1.0f};
    // Counts SetColor calls, so a test can show that nothing touches the target any more even
    // where the colour would come out the same.
    int writes = 0;
    engine::Color GetColor() const override { return c; }
    void SetColor(engine::Color v) override {
        c = v;
        ++writes;
    }
};

// A renderer with nothing to draw, for the renderer forms.
struct FakeRenderer : engine::Renderer {
    void Draw(engine::DrawList&) override {}
};

// File-wide because Count is passed as a plain function and has no state of its own. SetUp and the
// table loop both set it back to zero.
int calls = 0;
void Count(void*) {
    ++calls;
}

class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Actions::Clear();
        calls = 0;
    }
    void TearDown() override { Actions::Clear(); }
    // Compares addresses without reading through them, so it can also be asked about an action
    // that has already been recycled.
    static bool Pending(const Action* a) {
        for (Action* p : Actions::actionsPending)
            if (p == a)
                return true;
        return false;
    }
};

// One action driven tick by tick, with pause, resume and stop applied before given ticks.
struct Env {
    // The actions keep pointers to these targets, so an Env has to outlive the ticks of its case.
    FakeColor color;
    FakeRenderer renderer;
};
struct Case {
    const char* name;
    float startAlpha;
    // A plain function pointer, so the lambdas in the table cannot capture and reach their targets
    // through the Env argument.
    Action* (*make)(Env&);
    float dt;
    int pauseAt, resumeAt, stopAt; // 1-based tick before which it is applied; 0 = never
    // Also the number of ticks the case runs. A delay of 1 s at 0.25 s a tick is full in tick 4
    // and leaves in tick 5; paused before tick 2 and resumed before tick 4, it is full in tick 6
    // and leaves in tick 7.
    int leavesAt;                  // the tick in which the scheduler removes it
    // A sequence spends a tick on each step to its next child. With a 0.5 s delay, a 0.5 s fade
    // and a run at 0.25 s a tick, the delay fills in tick 2, the fade starts in tick 3 and ends in
    // tick 5, the callback runs in tick 6, the sequence finishes in tick 7 and leaves in tick 8.
    int calls;                     // callbacks run by then
    std::vector<float> alphas;     // target alpha after each tick (empty: not checked)
};

// clang-format off
const Case cases[] = {
    // name                                    alpha  make                                                         dt  pause resume stop leaves calls alphas
    {"delay",                                      1, [](Env&) { return Actions::Delay(1.0f); },                 0.25f, 0, 0, 0, 5, 0, {}},
    {"zero delay is finished at once",             1, [](Env&) { return Actions::Delay(0); },                    0.25f, 0, 0, 0, 1, 0, {}},
    {"negative delay is finished at once",         1, [](Env&) { return Actions::Delay(-1); },                   0.25f, 0, 0, 0, 1, 0, {}},
    {"paused delay does not count",                1, [](Env&) { return Actions::Delay(1.0f); },                 0.25f, 2, 4, 0, 7, 0, {}},
    {"stopped delay counts as finished",           1, [](Env&) { return Actions::Delay(5.0f); },                 0.25f, 0, 0, 2, 2, 0, {}},
    {"run calls back inside AddAction",            1, [](Env&) { return Actions::Run(&Count); },                 0.25f, 0, 0, 0, 1, 1, {}},
    {"fade out",                                   1, [](Env& e) { return Actions::FadeOut(&e.color, 1.0f); },   0.25f, 0, 0, 0, 5, 0, {0.75f, 0.5f, 0.25f, 0}},
    {"fade out of a renderer",                     1, [](Env& e) { return Actions::FadeOut(&e.renderer, 1.0f); },0.25f, 0, 0, 0, 5, 0, {}},
    {"fade out to a quarter holds it",          0.8f, [](Env& e) { return Actions::FadeOut(&e.color, 1.0f, 0.25f); }, 0.25f, 0, 0, 0, 5, 0, {0.6f, 0.4f, 0.2f, 0.2f}},
    {"fade out of a skeleton",                     1, [](Env& e) { return Actions::FadeOut(SkeletonTarget{&e.color}, 0.5f); }, 0.25f, 0, 0, 0, 3, 0, {0.5f, 0}},
    {"paused fade out goes on where it stood",     1, [](Env& e) { return Actions::FadeOut(&e.color, 1.0f); },   0.25f, 2, 3, 0, 6, 0, {0.75f, 0.75f, 0.5f, 0.25f, 0}},
    {"stopped fade out keeps its alpha",           1, [](Env& e) { return Actions::FadeOut(&e.color, 1.0f); },   0.25f, 0, 0, 3, 3, 0, {0.75f, 0.5f, 0.5f}},
    {"instant fade out at time scale 0",           1, [](Env& e) { return Actions::FadeOut(&e.color, 0); },      0,     0, 0, 0, 2, 0, {0}},
    {"fade in",                                    0, [](Env& e) { return Actions::FadeIn(&e.color, 1.0f); },    0.25f, 0, 0, 0, 5, 0, {0.25f, 0.5f, 0.75f, 1}},
    {"fade in of a renderer by half",           0.2f, [](Env& e) { return Actions::FadeIn(&e.renderer, 1.0f, 0.5f); }, 0.5f, 0, 0, 0, 3, 0, {}},
    {"fade in clamps at opaque",                0.5f, [](Env& e) { return Actions::FadeIn(&e.color, 1.0f); },    0.25f, 0, 0, 0, 5, 0, {0.75f, 1, 1, 1}},
    {"paused fade in goes on where it stood",      0, [](Env& e) { return Actions::FadeIn(&e.color, 1.0f); },    0.25f, 2, 3, 0, 6, 0, {0.25f, 0.25f, 0.5f, 0.75f, 1}},
    {"sequence of a run calls back in AddAction",  1, [](Env&) { return Actions::Sequence({Actions::Run(&Count)}); }, 0.25f, 0, 0, 0, 2, 1, {}},
    {"empty sequence is finished at once",         1, [](Env&) { return Actions::Sequence({}); },               0.25f, 0, 0, 0, 1, 0, {}},
    {"delay, fade out, run",                       1, [](Env& e) { return Actions::Sequence({Actions::Delay(0.5f), Actions::FadeOut(&e.color, 0.5f), Actions::Run(&Count)}); },
                                                                                                                  0.25f, 0, 0, 0, 8, 1, {1, 1, 1, 0.5f, 0, 0, 0}},
    {"stopped sequence never runs its callback",   1, [](Env&) { return Actions::Sequence({Actions::Delay(1.0f), Actions::Run(&Count)}); }, 0.25f, 0, 0, 2, 2, 0, {}},
    {"paused sequence holds its delay",            1, [](Env&) { return Actions::Sequence({Actions::Delay(0.5f), Actions::Run(&Count)}); }, 0.25f, 1, 3, 0, 7, 1, {}},
    {"forever repeats until stopped",              1, [](Env&) { return Actions::Forever({Actions::Delay(0.5f), Actions::Run(&Count)}); }, 0.25f, 0, 0, 9, 9, 2, {}},
};
// clang-format on

TEST_F(ActionsTest, KindsAndSequencesTickAsTabled) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole table, so the list and the counter are reset here for each
        // row.
        Actions::Clear();
        calls = 0;
        Env env;
        // Set before the action is made, so that a fade depending on the starting alpha sees the
        // tabled one. Fading out from 0.8 over 1 s loses 0.2 per 0.25 s tick, not 0.25.
        env.color.c.a = c.startAlpha;
        env.renderer.color.a = c.startAlpha;
        Action* a = c.make(env);
        Actions::AddAction(a);
        // Even an action that is finished at once, such as a zero delay, is not recycled by
        // AddAction; the first Update does that.
        ASSERT_FALSE(a->inPool());
        for (int tick = 1; tick <= c.leavesAt; ++tick) {
            SCOPED_TRACE("tick " + std::to_string(tick));
            // Checked before the tick, the last one included. Together with the check after the
            // loop this pins removal to exactly leavesAt, neither earlier nor later.
            ASSERT_TRUE(Pending(a));
            // Pause, resume and stop come before the update, so a pause at tick 2 already keeps
            // tick 2 from counting.
            if (tick == c.pauseAt)
                a->Pause();
            if (tick == c.resumeAt)
                a->Resume();
            if (tick == c.stopAt)
                a->Stop();
            Actions::Update(c.dt);
            // The list may be shorter than the run: four alphas with leavesAt 5 leave the removing
            // tick unchecked, and an empty list checks none.
            if (static_cast<size_t>(tick) <= c.alphas.size()) {
                EXPECT_NEAR(env.color.c.a, c.alphas[static_cast<size_t>(tick - 1)], 1e-5f);
                EXPECT_FLOAT_EQ(env.color.c.b, 0.9f) << "colour kept";
            }
        }
        EXPECT_FALSE(Pending(a)) << "removed in tick " << c.leavesAt;
        EXPECT_TRUE(a->inPool()) << "back in its pool";
        EXPECT_EQ(calls, c.calls);
        // A fade of zero length in a tick of zero time would give 0/0 if progress were a plain
        // division, and NaN would then stay in the colour.
        EXPECT_FALSE(std::isnan(env.color.c.a));
    }
}

TEST_F(ActionsTest, FadesOfARendererMoveItsMaterialColour) {
    FakeRenderer r;
    r.color = {1, 0, 0, 1};
    Actions::AddAction(Actions::FadeOut(&r, 1.0f));
    Actions::Update(0.5f);
    // Half of a 1 s fade from opaque. The red channel must come through unchanged, since a fade
    // moves alpha alone.
    EXPECT_FLOAT_EQ(r.color.a, 0.5f);
    EXPECT_FLOAT_EQ(r.color.r, 1.0f);
    // Drops the half-finished fade out, which would otherwise pull against the fade in added next.
    Actions::Clear();
    // The third argument is an amount to add, not a level to reach: 0.5 + 0.25 gives 0.75.
    Actions::AddAction(Actions::FadeIn(&r, 1.0f, 0.25f));
    Actions::Update(1.0f);
    EXPECT_FLOAT_EQ(r.color.a, 0.75f);
}

TEST_F(ActionsTest, DelayThenRunCallsBackInTheNinthTickAndIsRecycledTwoTicksLater) {
    Action* delay = Actions::Delay(0.8f);
    Action* run = Actions::Run(&Count);
    Action* seq = Actions::Sequence({delay, run});
    Actions::AddAction(seq);
    for (int tick = 1; tick <= 8; ++tick)
        Actions::Update(0.1f);
    // Eight steps of 0.1 fill the delay, but the sequence notices a finished child on its next
    // update, so the callback waits for tick 9.
    EXPECT_EQ(calls, 0);
    EXPECT_GE(static_cast<Delay*>(delay)->currentTime, 0.8f);
    Actions::Update(0.1f);
    EXPECT_EQ(calls, 1);
    // Tick 10 finds the run finished and ends the sequence, which is still listed; tick 11 removes
    // it.
    Actions::Update(0.1f);
    EXPECT_TRUE(seq->IsFinished());
    EXPECT_TRUE(Pending(seq));
    Actions::Update(0.1f);
    EXPECT_FALSE(Pending(seq));
    // Recycling a sequence also returns its children, so the caller must not free them separately.
    EXPECT_TRUE(seq->inPool() && delay->inPool() && run->inPool());
    EXPECT_EQ(calls, 1);
    // The last freed is the first handed out again.
    EXPECT_EQ(Actions::action<Sequence>(), seq);
    // The check above took the sequence out of its pool without adding it to the pending list, so
    // Clear would not give it back.
    Pools::free(seq);
}

TEST_F(ActionsTest, RemovingAFinishedActionDoesNotSkipTheOneBehindIt) {
    auto* first = static_cast<Delay*>(Actions::Delay(1.0f));
    auto* middle = static_cast<Delay*>(Actions::Delay(0.25f));
    auto* last = static_cast<Delay*>(Actions::Delay(1.0f));
    for (Action* a :
         {static_cast<Action*>(first), static_cast<Action*>(middle), static_cast<Action*>(last)})
        Actions::AddAction(a);
    // The first tick finishes the middle delay and the second removes it during the walk. Were the
    // walk to step past the gap, the last delay would miss the second tick and stand at 0.25
    // instead of 0.5.
    Actions::Update(0.25f);
    Actions::Update(0.25f);
    EXPECT_FALSE(Pending(middle));
    EXPECT_FLOAT_EQ(first->currentTime, 0.5f);
    EXPECT_FLOAT_EQ(last->currentTime, 0.5f);
    ASSERT_EQ(Actions::actionsPending.size(), 2u);
    // Removal must also keep the order of the remaining actions, because they are visited in list
    // order.
    EXPECT_EQ(Actions::actionsPending[0], first);
    EXPECT_EQ(Actions::actionsPending[1], last);
}

TEST_F(ActionsTest, ActionsAddedByACallbackAreVisitedInTheSameTick) {
    // Static, so the callback can set it without a capture; cleared on the next line because it
    // keeps its value between runs.
    static Delay* added;
    added = nullptr;
    Actions::AddAction(Actions::Sequence({Actions::Delay(0.25f), Actions::Run([] {
                                              added = static_cast<Delay*>(Actions::Delay(1.0f));
                                              Actions::AddAction(added);
                                          })}));
    Actions::Update(0.25f);
    ASSERT_EQ(added, nullptr);
    // Tick 1 filled the sequence's delay. Tick 2 starts the run, whose callback appends to the
    // list while it is being walked.
    Actions::Update(0.25f);
    ASSERT_NE(added, nullptr);
    // A quarter second already counted shows that the walk reached the new entry in the tick that
    // added it.
    EXPECT_FLOAT_EQ(added->currentTime, 0.25f);
}

TEST_F(ActionsTest, ClearStopsPendingActionsAndNothingTheyHoldEverRuns) {
    FakeColor color;
    Action* seq = Actions::Sequence({Actions::Delay(1.0f), Actions::Run(&Count)});
    Action* fade = Actions::FadeOut(&color, 1.0f);
    Actions::AddAction(seq);
    Actions::AddAction(fade);
    Actions::Update(0.25f);
    Actions::Clear();
    EXPECT_TRUE(Actions::actionsPending.empty());
    // Clear recycles at once, without waiting for another tick.
    EXPECT_TRUE(seq->inPool() && fade->inPool());
    const int writes = color.writes;
    // These ticks add up to 2.5 s, longer than either action, so a surviving one would have called
    // back or written by now.
    for (int i = 0; i < 10; ++i)
        Actions::Update(0.25f);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(color.writes, writes);
}

TEST_F(ActionsTest, CallbacksMayStopOthersOrClearEverythingMidTick) {
    // Stop: the stopped sequence leaves on the next tick without running its callback.
    Action* victim = Actions::Sequence({Actions::Delay(1.0f), Actions::Run(&Count)});
    static Action::Handle handle;
    // Taken before the victim is added. The handle can outlive the action's use, and Get gives
    // null after recycling rather than an object that may since serve as another action.
    handle = victim->handle();
    Actions::AddAction(
        Actions::Sequence({Actions::Delay(0.25f), Actions::Run([] { handle.Stop(); })}));
    Actions::AddAction(victim);
    // Tick 1 fills the stopper's delay, tick 2 runs its Stop and tick 3 leaves room for the
    // victim's removal.
    for (int i = 0; i < 3; ++i)
        Actions::Update(0.25f);
    EXPECT_FALSE(Pending(victim));
    EXPECT_EQ(handle.Get(), nullptr) << "reference went stale when it was recycled";
    EXPECT_EQ(calls, 0);

    // Clear inside the walk, with actions before and after the one that clears; the clearing
    // callback still sees its own captures afterwards.
    static int seen;
    seen = 0;
    Actions::AddAction(Actions::Sequence({Actions::Delay(0.5f), Actions::Run(&Count)}));
    // Finished on being added, so it leaves in the first tick and the list has already shifted
    // when Clear comes in the second.
    Actions::AddAction(Actions::Run([] {}));
    // The captured v lives in the callback that Clear takes away from its run while it is still
    // executing. Reading v afterwards requires the callback to be kept alive until it returns.
    Actions::AddAction(Actions::Sequence({Actions::Delay(0.25f), Actions::Run([v = 42] {
                                              Actions::Clear();
                                              seen = v;
                                          })}));
    Actions::AddAction(Actions::Sequence({Actions::Delay(0.5f), Actions::Run(&Count)}));
    // Without the Clear in tick 2, both counting sequences would call back in tick 3.
    for (int i = 0; i < 4; ++i)
        Actions::Update(0.25f);
    EXPECT_TRUE(Actions::actionsPending.empty());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(seen, 42);
}

TEST_F(ActionsTest, AddingNoneOrAPendingActionIsRefused) {
    try {
        Actions::AddAction(nullptr);
        // Reached when AddAction does not throw, so a missing error fails the test instead of
        // passing unnoticed.
        FAIL();
    } catch (const engine::GameError& e) {
        EXPECT_STREQ(e.what(), "Action cannot be null.");
    }
    Action* d = Actions::Delay(1.0f);
    Actions::AddAction(d);
    try {
        Actions::AddAction(d);
        FAIL();
    } catch (const engine::GameError& e) {
        EXPECT_STREQ(e.what(), "Action is already pending.");
    }
    // The refused calls left the list as it was. A second entry for one action would have it
    // updated twice per tick.
    EXPECT_EQ(Actions::actionsPending.size(), 1u);
}

TEST_F(ActionsTest, RecycledActionsCarryNothingOfTheirPreviousUse) {
    FakeColor pickup, skeleton;
    skeleton.c.a = 0.5f;
    // A fade used on a renderer then recycled for a skeleton fades the skeleton only.
    Action* first = Actions::FadeOut(&pickup, 0.5f, 0.25f);
    Actions::AddAction(first);
    Actions::Update(0.5f);
    // A tick of no time moves nothing on and just removes and recycles the finished fade.
    Actions::Update(0);
    ASSERT_TRUE(first->inPool());
    const engine::Color pickupAfter = pickup.c;
    Action* second = Actions::FadeOut(SkeletonTarget{&skeleton}, 1.0f);
    // The rest of the test depends on getting the same object back; a fresh one could not carry
    // anything over.
    ASSERT_EQ(second, first);
    Actions::AddAction(second);
    Actions::Update(1.0f);
    EXPECT_EQ(pickup.c, pickupAfter);
    // The forms without a target fade fully, not to the quarter of a previous use.
    EXPECT_FLOAT_EQ(skeleton.c.a, 0);
    Actions::Update(0);
    Action* third = Actions::FadeOut(&pickup, 0.5f, 0.25f);
    Actions::AddAction(third);
    Actions::Update(0.5f);
    Actions::Update(0);
    // Opaque again, so that a full fade can be told from one that stops early.
    pickup.c.a = 1;
    // This call also sets up the new fade: third is the same object, now with a full fade of 1 s.
    ASSERT_EQ(Actions::FadeOut(&pickup, 1.0f), third);
    Actions::AddAction(third);
    Actions::Update(1.0f);
    EXPECT_FLOAT_EQ(pickup.c.a, 0);

    // A recycled run no longer holds the old callback; a recycled delay keeps its duration.
    auto* run = Actions::action<GameScripts::Utilities::Run>();
    run->SetRunAction(&Count);
    // Never added to the pending list, so it is freed by hand.
    Pools::free(run);
    EXPECT_FALSE(run->finished);
    run = Actions::action<GameScripts::Utilities::Run>();
    run->Start();
    EXPECT_EQ(calls, 0);
    Pools::free(run);
    auto* delay = Actions::action<Delay>();
    delay->SetDuration(2);
    delay->Start();
    // One second of two, so the delay is freed while still running and with time on it.
    delay->Update(1);
    Pools::free(delay);
    EXPECT_FLOAT_EQ(delay->currentTime, 0);
    EXPECT_FALSE(delay->running);
    // Reset clears the progress but not the duration, so code that takes a Delay straight from its
    // pool has to set one before starting it.
    EXPECT_FLOAT_EQ(delay->delay, 2);
}

TEST_F(ActionsTest, ResetSequenceHandsItsChildrenBackAndHoldsTheDummy) {
    Action* d = Actions::Delay(1.0f);
    Action* r = Actions::Run(&Count);
    auto* seq = static_cast<Sequence*>(Actions::Sequence({d, r}));
    EXPECT_EQ(seq->Size(), 2);
    EXPECT_EQ(seq->Get(1), r);
    try {
        seq->Get(2);
        FAIL();
    } catch (const engine::GameError& e) {
        EXPECT_STREQ(e.what(), "Index was out of range.");
    }
    Pools::free(seq);
    EXPECT_TRUE(d->inPool() && r->inPool());
    // Reset leaves one slot filled with the shared dummy instead of an empty list, so Get(0) stays
    // valid on a recycled sequence.
    ASSERT_EQ(seq->Size(), 1);
    EXPECT_EQ(seq->Get(0), Sequence::dummyActions[0]);
    EXPECT_EQ(seq->currentAction, 0);
    EXPECT_FALSE(seq->running || seq->finished);
    // A fresh sequence's empty slot and the dummy both end it without a crash.
    for (Sequence* s : {new Sequence(), seq}) {
        s->Start();
        s->Update(0.1f);
        EXPECT_TRUE(s->IsFinished());
        // Only the sequence made with new here is deleted. The other one is in its pool, which
        // would be left with a dangling pointer.
        if (s != seq)
            delete s;
    }
}

TEST_F(ActionsTest, ActionsTheCallerMadeAreResetButNeverEnterAPool) {
    Pools::get<Delay>(); // a pool of the kind exists, as in a run (freeing without one is a no-op)
    Delay own(0.25f);
    Actions::AddAction(&own);
    // The first tick finishes the delay and the second removes and resets it.
    Actions::Update(0.25f);
    Actions::Update(0.25f);
    EXPECT_FALSE(Pending(&own));
    EXPECT_FALSE(own.inPool());
    EXPECT_FLOAT_EQ(own.currentTime, 0);
    // The object lives on this test's stack, so a pool that kept its address would later hand out
    // dead memory.
    for (Delay* d : Pools::get<Delay>()->pool)
        EXPECT_NE(d, &own);
}

TEST_F(ActionsTest, SteadyTicksAllocateNothingOncePoolsAreFilled) {
    FakeColor color;
    auto frame = [&](int i) {
        if (i % 3 == 0)
            Actions::AddAction(Actions::Sequence(
                {Actions::Delay(0.1f), Actions::FadeOut(&color, 0.1f), Actions::Run([] {})}));
        if (i % 5 == 0)
            Actions::AddAction(Actions::FadeIn(&color, 0.2f));
        Actions::Update(1.0f / 60);
    };
    // Warm-up: the pools and lists grow to the largest number of actions alive at once, and those
    // allocations are not counted.
    for (int i = 0; i < 600; ++i)
        frame(i);
    const uint64_t before = gmtest::ThreadAllocationCount();
    // The same pattern again. It repeats every 15 frames and 600 is a multiple of 15, so the load
    // carries on without a break and needs no more objects than before.
    for (int i = 0; i < 600; ++i)
        frame(i);
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
}

} // namespace
