// Answers of the Android side reach the game on the main thread: at once from the main thread,
// at the next frame from any other; engine messages go to the named object's receivers.
#include "ServicesFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace servicestest;

namespace {

// Counts answers and notes the thread they arrive on. The main thread's id is taken at
// construction, so the object must be created on the main thread. The counters are plain integers
// and rely on all answers arriving there.
struct CountingAdCallback : game::IAdCallback {
    std::thread::id mainThread = std::this_thread::get_id();
    int continued = 0, earned = 0, declined = 0;
    bool offMainThread = false;
    // The flag is only ever raised, so one call on a wrong thread stays visible after later
    // correct ones.
    void Note() { offMainThread |= std::this_thread::get_id() != mainThread; }
    void OnContinueWithFlow() override { Note(), ++continued; }
    void OnRewardedEarned() override { Note(), ++earned; }
    void OnRewardedDeclined() override { Note(), ++declined; }
};

// Takes permission results and returns false for any other method, to say that it did not handle
// the message.
struct Receiver : engine::Component, game::IAndroidMessageReceiver {
    std::vector<std::string> got;
    bool OnAndroidMessage(std::string_view method, std::string_view value) override {
        if (method != game::AndroidMessages::PermissionResult)
            return false;
        got.push_back(std::string(value));
        return true;
    }
};

} // namespace

TEST(AndroidBridge, ACallbackFromAnotherThreadRunsOnTheMainThreadAtTheNextFrame) {
    Services s;
    auto cb = std::make_shared<CountingAdCallback>();
    s.side->showRewardedVideoAd("rewarded", cb);
    std::thread android([&] {
        s.side->EarnReward(0);
        s.side->ContinueWithFlow(0);
    });
    // After the join both answers have certainly been handed over, so the zeros below mean that
    // they were held back, not that the thread was slow.
    android.join();
    EXPECT_EQ(cb->earned, 0);
    EXPECT_EQ(cb->continued, 0);
    s.h.Frame();
    EXPECT_EQ(cb->earned, 1);
    EXPECT_EQ(cb->continued, 1);
    EXPECT_FALSE(cb->offMainThread);
    // A second frame must not deliver the same answers again.
    s.h.Frame();
    EXPECT_EQ(cb->earned, 1);

    // From the main thread the answer is not held back.
    s.side->DeclineReward(0);
    EXPECT_EQ(cb->declined, 1);
}

TEST(AndroidBridge, ManyThreadsLoseNoCallback) {
    Services s;
    auto cb = std::make_shared<CountingAdCallback>();
    s.side->showInsterstitial("inter", cb);
    std::vector<std::thread> threads;
    // Four threads with 250 answers each make the 1000 expected below. They all use the same
    // callback, so a queue without proper locking could lose some.
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i)
                s.side->ContinueWithFlow(0);
        });
    for (std::thread& t : threads)
        t.join();
    s.h.Frame();
    EXPECT_EQ(cb->continued, 1000);
    EXPECT_FALSE(cb->offMainThread);
}

TEST(AndroidBridge, MessagesReachTheNamedObjectAtTheNextFrame) {
    Services s;
    LogLines log;
    auto* receiver = s.h->CreateObject(std::string(game::AndroidMessages::PermissionTarget))
                         ->AddComponent<Receiver>();
    std::thread android([] { game::RecordingAndroidSide::AnswerPermission(true); });
    // Joining before the main thread sends its own answer fixes the order, so "true" must come
    // before "false".
    android.join();
    game::RecordingAndroidSide::AnswerPermission(false);
    // Unlike an advert's answer, a message waits for the next frame even when it is sent from the
    // main thread.
    EXPECT_TRUE(receiver->got.empty());
    s.h.Frame();
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"true", "false"}));

    // A name that no object has is not an error; the message is dropped with a log line at the
    // next frame.
    game::AndroidBridge::SendMessage("Nobody", "PermissionResult", "true");
    s.h.Frame();
    EXPECT_TRUE(log.Has("no receiver"));
}

TEST(AndroidBridge, WithoutABridgeAnswersAreDroppedAndCallsSkipped) {
    // A bare harness instead of Services, so no Android side has been installed.
    gmtest::Harness h;
    EXPECT_EQ(game::AndroidBridge::Side(), nullptr);
    bool ran = false;
    // Deliver drops the function instead of running it or keeping it for later, although this is
    // the main thread.
    game::AndroidBridge::Deliver([&] { ran = true; });
    EXPECT_FALSE(ran);
    // The games-service calls are skipped, the log lines still written.
    LogLines log;
    engine::GameObject* go = h->CreateObject("SocialPlatform");
    auto* social = go->AddComponent<game::SocialPlatform>();
    h.Frame();
    social->UpdateScore(3);
    EXPECT_TRUE(log.Has("(Social Platform) UpdateScore 3"));
    EXPECT_TRUE(log.Has("(Social Platform) Authenticated :False"));
}
