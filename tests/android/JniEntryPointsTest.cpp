// The native side of the Android project, built for this machine: Java's answers through the
// JNI entry points reach the game on its main thread at the next frame, and the JNI Android
// side without a Java VM lets every screen go on.
#include "android/jni/JniEntryPoints.h"
#include "android/jni/JniAndroidSide.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// A JNI environment that knows only strings: a jstring here is a C string in disguise.
struct FakeEnv {
    // Zero-initialised, then two entries are filled in. Code under test that calls another JNI
    // function through this table would jump through a null pointer, so a new entry is needed here
    // first.
    JNINativeInterface_ table{};
    JNIEnv env{};
    FakeEnv() {
        table.GetStringUTFChars = [](JNIEnv*, jstring s, jboolean*) {
            return reinterpret_cast<const char*>(s);
        };
        table.ReleaseStringUTFChars = [](JNIEnv*, jstring, const char*) {};
        // The environment points at this object's own table, so a copied FakeEnv would still use
        // the table of the one it was copied from.
        env.functions = &table;
    }
    // The pointer is passed through without copying, so the text must outlive the call; string
    // literals do.
    static jstring Str(const char* s) { return reinterpret_cast<jstring>(const_cast<char*>(s)); }
};

struct Counting : game::IAdCallback {
    // Taken when the object is built, so it must be built on the thread that runs the frames.
    std::thread::id main = std::this_thread::get_id();
    int continued = 0, earned = 0, declined = 0;
    bool offMain = false;
    // Sticky: one call from another thread leaves offMain set, whatever thread the later calls
    // come on.
    void Note() { offMain |= std::this_thread::get_id() != main; }
    void OnContinueWithFlow() override { Note(), ++continued; }
    void OnRewardedEarned() override { Note(), ++earned; }
    void OnRewardedDeclined() override { Note(), ++declined; }
};

// Keeps the last message as "method=value"; it stays empty until one has arrived.
struct Receiver : engine::Component, game::IAndroidMessageReceiver {
    std::string got;
    bool OnAndroidMessage(std::string_view method, std::string_view value) override {
        got = std::string(method) + "=" + std::string(value);
        return true;
    }
};

// An engine with the JNI side installed in its bridge and a null Java VM. The harness is declared
// first because the constructor needs its engine.
struct Phone {
    gmtest::Harness h;
    Phone() {
        game::AndroidBridge::Install(h.engine(),
                                     std::make_unique<gmandroid::JniAndroidSide>(nullptr, nullptr));
    }
};

} // namespace

TEST(JniEntryPoints, AnAdvertsAnswersFromAJavaThreadArriveAtTheNextFrameAndItsHandleIsFreed) {
    Phone p;
    auto cb = std::make_shared<Counting>();
    const size_t before = gmandroid::AdCallbacks::Count();
    const jlong handle = gmandroid::AdCallbacks::Register(cb);
    std::thread java([handle] {
        // The reward comes before the continue, and both are expected to land, so the handle has
        // to survive the first answer.
        Java_com_quorvel_grave_mire_NativeBridge_onRewardedEarned(nullptr, nullptr, handle);
        Java_com_quorvel_grave_mire_NativeBridge_onContinueWithFlow(nullptr, nullptr, handle);
    });
    // Joining first makes the next checks certain: both answers have been given, yet no frame has
    // run to deliver them.
    java.join();
    EXPECT_EQ(cb->earned, 0);
    EXPECT_EQ(gmandroid::AdCallbacks::Count(), before);
    p.h.Frame();
    EXPECT_EQ(cb->earned, 1);
    EXPECT_EQ(cb->continued, 1);
    EXPECT_FALSE(cb->offMain);
    // A late answer for a finished advert is dropped.
    Java_com_quorvel_grave_mire_NativeBridge_onRewardedDeclined(nullptr, nullptr, handle);
    // Another frame, so that a wrongly queued answer would show up in the count.
    p.h.Frame();
    EXPECT_EQ(cb->declined, 0);
}

TEST(JniEntryPoints, AMessageReachesTheNamedObject) {
    Phone p;
    auto* r = p.h->CreateObject("RemoteConfig")->AddComponent<Receiver>();
    FakeEnv fake;
    std::thread java([&] {
        Java_com_quorvel_grave_mire_NativeBridge_sendMessage(
            &fake.env, nullptr, FakeEnv::Str("RemoteConfig"), FakeEnv::Str("OnRemoteValuesFetched"),
            FakeEnv::Str(""));
    });
    java.join();
    EXPECT_EQ(r->got, "");
    p.h.Frame();
    // The empty value still arrives as a message, which leaves the bare "=" at the end.
    EXPECT_EQ(r->got, "OnRemoteValuesFetched=");
}

TEST(JniAndroidSide, WithoutAJavaVmEveryAdvertStillEndsTheFlow) {
    Phone p;
    game::IAndroidSide* side = game::AndroidBridge::Side();
    ASSERT_NE(side, nullptr);
    auto inter = std::make_shared<Counting>();
    auto rewarded = std::make_shared<Counting>();
    side->showInsterstitial("inter", inter);
    side->showRewardedVideoAd("rewarded", rewarded);
    // No frame is run in this test: without Java the callbacks are answered inside the show calls
    // themselves.
    EXPECT_EQ(inter->continued, 1);
    EXPECT_EQ(rewarded->declined, 1);
    EXPECT_EQ(rewarded->continued, 1);
    EXPECT_EQ(rewarded->earned, 0);
    EXPECT_EQ(side->getRemoteValue("AdNetworkToUse"), "");
    EXPECT_FALSE(side->HasWriteExternalPermission());
    EXPECT_EQ(side->GetFolderToWrite(), "");
}
