// The advertising service over both networks, with a recording Android side, a recording
// engine package and the remote switch.
#include "ServicesFixture.h"
#include "game/services/AdMainMenu.h"
#include "game/services/AdsImplementation.h"
#include "game/services/AdsInShop.h"
#include "game/services/AdvertisingPackage.h"
#include "game/shared/IProgressStore.h"
#include "game/shared/IRemoteConfig.h"

#include <gtest/gtest.h>

using namespace servicestest;
using game::AdsImplementation;
using game::ShowResult;

namespace {

// Stands in for the engine's advert package. It never ends an advert by itself: a test sets ready,
// then calls OnAdFinish on the stored listener with the result it wants.
struct RecordingPackage : game::IAdvertisingPackage {
    game::IAdvertisingListener* listener = nullptr;
    bool ready = false;
    int readyAsked = 0;
    std::vector<std::string> shown;
    std::string gameId;
    bool banner = false;
    void Initialize(std::string_view id, bool) override { gameId = std::string(id); }
    void SetListener(game::IAdvertisingListener* l) override { listener = l; }
    // The comma operator counts the question before giving the answer, so a test can also prove
    // that the package was never asked.
    bool IsReady(std::string_view) override { return ++readyAsked, ready; }
    void Show(std::string_view p) override { shown.emplace_back(p); }
    void ShowBanner(std::string_view) override { banner = true; }
    void HideBanner() override { banner = false; }
    bool BannerShowing() const override { return banner; }
};

// The remote configuration reduced to the network number, which a test chooses; Init is counted to
// show that the service starts it.
struct Switch : game::IRemoteConfig {
    int network = 0;
    int inits = 0;
    game::RemoteGameType GameType() const override { return game::RemoteGameType::Endless; }
    int AdAtBeginingOfTheGame_Remote() const override { return 0; }
    int AdNetworkToUse_Remote() const override { return network; }
    int DiamondsToDropEnemyUltra_Remote() const override { return 5; }
    void Init() override { ++inits; }
};

// Counts how often a callback runs. The function from Add points back at this object, so the
// Counter has to outlive any advert that still holds it.
struct Counter {
    int calls = 0;
    game::IAdsImplementation::Callback Add() {
        return [this] { ++calls; };
    }
};

// A started advertising service with its surroundings. The remote switch and the package are
// installed before the component is created, and the placements are filled in before the first
// frame, so that all of them are there when the component starts.
struct Ads : Services {
    RecordingPackage* package = nullptr;
    Switch remote;
    AdsImplementation* ads = nullptr;
    explicit Ads(int network = 0) {
        remote.network = network;
        game::IRemoteConfig::SetInstance(&remote);
        // Install takes ownership, so the raw pointer has to be taken before the move; afterwards
        // p is empty.
        auto p = std::make_unique<RecordingPackage>();
        package = p.get();
        game::AdvertisingPackageHost::Install(h.engine(), std::move(p));
        engine::GameObject* go = h->CreateObject("AdsImplementation");
        ads = go->AddComponent<AdsImplementation>();
        ads->placements = game::AdsPlacements::Load(h->AssetPath("data/ads.json"));
        // The first frame runs the component's start, which activates the networks and loads
        // adverts. Clearing the calls afterwards leaves each test with only the calls it causes
        // itself.
        h.Frame();
        side->calls.clear();
    }
    // remote is a member of this object, so the static pointer to it must go before the member
    // does.
    ~Ads() { game::IRemoteConfig::SetInstance(nullptr); }
};

} // namespace

// Builds the surroundings by hand instead of using Ads, because that fixture clears the calls made
// at the start, which are what this test looks at.
TEST(Ads, TheStartActivatesBothNetworksLoadsAndStartsTheRemoteConfiguration) {
    Services s;
    Switch remote;
    game::IRemoteConfig::SetInstance(&remote);
    auto p = std::make_unique<RecordingPackage>();
    RecordingPackage* package = p.get();
    game::AdvertisingPackageHost::Install(s.h.engine(), std::move(p));
    auto* ads = s.h->CreateObject("AdsImplementation")->AddComponent<AdsImplementation>();
    ads->placements = game::AdsPlacements::Load(s.h->AssetPath("data/ads.json"));
    s.h.Frame();
    EXPECT_EQ(game::IAdsImplementation::Instance(), ads);
    EXPECT_EQ(package->listener, ads);
    EXPECT_EQ(package->gameId, ads->placements.gameId);
    // Guards the index below, and three is the least the start can make: the activation, one
    // interstitial load and one rewarded load.
    ASSERT_GE(s.side->calls.size(), 3u);
    EXPECT_EQ(s.side->calls[0].name, "activateSDKs");
    EXPECT_EQ(s.side->Named("loadInsterstitial").at(0).text, ads->placements.InterEnterGame);
    EXPECT_EQ(s.side->Named("loadRewardedVideoAd").at(0).text, ads->placements.RewGameplay);
    EXPECT_EQ(remote.inits, 1);
    game::IRemoteConfig::SetInstance(nullptr);
}

