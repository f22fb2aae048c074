/*
 * Routes advert requests to the engine's package or the Android side and brings their answers back
 * to the caller. Awake claims the single instance, Start connects the networks and requests the
 * first adverts, and OnDestroy undoes the registration. Package adverts answer through OnAdFinish,
 * which runs the three stored callbacks; Android adverts answer through an AdsCallback made for
 * that one request. Network() is read again at each show, so a changed remote value takes effect
 * with the next advert.
 */
#include "game/services/AdsImplementation.h"

#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Singleton.h"
#include "game/services/AdsCallback.h"
#include "game/services/AndroidSide.h"
#include "game/shared/IRemoteConfig.h"

#include <memory>
#include <string>

namespace game {

namespace {

// The delegate is taken by value because a coroutine keeps its own copy of a value parameter; a
// reference could dangle once the caller has returned and the frame has passed.
engine::Routine AfterAFrame(IAdsImplementation::Callback callback) {
    co_await engine::NextFrame();
    if (callback)
        callback();
}

// placementId is a string and not a view for the same reason: the text must live until the next
// frame.
engine::Routine LoadAfterAFrame(AdsImplementation* self, std::string placementId) {
    co_await engine::NextFrame();
    self->LoadRewarded(placementId);
}

} // namespace

// A copy that fails the claim leaves before it touches instance or the interface's pointer, and
// the tests against instance in Start and OnDestroy then keep it inert.
void AdsImplementation::Awake() {
    if (!engine::Singleton<AdsImplementation>::Claim(this))
        return;
    instance = this;
    // A stand-in registered first (tests) keeps its place.
    if (!IAdsImplementation::Instance())
        SetInstance(this);
}

void AdsImplementation::OnDestroy() {
    engine::Singleton<AdsImplementation>::Release(this);
    // A rejected copy stops here; going on would clear the live service's pointers and take its
    // listener off the package.
    if (instance != this)
        return;
    instance = nullptr;
    if (IAdsImplementation::Instance() == this)
        SetInstance(nullptr);
    // The package was given a plain pointer to this object in Start, so it is withdrawn before the
    // object goes.
    if (IAdvertisingPackage* p = AdvertisingPackageHost::Package())
        p->SetListener(nullptr);
}

void AdsImplementation::Start() {
    if (instance != this)
        return;
    if (IAdvertisingPackage* p = AdvertisingPackageHost::Package()) {
        // The listener is set first, so it is in place for whatever Initialize sets off.
        p->SetListener(this);
        p->Initialize(placements.gameId, false);
    }
    if (IAndroidSide* side = GetActivityHandler())
        side->activateSDKs();
    LoadInterstitialEnterGame();
    LoadRewarded(placements.RewGameplay);
    if (IRemoteConfig* remote = IRemoteConfig::Instance())
        remote->Init();
}

IAndroidSide* AdsImplementation::GetActivityHandler() {
    return AndroidBridge::Side();
}

// 0 means the Android side only; another value tries the engine's package first. Without a remote
// configuration the answer is 0.
int AdsImplementation::Network() {
    IRemoteConfig* remote = IRemoteConfig::Instance();
    return remote ? remote->AdNetworkToUse_Remote() : 0;
}

void AdsImplementation::ShowBanner() {
    engine::Log::Info("Show Banner!");
    if (IAdvertisingPackage* p = AdvertisingPackageHost::Package())
        p->ShowBanner(IAdvertisingPackage::BannerPlacement);
}

void AdsImplementation::HideBanner() {
    if (IAdvertisingPackage* p = AdvertisingPackageHost::Package())
        p->HideBanner();
}

void AdsImplementation::LoadInterstitialEnterGame() {
    if (IAndroidSide* side = GetActivityHandler())
        side->loadInsterstitial(placements.InterEnterGame);
}

void AdsImplementation::LoadInterstitialLevelEnd() {
    if (IAndroidSide* side = GetActivityHandler())
        side->loadInsterstitial(placements.InterLevelEnd);
}

void AdsImplementation::LoadInterstitialOnExit() {
    if (IAndroidSide* side = GetActivityHandler())
        side->loadInsterstitial(placements.InterExit);
}

void AdsImplementation::ShowAndroidInterstitial(Callback callback) {
    IAndroidSide* side = GetActivityHandler();
    if (!side) {
        // Nothing can show it: the screen that asked goes on.
        if (callback)
            callback();
        return;
    }
    // One AdsCallback is made per request and shared with the Android side. It holds its own copy
    // of the caller's callback, so it does not depend on this service when the answer comes.
    auto cb = std::make_shared<AdsCallback>();
    cb->onContinueWithFlow = [callback] {
        if (callback)
            callback();
    };
    side->showInsterstitial(placements.InterLevelEnd, cb);
}

void AdsImplementation::ShowInterstitialEnterGame(Callback callback) {
    ShowAndroidInterstitial(std::move(callback));
}

void AdsImplementation::ShowInterstitialOnExit(Callback callback) {
    ShowAndroidInterstitial(std::move(callback));
}

// The package is used only when the switch is not 0 and its video is ready. With the switch at 1
// and no video loaded, the call falls through to the Android side, and without that the callback
// runs at once, so the level's end is not held up.
void AdsImplementation::ShowInterstitialLevelEnd(Callback callback) {
    if (Network() != 0) {
        engine::Log::Info("ShowInterstitialLevelEnd: the engine package's network");
        IAdvertisingPackage* p = AdvertisingPackageHost::Package();
        if (p && p->IsReady(IAdvertisingPackage::VideoPlacement)) {
            engine::Log::Info("ShowInterstitialLevelEnd: video loaded");
            // The three outcomes share one callback, since the level goes on whether the video was
            // finished, skipped or failed. They are set before Show so that an answer during that
            // call finds them.
            onVideoFinish = onVideoSkipped = onVideoFailed = callback;
            p->Show(IAdvertisingPackage::VideoPlacement);
            return;
        }
        engine::Log::Info("ShowInterstitialLevelEnd: video not loaded");
    } else {
        engine::Log::Info("Show inter Android side.");
    }
    ShowAndroidInterstitial(std::move(callback));
}

void AdsImplementation::LoadRewarded(std::string_view placementId) {
    if (IAndroidSide* side = GetActivityHandler())
        side->loadRewardedVideoAd(placementId);
}

// A package video pays only when finished; skipping and failing both count as cancelled. When the
// package is not chosen or not ready, the Android side is asked, and with neither network the
// cancel callback runs before this returns.
void AdsImplementation::ShowRewarded(std::string_view placementId, Callback callback,
                                     Callback callBackCanceled) {
    IAdvertisingPackage* p = AdvertisingPackageHost::Package();
    if (Network() != 0 && p && p->IsReady(IAdvertisingPackage::RewardedPlacement)) {
        onVideoFinish = callback;
        onVideoSkipped = callBackCanceled;
        onVideoFailed = callBackCanceled;
        p->Show(IAdvertisingPackage::RewardedPlacement);
        return;
    }
    IAndroidSide* side = GetActivityHandler();
    if (!side) {
        if (callBackCanceled)
            callBackCanceled();
        return;
    }
    auto cb = std::make_shared<AdsCallback>();
    const uint64_t id = gameObject()->id();
    // Copied out of the view, because the answer below may need the text long after the caller's
    // string is gone.
    std::string placement(placementId);
    // The answers may outlive this service (the end of the process): each finds it again.
    auto self = [id] {
        engine::Engine* e = engine::Engine::TryGet();
        engine::GameObject* go = e ? e->FindById(id) : nullptr;
        return go ? go->GetComponent<AdsImplementation>() : nullptr;
    };
    // Once the flow continues, the same placement is loaded again a frame later, ready for the
    // next request.
    cb->onContinueWithFlow = [self, placement] {
        if (AdsImplementation* s = self())
            s->StartCoroutine(LoadAfterAFrame(s, placement));
    };
    // The coroutine runs on the service found by id; if that is gone, the callback is dropped.
    cb->onRewardedEarned = [self, callback] {
        if (AdsImplementation* s = self())
            s->StartCoroutine(AfterAFrame(callback));
    };
    cb->onRewardedDeclined = [self, callBackCanceled] {
        if (AdsImplementation* s = self())
            s->StartCoroutine(AfterAFrame(callBackCanceled));
    };
    side->showRewardedVideoAd(placementId, cb);
}

void AdsImplementation::LogLevelEnded(int level) {
    if (IAndroidSide* side = GetActivityHandler())
        side->logLevelEnded(level);
}

bool AdsImplementation::RewardedAvailable() const {
    IAdvertisingPackage* p = AdvertisingPackageHost::Package();
    if (Network() != 0 && p && p->IsReady(IAdvertisingPackage::RewardedPlacement))
        return true;
    // For the Android side its presence is enough: this does not tell whether a video has been
    // loaded.
    return GetActivityHandler() != nullptr;
}

// The placement is ignored: the callbacks stored by the last package show already give each
// outcome its meaning, so level-end and rewarded videos share this path.
void AdsImplementation::OnAdFinish(std::string_view, ShowResult result) {
    switch (result) {
    case ShowResult::Failed:
        engine::Log::Info("ShowInterstitialLevelEnd: Failed ");
        if (onVideoFailed)
            onVideoFailed();
        break;
    case ShowResult::Skipped:
        engine::Log::Info("ShowInterstitialLevelEnd: Skipped ");
        if (onVideoSkipped)
            onVideoSkipped();
        break;
    case ShowResult::Finished:
        engine::Log::Info("ShowInterstitialLevelEnd: Finished ");
        if (onVideoFinish)
            onVideoFinish();
        break;
    }
}

} // namespace game
