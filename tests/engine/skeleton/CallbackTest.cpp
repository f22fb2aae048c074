// Start / event / complete / end callbacks: when they fire, how often, in what order, and that
// handlers may change the state while it delivers.
#include "Fixtures.h"

#include "engine/skeleton/AnimationState.h"
#include "tests/support/AllocCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Flattens the four state-wide callbacks into one log, so a test can compare the order across
// different kinds of callback. The lambdas hold this, so after Attach a Recorder must stay at its
// address and be alive whenever the state delivers.
struct Recorder {
    std::vector<std::string> log;
    std::vector<double> eventTimes, completeTimes; // real seconds at delivery
    // Grows in step with eventTimes: index i in both belongs to the same delivery.
    std::vector<int> payloads;
    // Moved on by the test before each Update, not by the recorder. It stays 0 in tests that
    // compare the log alone.
    double now = 0;

    void Attach(AnimationState& st) {
        st.onStart.Add([this](TrackEntry& e) { log.push_back("start " + e.name()); });
        st.onEnd.Add([this](TrackEntry& e) { log.push_back("end " + e.name()); });
        st.onComplete.Add([this](TrackEntry& e) {
            log.push_back("complete " + e.name());
            completeTimes.push_back(now);
        });
        st.onEvent.Add([this](TrackEntry& e, const AnimationEvent& ev) {
            log.push_back("event " + e.name() + " " + ev.name());
            eventTimes.push_back(now);
            payloads.push_back(ev.intValue);
        });
    }
};

} // namespace

// Key times are turned into real time by dividing by the product of both scales. With entry 2 and
// state 0.5 the product is 1 and the first key is due at 0.25 s; with a product of 0.5 it is due
// at 0.5 s.
TEST(SkeletonCallbacks, EventsAndCompletesFireOncePerLoopAtTheirTimeAtAnyTimeScale) {
    // "tick" lasts 1 s with "hit" at 0.25 (int 7, the event's default) and 0.75 (int 9).
    struct Case {
        float entryScale, stateScale;
    } cases[] = {{1, 1}, {0.5f, 1}, {2, 1}, {1, 0.5f}, {1, 2}, {2, 0.5f}};
    const float dt = 1.0f / 60;
    auto data = skeltest::Chain();
    for (const Case& c : cases) {
        const float speed = c.entryScale * c.stateScale;
        AnimationState st(data);
        Recorder r;
        r.Attach(st);
        st.timeScale = c.stateScale;
        st.SetAnimation(0, "tick", true)->timeScale = c.entryScale;
        // Ends past the third loop but before the fourth loop's key at 0.25, hence six events and
        // three completes. Even at speed 2, one step too many adds about 0.033 s of animation, and
        // 3.133 is still short of 3.25.
        const double total = 3.1 / speed; // three loops and a bit
        // The tolerance keeps a sum that lands a rounding error below total from taking another
        // step.
        while (r.now < total - 1e-9) {
            r.now += dt; // handlers record the time at the end of the step
            st.Update(dt);
        }
        SCOPED_TRACE("entry scale " + std::to_string(c.entryScale) + ", state scale " +
                     std::to_string(c.stateScale));
        // A wrong count ends the test here, because the index arithmetic below assumes two events
        // per loop with none missing or doubled.
        ASSERT_EQ(r.eventTimes.size(), 6u);
        ASSERT_EQ(r.completeTimes.size(), 3u);
        for (size_t i = 0; i < r.eventTimes.size(); ++i) {
            // Even i is the key at 0.25 and odd i the one at 0.75 of loop i / 2. For i = 3 at
            // speed 2 this gives (1 + 0.75) / 2 = 0.875 s.
            const double at = (static_cast<double>(i / 2) + (i % 2 ? 0.75 : 0.25)) / speed;
            // Delivered at the end of the update whose step contains the key.
            EXPECT_GE(r.eventTimes[i], at - 1e-6) << "event " << i;
            EXPECT_LT(r.eventTimes[i], at + dt + 1e-6) << "event " << i;
            EXPECT_EQ(r.payloads[i], i % 2 ? 9 : 7);
        }
        for (size_t k = 0; k < r.completeTimes.size(); ++k) {
            const double at = static_cast<double>(k + 1) / speed;
            EXPECT_GE(r.completeTimes[k], at - 1e-6) << "loop " << k;
            EXPECT_LT(r.completeTimes[k], at + dt + 1e-6) << "loop " << k;
        }
    }
}