TEST(Ads, NetworkZeroNeverAsksTheEnginePackageExceptForTheBanner) {
    Ads a(0);
    Counter done, reward, cancel;
    a.ads->ShowInterstitialLevelEnd(done.Add());
    a.ads->ShowRewarded(a.ads->placements.RewGameplay, reward.Add(), cancel.Add());
    // Not even the readiness question may reach the package on network 0; an empty shown list
    // alone would not prove that.
    EXPECT_EQ(a.package->readyAsked, 0);
    EXPECT_TRUE(a.package->shown.empty());
    EXPECT_EQ(a.side->Count("showInsterstitial"), 1);
    EXPECT_EQ(a.side->Count("showRewardedVideoAd"), 1);
    LogLines log;
    a.ads->ShowBanner();
    // The banner goes through the engine package although the network is 0.
    EXPECT_TRUE(a.package->banner);
    EXPECT_TRUE(log.Has("Show Banner!"));
    a.ads->HideBanner();
    EXPECT_FALSE(a.package->banner);
}

TEST(Ads, NetworkOneWithNoEngineAdvertReadyServesTheInterstitialFromTheAndroidSideOnce) {
    Ads a(1);
    Counter done;
    a.ads->ShowInterstitialLevelEnd(done.Add());
    // The package's ready flag is still false, so the service turns to the Android side, using the
    // level-end placement.
    EXPECT_TRUE(a.package->shown.empty());
    ASSERT_EQ(a.side->Count("showInsterstitial"), 1);
    EXPECT_EQ(a.side->Named("showInsterstitial")[0].text, a.ads->placements.InterLevelEnd);
    EXPECT_EQ(done.calls, 0);
    // The Android side's answer for its first advert, index 0. Until it comes the caller's
    // callback is held.
    a.side->ContinueWithFlow(0);
    EXPECT_EQ(done.calls, 1);
    // Further frames would show a callback that had been left queued and ran a second time.
    a.h.Frames(3);
    EXPECT_EQ(done.calls, 1);
}

TEST(Ads, TheEnginePackagesAdvertEndsWithTheCallbackOfItsResult) {
    struct Case {
        ShowResult result;
        int rewarded, canceled;
        const char* line;
    };
    const Case cases[] = {
        {ShowResult::Finished, 1, 0, "ShowInterstitialLevelEnd: Finished "},
        {ShowResult::Skipped, 0, 1, "ShowInterstitialLevelEnd: Skipped "},
        {ShowResult::Failed, 0, 1, "ShowInterstitialLevelEnd: Failed "},
    };
    for (const Case& c : cases) {
        // A fresh service for each result, so no counter, pending callback or log line is carried
        // over from the case before.
        Ads a(1);
        // With network 1 and an advert ready the package is used, and the Android side must stay
        // unused for the interstitial.
        a.package->ready = true;
        LogLines log;
        Counter reward, cancel, done;
        a.ads->ShowRewarded(a.ads->placements.RewGameplay, reward.Add(), cancel.Add());
        ASSERT_EQ(a.package->shown, std::vector<std::string>{"rewardedVideo"});
        // The test plays the package's part here: Finished pays the reward, while Skipped and
        // Failed both run cancel.
        a.package->listener->OnAdFinish("rewardedVideo", c.result);
        EXPECT_EQ(reward.calls, c.rewarded);
        EXPECT_EQ(cancel.calls, c.canceled);
        // Checked before any interstitial is shown, so the prefix of this line does not tell which
        // kind of advert has ended.
        EXPECT_TRUE(log.Has(c.line));
        // An interstitial ends the same way whatever its result.
        a.ads->ShowInterstitialLevelEnd(done.Add());
        EXPECT_EQ(a.package->shown.back(), "video");
        a.package->listener->OnAdFinish("video", c.result);
        EXPECT_EQ(done.calls, 1);
        EXPECT_EQ(a.side->Count("showInsterstitial"), 0);
    }
}

TEST(Ads, AnAndroidRewardRunsAFrameAfterItIsEarnedAndTheNextVideoLoadsAFrameAfterTheClose) {
    Ads a(0);
    Counter reward, cancel;
    a.ads->ShowRewarded("unit-x", reward.Add(), cancel.Add());
    a.side->EarnReward(0);
    // The reward is held until the next frame even though the answer came on the main thread.
    EXPECT_EQ(reward.calls, 0);
    a.side->ContinueWithFlow(0);
    // Closing the advert does not load the next one at once either; that too waits for the frame,
    // and it uses the same unit that was just shown.
    EXPECT_EQ(a.side->Count("loadRewardedVideoAd"), 0);
    a.h.Frame();
    EXPECT_EQ(reward.calls, 1);
    EXPECT_EQ(cancel.calls, 0);
    ASSERT_EQ(a.side->Count("loadRewardedVideoAd"), 1);
    EXPECT_EQ(a.side->Named("loadRewardedVideoAd")[0].text, "unit-x");

    a.ads->ShowRewarded("unit-x", reward.Add(), cancel.Add());
    // The second video has its own callback on the Android side, hence index 1. Index 0 would
    // answer the first video again.
    a.side->DeclineReward(1);
    a.h.Frame();
    EXPECT_EQ(reward.calls, 1);
    EXPECT_EQ(cancel.calls, 1);
}

