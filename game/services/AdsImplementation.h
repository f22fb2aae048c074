#pragma once
// The advertising service: owns both networks, the engine's advertising package and the ad
// network of the Android side. The remote switch (AdNetworkToUse) picks which goes first for
// the level-end interstitial and for rewarded videos; the banner is always the package's.
// Every advert ends by calling back the screen that asked. One persistent instance; a later
// copy destroys its own object. Main thread; the Android side's answers come through
// AndroidBridge, and rewarded ones are moved one more frame on, as the screens expect.
#include "engine/Delegate.h"
#include "engine/Object.h"
#include "game/services/AdsSettings.h"
#include "game/services/AdvertisingPackage.h"
#include "game/services/IAdsImplementation.h"

#include <string>
#include <string_view>

namespace game {

class IAndroidSide;

class AdsImplementation : public engine::Component,
                          public IAdsImplementation,
                          public IAdvertisingListener {
public:
    static AdsImplementation* Instance() { return instance; }

    // The callbacks of the package's advert now showing (the last assignment wins).
    Callback onVideoFinish, onVideoSkipped, onVideoFailed;
    // The ad unit ids (assets/data/ads.json).
    AdsPlacements placements;

    void Awake() override;
    // Registers as the package's listener, starts both networks, loads the enter-game
    // interstitial and a rewarded video, then starts the remote configuration.
    void Start() override;
    void OnDestroy() override;

    void ShowBanner() override;
    void HideBanner() override;
    void LoadInterstitialEnterGame();
    void LoadInterstitialLevelEnd();
    void LoadInterstitialOnExit();
    void ShowInterstitialEnterGame(Callback callback) override;
    void ShowInterstitialOnExit(Callback callback) override;
    void ShowInterstitialLevelEnd(Callback callback) override;
    void LoadRewarded(std::string_view placementId) override;
    void ShowRewarded(std::string_view placementId, Callback callback,
                      Callback callBackCanceled) override;
    void LogLevelEnded(int level) override;
    // A rewarded video can be asked for now (a network is there to serve it).
    bool RewardedAvailable() const override;
    static IAndroidSide* GetActivityHandler();

    void OnAdFinish(std::string_view placement, ShowResult result) override;

private:
    static int Network();
    void ShowAndroidInterstitial(Callback callback);
    static inline AdsImplementation* instance = nullptr;
};

} // namespace game