// One step crosses two loop ends. The keys passed lie at 0.25, 0.75, 1.25, 1.75 and 2.25 and the
// loop ends at 1 and 2, so each complete must come between the events around it, not after all of
// them.
TEST(SkeletonCallbacks, LongStepDeliversEveryLoopInTimeOrder) {
    auto data = skeltest::Chain();
    AnimationState st(data);
    Recorder r;
    r.Attach(st);
    st.SetAnimation(0, "tick", true);
    st.Update(2.5f);
    const std::vector<std::string> want = {"start tick",    "event tick hit", "event tick hit",
                                           "complete tick", "event tick hit", "event tick hit",
                                           "complete tick", "event tick hit"};
    EXPECT_EQ(r.log, want);
}

TEST(SkeletonCallbacks, QueuedEntryStartsWhenThePreviousCompletes) {
    auto data = skeltest::Chain();
    AnimationState st(data);
    Recorder r;
    r.Attach(st);
    st.SetAnimation(0, "bend", false); // 1 s
    TrackEntry* next = st.AddAnimation(0, "tick", false);
    // The pointer AddAnimation returned is later compared with GetCurrent too: the queued entry
    // itself becomes the current one, not a copy of it.
    EXPECT_EQ(st.GetQueued(0), next);
    st.Update(0.9f);
    EXPECT_EQ(r.log, (std::vector<std::string>{"start bend"}));
    st.Update(0.2f); // bend reaches 1.0; tick starts with 0.1 s behind it
    EXPECT_EQ(r.log,
              (std::vector<std::string>{"start bend", "complete bend", "end bend", "start tick"}));
    EXPECT_EQ(st.GetCurrent(0), next);
    EXPECT_NEAR(next->trackTime, 0.1, 1e-5);
    // Track time goes from 0.1 to 0.3. Had the 0.1 s left over from bend been dropped, tick would
    // stand at 0.2 and no event would be logged.
    st.Update(0.2f); // tick's first key at 0.25 falls in this step
    EXPECT_EQ(r.log.back(), "event tick hit");
}

TEST(SkeletonCallbacks, QueueAfterLoopWaitsForTheLoopInProgressAndHonoursDelay) {
    auto data = skeltest::Chain();
    AnimationState st(data);
    st.SetAnimation(0, "bend", true);
    st.Update(1.3f); // second loop in progress
    TrackEntry* next = st.AddAnimation(0, "step", false, 0.5f);
    EXPECT_DOUBLE_EQ(next->delay, 2.5); // end of loop 2 + 0.5 s
    // Track time is now 2.3: the second loop is over, but the extra half second is not, so bend
    // keeps playing.
    st.Update(1.0f);
    EXPECT_NE(st.GetCurrent(0), next);
    st.Update(0.3f);
    EXPECT_EQ(st.GetCurrent(0), next);

    // On an empty track a delay counts seconds from now.
    TrackEntry* later = st.AddAnimation(3, "tick", false, 0.5f);
    // Until the delay has run out, a track with nothing but a queued entry has no current one. The
    // next step takes the total to 0.6 s, and the 0.1 s beyond the delay becomes the entry's track
    // time.
    st.Update(0.4f);
    EXPECT_EQ(st.GetCurrent(3), nullptr);
    st.Update(0.2f);
    EXPECT_EQ(st.GetCurrent(3), later);
    EXPECT_NEAR(later->trackTime, 0.1, 1e-5);
}

TEST(SkeletonCallbacks, EntryCallbacksRunBeforeStateCallbacksAndEndFiresOnce) {
    auto data = skeltest::Chain();
    AnimationState st(data);
    std::vector<std::string> log;
    st.onEnd.Add([&](TrackEntry&) { log.push_back("state end"); });
    TrackEntry* e = st.SetAnimation(0, "tick", true);
    // Set after SetAnimation has returned, yet "entry start" is expected: the start is delivered
    // by Update, which leaves the caller time to attach handlers to the new entry.
    e->onStart = [&](TrackEntry&) { log.push_back("entry start"); };
    e->onEnd = [&](TrackEntry&) { log.push_back("entry end"); };
    e->onEvent = [&](TrackEntry&, const AnimationEvent& ev) {
        log.push_back("entry event " + ev.stringValue);
    };
    st.Update(0.3f);
    st.SetAnimation(0, "bend", false); // replaces: End of tick on the next Update
    st.ClearTrack(0);                  // and End of bend
    st.Update(0.1f);
    // A second update after the tracks have emptied would log further ends if End were repeated.
    st.Update(0.1f);
    // The last "state end" belongs to bend, which has no handler of its own, so no "entry end"
    // goes before it.
    EXPECT_EQ(log, (std::vector<std::string>{"entry start", "entry event thud", "entry end",
                                             "state end", "state end"}));
}

