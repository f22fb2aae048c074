/*
 * Checks the static ActivityHandler calls in two states: with no advertising service registered,
 * and with a recording one set through IAdsImplementation::SetInstance. In the first state
 * interstitial callbacks run at once and reward callbacks are left alone; in the second the call
 * goes to the service, and the callback waits until the test runs the copy kept by the recorder.
 * The consent tests work on the harness's preference store and reopen its file to see what a later
 * launch would read. The registered service is shared static state, so the fixture clears it after
 * each test.
 */
#include "game/services/ActivityHandler.h"
#include "engine/Prefs.h"
#include "game/services/IAdsImplementation.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using game::ActivityHandler;
using game::IAdsImplementation;

namespace {

// Records every forwarded call and keeps the callbacks so a test can end the "advert".
class RecordingAds : public IAdsImplementation {
public:
    // Calls are kept in order as text, with the advert id after a space, so one comparison checks
    // the order, the ids and the number of calls.
    std::vector<std::string> calls;
    // Each show call overwrites these, so they belong to the latest advert. Interstitials set
    // lastCallback and leave lastCancel as it was.
    Callback lastCallback, lastCancel;

    void ShowBanner() override { calls.push_back("ShowBanner"); }
    void HideBanner() override { calls.push_back("HideBanner"); }
    void ShowInterstitialOnExit(Callback cb) override {
        calls.push_back("ShowInterstitialOnExit");
        lastCallback = cb;
    }
    void ShowInterstitialLevelEnd(Callback cb) override {
        calls.push_back("ShowInterstitialLevelEnd");
        lastCallback = cb;
    }
    void LoadRewarded(std::string_view id) override {
        calls.push_back("LoadRewarded " + std::string(id));
    }
    void ShowRewarded(std::string_view id, Callback cb, Callback cancel) override {
        calls.push_back("ShowRewarded " + std::string(id));
        lastCallback = cb;
        lastCancel = cancel;
    }
};

class ActivityHandlerTest : public ::testing::Test {
protected:
    // The static pointer would otherwise outlive the fixture's ads member. TearDown runs before
    // the members are destroyed, and clearing it here also lets the next test start with no
    // service.
    void TearDown() override { IAdsImplementation::SetInstance(nullptr); }
    gmtest::Harness h;
    RecordingAds ads;
    int called = 0, canceled = 0;
    // The returned function captures this, so it may be run as long as the fixture lives, even
    // after the handler call has returned.
    ActivityHandler::Callback Count() {
        return [this] { ++called; };
    }
    ActivityHandler::Callback CountCancel() {
        return [this] { ++canceled; };
    }
};

TEST_F(ActivityHandlerTest, WithoutServiceInterstitialsRunTheirCallbackBeforeReturning) {
    ActivityHandler::ShowInstertitialLevelEnd(Count());
    EXPECT_EQ(called, 1);
    ActivityHandler::ShowInstertitialOnExit(Count());
    EXPECT_EQ(called, 2);
    // An empty callback is skipped, not called.
    ActivityHandler::ShowInstertitialLevelEnd(nullptr);
    ActivityHandler::ShowInstertitialOnExit(nullptr);
    EXPECT_EQ(called, 2);
}

TEST_F(ActivityHandlerTest, WithoutServiceRewardAndBannerCallsDoNothing) {
    ActivityHandler::ShowReward("continue", Count(), CountCancel());
    ActivityHandler::LoadReward("continue", Count());
    ActivityHandler::ShowBanner();
    ActivityHandler::HideBanner();
    EXPECT_EQ(called, 0);
    EXPECT_EQ(canceled, 0);
    // The recorder was never registered here, so an entry would mean that the handler had reached
    // a service by some other way than SetInstance.
    EXPECT_TRUE(ads.calls.empty());
}

TEST_F(ActivityHandlerTest, WithServiceEveryAdvertisingCallIsForwardedOnce) {
    IAdsImplementation::SetInstance(&ads);
    ActivityHandler::ShowBanner();
    ActivityHandler::HideBanner();
    ActivityHandler::LoadReward("weaponUpgrade", Count());
    ActivityHandler::ShowReward("continue", Count(), CountCancel());
    EXPECT_EQ((std::vector<std::string>{"ShowBanner", "HideBanner", "LoadRewarded weaponUpgrade",
                                        "ShowRewarded continue"}),
              ads.calls);
    // The reward callbacks are the caller's: they run when the service ends the advert.
    EXPECT_EQ(called, 0);
    // Running cancel and then reward by hand shows that the two were passed on in the right order:
    // swapped arguments would raise called first.
    ads.lastCancel();
    EXPECT_EQ(canceled, 1);
    ads.lastCallback();
    EXPECT_EQ(called, 1);
}

TEST_F(ActivityHandlerTest, WithServiceInterstitialCallbackWaitsForTheAdvertsEnd) {
    IAdsImplementation::SetInstance(&ads);
    struct Case {
        // A plain function pointer is enough because the handler's methods are static, so one loop
        // can cover both interstitials.
        void (*show)(ActivityHandler::Callback);
        const char* forwardedAs;
    };
    const Case cases[] = {{&ActivityHandler::ShowInstertitialLevelEnd, "ShowInterstitialLevelEnd"},
                          {&ActivityHandler::ShowInstertitialOnExit, "ShowInterstitialOnExit"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.forwardedAs);
        // The counter and the recorded calls are reset for each case, so that the second case also
        // expects exactly one of each.
        called = 0;
        ads.calls.clear();
        c.show(Count());
        ASSERT_EQ(std::vector<std::string>{c.forwardedAs}, ads.calls);
        EXPECT_EQ(called, 0);
        ads.lastCallback();
        EXPECT_EQ(called, 1);
    }
}

TEST_F(ActivityHandlerTest, ServiceIsLookedUpAtEveryCall) {
    IAdsImplementation::SetInstance(&ads);
    ActivityHandler::ShowInstertitialLevelEnd(Count());
    EXPECT_EQ(called, 0);
    // With the service gone the second call falls back to running its callback before returning.
    // The recorder still holds the one earlier call, and that call's callback has not run.
    IAdsImplementation::SetInstance(nullptr);
    ActivityHandler::ShowInstertitialLevelEnd(Count());
    EXPECT_EQ(called, 1);
    EXPECT_EQ(ads.calls.size(), 1u);
}

TEST_F(ActivityHandlerTest, FreshInstallIsInEuWithoutConsent) {
    EXPECT_TRUE(ActivityHandler::isInEU());
    EXPECT_FALSE(ActivityHandler::IsConsentAccepted());
    // Registering a service must not change the answer.
    IAdsImplementation::SetInstance(&ads);
    EXPECT_TRUE(ActivityHandler::isInEU());
}

TEST_F(ActivityHandlerTest, AcceptedConsentIsSavedForLaterLaunches) {
    ActivityHandler::AcceptConcent();
    EXPECT_TRUE(ActivityHandler::IsConsentAccepted());
    // A second store opened on the same path reads what was written to disk, not the first store's
    // memory. The default of -1 differs from both stored values, so a missing key cannot pass for
    // an answer.
    engine::PreferenceStore nextLaunch(h->prefs().path());
    EXPECT_EQ(nextLaunch.GetInt("Gdpr_Accepted", -1), 1);
    EXPECT_FALSE(h->quitRequested());
}

TEST_F(ActivityHandlerTest, RevokeStoresZeroBeforeQuitting) {
    ActivityHandler::AcceptConcent();
    ActivityHandler::RevokeConsent();
    EXPECT_TRUE(h->quitRequested());
    EXPECT_FALSE(ActivityHandler::IsConsentAccepted());
    engine::PreferenceStore nextLaunch(h->prefs().path());
    // Revoking keeps the key with the value 0 instead of deleting it. HasKey tells the two apart,
    // which IsConsentAccepted cannot do.
    EXPECT_TRUE(nextLaunch.HasKey("Gdpr_Accepted"));
    EXPECT_EQ(nextLaunch.GetInt("Gdpr_Accepted", -1), 0);
}

TEST_F(ActivityHandlerTest, AnyStoredValueOtherThanOneIsNoConsent) {
    engine::PreferenceStore& prefs = h->prefs();
    prefs.SetInt("Gdpr_Accepted", 2);
    EXPECT_FALSE(ActivityHandler::IsConsentAccepted());
    // The stored type counts as well as the value: the text "1" and the float 1.0 are both
    // refused, and the integer 1 at the end is accepted under the same key.
    prefs.SetString("Gdpr_Accepted", "1");
    EXPECT_FALSE(ActivityHandler::IsConsentAccepted());
    prefs.SetFloat("Gdpr_Accepted", 1.0f);
    EXPECT_FALSE(ActivityHandler::IsConsentAccepted());
    prefs.SetInt("Gdpr_Accepted", 1);
    EXPECT_TRUE(ActivityHandler::IsConsentAccepted());
}

} // namespace
