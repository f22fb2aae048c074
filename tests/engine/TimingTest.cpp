/*
 * Checks delayed calls, coroutines and the engine clock by stepping a harness through simulated
 * frames, so no test waits in real time. Calls and routines belong to a component and end with its
 * object. Scaled time drives delayed calls and ordinary waits, while realtime waits follow the
 * unscaled clock.
 */
#include "engine/Engine.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <vector>

using namespace engine;

namespace {

struct Host : Component {};

TEST(DelayedCalls, RunWhenDueInOrderAndCancelByName) {
    gmtest::Harness h;
    auto* c = h->CreateObject("host")->AddComponent<Host>();
    std::vector<int> calls;
    // Queued out of order, so the expected result 1, 2 shows that due time decides and not the
    // order of the calls.
    c->Invoke("B", 0.5f, [&] { calls.push_back(2); });
    c->Invoke("A", 0.25f, [&] { calls.push_back(1); });
    c->Invoke("C", 0.75f, [&] { calls.push_back(3); });
    EXPECT_TRUE(c->IsInvoking("C"));
    c->CancelInvoke("C");
    EXPECT_FALSE(c->IsInvoking("C"));
    EXPECT_TRUE(c->IsInvoking());
    // 0.2 s is short of the earliest call at 0.25 s. The next step brings the total to 1.2 s, past
    // every due time including that of the cancelled C.
    h.Seconds(0.2);
    EXPECT_TRUE(calls.empty());
    h.Seconds(1.0);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_FALSE(c->IsInvoking());
}

TEST(DelayedCalls, RepeatingCallKeepsItsRateUntilCancelled) {
    gmtest::Harness h;
    auto* c = h->CreateObject("host")->AddComponent<Host>();
    int n = 0;
    c->InvokeRepeating("Tick", 0.1f, 0.2f, [&] { ++n; });
    h.Seconds(1.0); // at 0.1, 0.3, 0.5, 0.7, 0.9
    EXPECT_EQ(n, 5);
    // Without a name, every pending call of the component is cancelled.
    c->CancelInvoke();
    h.Seconds(1.0);
    EXPECT_EQ(n, 5);
}

TEST(DelayedCalls, DroppedWhenTheObjectIsDestroyed) {
    gmtest::Harness h;
    GameObject* o = h->CreateObject("host");
    auto* c = o->AddComponent<Host>();
    bool ran = false;
    c->Invoke("Late", 0.5f, [&] { ran = true; });
    h->Destroy(o);
    h.Seconds(1.0);
    EXPECT_FALSE(ran);
    EXPECT_EQ(h->pendingInvokeCount(), 0);
}

// Each routine is static and takes its component as a parameter, so the pointer is kept in the
// coroutine's own frame. Entries in the log show how far a routine has come.
struct Waiter : Component {
    std::vector<std::string> log;
    static Routine Scaled(Waiter* w) {
        w->log.push_back("start");
        co_await WaitForSeconds(0.5f);
        w->log.push_back("scaled");
    }
    static Routine Real(Waiter* w) {
        co_await WaitForSecondsRealtime(0.5f);
        w->log.push_back("real");
    }
    static Routine Frames(Waiter* w) {
        co_await NextFrame();
        w->log.push_back("frame1");
        co_await EndOfFrame();
        w->log.push_back("end-of-frame");
        co_await NextFrame();
        w->log.push_back("frame2");
    }
};

TEST(TimeScaleZero, StopsScaledCallsAndRoutinesButNotUnscaledWaits) {
    gmtest::Harness h;
    auto* w = h->CreateObject("w")->AddComponent<Waiter>();
    bool invoked = false;
    w->Invoke("Later", 0.3f, [&] { invoked = true; });
    w->StartCoroutine(Waiter::Scaled(w));
    w->StartCoroutine(Waiter::Real(w));
    h->time().timeScale = 0;
    h.Seconds(1.0);
    EXPECT_FALSE(invoked);
    // "start" is present because a routine runs up to its first wait as soon as it is started. The
    // scaled wait then stands still while the realtime one ends.
    EXPECT_EQ(w->log, (std::vector<std::string>{"start", "real"}));
    EXPECT_EQ(h->time().time, 0.0);
    EXPECT_GT(h->time().unscaledTime, 0.9);
    h->time().timeScale = 1;
    h.Seconds(1.0);
    EXPECT_TRUE(invoked);
    EXPECT_EQ(w->log.back(), "scaled");
}

TEST(Routines, FrameAndEndOfFrameWaits) {
    gmtest::Harness h;
    auto* w = h->CreateObject("w")->AddComponent<Waiter>();
    w->StartCoroutine(Waiter::Frames(w));
    EXPECT_TRUE(w->log.empty());
    // One frame yields two entries: NextFrame resumes during it and the EndOfFrame wait finishes
    // at its close. The last NextFrame therefore needs a second frame.
    h.Frame();
    EXPECT_EQ(w->log, (std::vector<std::string>{"frame1", "end-of-frame"}));
    h.Frame();
    EXPECT_EQ(w->log.back(), "frame2");
    EXPECT_EQ(h->liveRoutineCount(), 0);
}

TEST(Routines, StopOneStopAllAndStopWithTheirObject) {
    gmtest::Harness h;
    GameObject* o = h->CreateObject("w");
    auto* w = o->AddComponent<Waiter>();
    RoutineId a = w->StartCoroutine(Waiter::Scaled(w));
    w->StopCoroutine(a);
    h.Seconds(1.0);
    EXPECT_EQ(w->log, (std::vector<std::string>{"start"}));
    w->StartCoroutine(Waiter::Scaled(w));
    w->StartCoroutine(Waiter::Real(w));
    w->StopAllCoroutines();
    // Stopping and deactivating take effect at once, whereas the count after Destroy is checked
    // only once a frame has run.
    EXPECT_EQ(h->liveRoutineCount(), 0);
    w->StartCoroutine(Waiter::Scaled(w));
    o->SetActive(false); // deactivation stops its routines
    EXPECT_EQ(h->liveRoutineCount(), 0);
    o->SetActive(true);
    w->StartCoroutine(Waiter::Scaled(w));
    h->Destroy(o);
    h.Frame();
    EXPECT_EQ(h->liveRoutineCount(), 0);
}

TEST(Time, DeltaIsCappedAndScaled) {
    gmtest::Harness h;
    h->time().timeScale = 0.5f;
    // A frame of 2 s is cut to maximumDeltaTime and then halved by the time scale. The realtime
    // clock still advances by the full 2 s.
    h.Frame(2.0f);
    EXPECT_FLOAT_EQ(h->time().unscaledDeltaTime, h->time().maximumDeltaTime);
    EXPECT_FLOAT_EQ(h->time().deltaTime, h->time().maximumDeltaTime * 0.5f);
    EXPECT_NEAR(h->time().realtimeSinceStartup, 2.0, 1e-6);
}

TEST(Routines, SteadyStreamOfRoutinesAndCallsDoesNotAllocate) {
    gmtest::Harness h;
    auto* w = h->CreateObject("w")->AddComponent<Waiter>();
    // Room is reserved up front so that growth of the log is not counted as an allocation. 110
    // cycles of three entries need only 330.
    w->log.reserve(100000);
    // Two frames let the routine run to its end, so each cycle can reuse what the one before it
    // gave back.
    auto cycle = [&] {
        w->StartCoroutine(Waiter::Frames(w));
        w->Invoke("x", 0.0f, [] {});
        h.Frame();
        h.Frame();
    };
    for (int i = 0; i < 10; ++i)
        cycle(); // warm the pools
    uint64_t before = gmtest::ThreadAllocationCount();
    for (int i = 0; i < 100; ++i)
        cycle();
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
}

} // namespace