TEST(SkeletonCallbacks, HandlersMayChangeTracksWhileCallbacksAreDelivered) {
    // As game code does: on completion clear the track and start something elsewhere.
    auto data = skeltest::Chain();
    AnimationState st(data);
    Recorder r;
    r.Attach(st);
    st.onComplete.Add([&](TrackEntry& e) {
        // Without this test, tick would come through here on its own completion and start itself
        // again.
        if (e.name() != "bend")
            return;
        st.ClearTrack(e.trackIndex);
        st.SetAnimation(2, "tick", false);
    });
    st.SetAnimation(3, "bend", false);
    // The step runs 0.5 s beyond the end of bend, but that rest is not passed on to the tick
    // started in the handler: its key at 0.25 shows up in the log after the next update, not in
    // this one.
    st.Update(1.5f);
    EXPECT_EQ(st.GetCurrent(3), nullptr);
    ASSERT_NE(st.GetCurrent(2), nullptr);
    EXPECT_EQ(r.log,
              (std::vector<std::string>{"start bend", "complete bend", "end bend", "start tick"}));
    st.Update(0.3f);
    EXPECT_EQ(r.log.back(), "event tick hit");
}

TEST(SkeletonCallbacks, NothingFiresAtTimeScaleZero) {
    auto data = skeltest::Chain();
    AnimationState st(data);
    Recorder r;
    r.Attach(st);
    st.SetAnimation(0, "tick", true);
    // Gets the start out of the way before time stops, so that whatever the 200 frozen updates
    // deliver would show as an addition to the log.
    st.Update(0.01f);
    st.timeScale = 0;
    for (int i = 0; i < 200; ++i)
        st.Update(1.0f / 60);
    EXPECT_EQ(r.log, (std::vector<std::string>{"start tick"}));
    EXPECT_NEAR(st.GetCurrent(0)->trackTime, 0.01, 1e-6);
}

TEST(SkeletonCallbacks, UnknownAnimationIsReportedNamingSkeletonAndAnimation) {
    auto data = skeltest::Chain();
    AnimationState st(data);
    st.SetAnimation(0, "bend", true);
    // Opened just before the two failing calls, which must log one line each.
    skeltest::LogCapture logs;
    EXPECT_EQ(st.SetAnimation(0, "corre", true), nullptr);
    EXPECT_EQ(st.AddAnimation(1, "corre", true), nullptr);
    ASSERT_EQ(logs.lines.size(), 2u);
    EXPECT_NE(logs.lines[0].find("skeleton 'fixture': unknown animation 'corre'"),
              std::string::npos)
        << logs.lines[0];
    EXPECT_EQ(st.GetCurrent(0)->name(), "bend"); // nothing changed
    // The animation exists here, so it is the track index alone that is refused.
    EXPECT_EQ(st.SetAnimation(AnimationState::kMaxTracks, "bend", true), nullptr);
    EXPECT_THROW(data->RequireAnimation("corre"), DataError);
}

TEST(SkeletonCallbacks, SteadyPlayDoesNotAllocate) {
    auto data = skeltest::Chain();
    Skeleton s(data);
    AnimationState st(data);
    int events = 0;
    st.onEvent.Add([&](TrackEntry&, const AnimationEvent&) { ++events; });
    auto frame = [&](int i) {
        // Alternates every 40 frames, about 0.67 s: hold90 when i is a multiple of 80, otherwise
        // hold30. The default mix of 0.2 s is over well before the next switch.
        if (i % 40 == 0)
            st.SetAnimation(0, i % 80 ? "hold30" : "hold90", true);
        // tick lasts 60 frames, so queuing one every 25 without looking would make the queue grow
        // without end, and its storage with it. The check keeps one waiting at most.
        if (i % 25 == 0 && !st.GetQueued(1))
            st.AddAnimation(1, "tick", false, 0.1f);
        st.Update(1.0f / 60);
        st.Apply(s);
        s.UpdateWorldTransform();
    };
    st.SetAnimation(1, "tick", true);
    for (int i = 0; i < 200; ++i)
        frame(i); // warm-up
    // Read after 200 frames, which already include several switches and queued entries, so storage
    // that is grown once and then reused is not counted.
    const uint64_t before = gmtest::ThreadAllocationCount();
    for (int i = 200; i < 2200; ++i)
        frame(i);
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
    // Guards against passing for nothing: the frames counted must really have played tick and
    // delivered its events.
    EXPECT_GT(events, 0);
}