TEST(Ads, WithoutAnAndroidSideEveryScreenGoesOn) {
    Ads a(0);
    // Takes the Android side away after a normal start, so the calls below find no one to show an
    // advert.
    game::AndroidBridge::Install(a.h.engine(), nullptr);
    Counter done, reward, cancel;
    a.ads->ShowInterstitialLevelEnd(done.Add());
    a.ads->ShowInterstitialOnExit(done.Add());
    a.ads->ShowRewarded("unit", reward.Add(), cancel.Add());
    // Both interstitials go straight on. The video counts as cancelled, so the player gets no
    // reward but the screen is not left waiting.
    EXPECT_EQ(done.calls, 2);
    EXPECT_EQ(reward.calls, 0);
    EXPECT_EQ(cancel.calls, 1);
    EXPECT_FALSE(a.ads->RewardedAvailable());
}

namespace {

// An in-memory progress store. The accessors return references, so game code changes these fields
// directly, and the counters this test does not look at share the single field n.
struct Store : engine::Component, game::IProgressStore {
    int64_t exp = 0;
    int b = 0, d = 0, s = 0, n = 0;
    int saves = 0;
    int64_t& experience() override { return exp; }
    int& brains() override { return b; }
    int& diamonds() override { return d; }
    int& skin() override { return s; }
    int& nearDeathKills() override { return n; }
    int& sprayKills() override { return n; }
    int& deaths() override { return n; }
    int& boxPickups() override { return n; }
    int& bigZombieKills() override { return n; }
    int& totalKills() override { return n; }
    int& oneRunKillRecord() override { return n; }
    void Save() override { ++saves; }
    void UnlockLevel(int) override {}
    float StoredSoundLevel() override { return 1; }
    float StoredMusicLevel() override { return 1; }
    void StoreSoundLevel(float) override {}
    void StoreMusicLevel(float) override {}
};

} // namespace

TEST(AdsInShop, AFreeUpgradeVideoPaysThreeHundredBrainsAndBuysAtOnce) {
    Ads a(0);
    auto* store = a.h->CreateObject("Store")->AddComponent<Store>();
    store->b = 400; // 100 short of a 500-brain upgrade
    int level = 0;
    auto* shop = a.h->CreateObject("Shop")->AddComponent<game::AdsInShop>();
    // Plays the shop's purchase and refuses it below 500 brains. The reward therefore has to be
    // added before this runs: 400 + 300 = 700, and 700 - 500 leaves the 200 checked below. In the
    // other order level would stay 0.
    shop->UpgradeFreeCallback = [&] {
        if (store->b >= 500) {
            store->b -= 500;
            ++level;
            store->Save();
        }
    };
    a.h.Frame();
    EXPECT_EQ(game::IAdsInShop::Instance(), shop);
    shop->ShowShopUpgradeWeapongFreeVideoReward();
    a.side->EarnReward(0);
    a.side->ContinueWithFlow(0);
    a.h.Frame();
    EXPECT_EQ(level, 1);
    EXPECT_EQ(store->b, 200);
    // One save, made by the purchase itself, is expected for the whole exchange.
    EXPECT_EQ(store->saves, 1);
}

TEST(AdMainMenu, TryingACharacterStartsARunOnlyForAWatchedVideo) {
    for (const bool watched : {true, false}) {
        Ads a(0);
        bool built = false;
        // The scene is replaced by a builder that only raises a flag, so built tells whether a run
        // was started.
        a.h->RegisterScene("GameScene", [&built](engine::Engine&) { built = true; });
        auto* menu = a.h->CreateObject("MainMenu")->AddComponent<game::AdMainMenu>();
        a.h.Frame();
        // The fixture cleared the calls of the service's own start, so this load comes from the
        // menu.
        EXPECT_EQ(a.side->Count("loadInsterstitial"), 1);
        menu->btnTryCharacter_clicked();
        if (watched)
            a.side->EarnReward(0);
        else
            a.side->DeclineReward(0);
        a.side->ContinueWithFlow(0);
        // The reward runs a frame after it is earned, so more than one frame is allowed for the
        // scene it asks for.
        a.h.Frames(2);
        EXPECT_EQ(built, watched);
        // The menu's own way to start a run is used when it has one.
        int started = 0;
        menu->startRun = [&] { ++started; };
        menu->btnTryCharacter_clicked();
        // Videos shown earlier keep their places in adCallbacks, so the newest one is the last
        // entry.
        a.side->EarnReward(a.side->adCallbacks.size() - 1);
        a.h.Frame();
        EXPECT_EQ(started, 1);
    }
}
