/*
 * Static front for screens that show adverts or ask about consent. Each advertising call looks up
 * the registered IAdsImplementation afresh, so no pointer is kept between calls and the service
 * may come or go. With a service present, callbacks are moved into it and it decides when they
 * run. The consent methods go straight to the engine's preferences.
 */
#include "game/services/ActivityHandler.h"

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "game/services/AndroidSide.h"
#include "game/services/IAdsImplementation.h"

#include <utility>

namespace game {

bool ActivityHandler::isInEU() {
    IAndroidSide* side = AndroidBridge::Side();
    return side ? side->isInEU() : true;
}

void ActivityHandler::ShowBanner() {
    if (IAdsImplementation* ads = IAdsImplementation::Instance())
        ads->ShowBanner();
}

void ActivityHandler::HideBanner() {
    if (IAdsImplementation* ads = IAdsImplementation::Instance())
        ads->HideBanner();
}

void ActivityHandler::ShowInstertitialOnExit(Callback callback) {
    if (IAdsImplementation* ads = IAdsImplementation::Instance()) {
        ads->ShowInterstitialOnExit(std::move(callback));
        // The callback has been moved into the service; returning here keeps the fallback below
        // from testing a moved-from delegate.
        return;
    }
    if (callback)
        callback();
}

void ActivityHandler::ShowInstertitialLevelEnd(Callback callback) {
    if (IAdsImplementation* ads = IAdsImplementation::Instance()) {
        ads->ShowInterstitialLevelEnd(std::move(callback));
        return;
    }
    if (callback)
        callback();
}

void ActivityHandler::LoadReward(std::string_view placementId, Callback /*callback*/) {
    if (IAdsImplementation* ads = IAdsImplementation::Instance())
        ads->LoadRewarded(placementId);
}

void ActivityHandler::ShowReward(std::string_view placementId, Callback callback,
                                 Callback cancelCallback) {
    if (IAdsImplementation* ads = IAdsImplementation::Instance())
        ads->ShowRewarded(placementId, std::move(callback), std::move(cancelCallback));
}

void ActivityHandler::AcceptConcent() {
    engine::PreferenceStore& prefs = engine::Engine::Get().prefs();
    prefs.SetInt(GdprKey, 1);
    prefs.Save();
}

bool ActivityHandler::IsConsentAccepted() {
    return engine::Engine::Get().prefs().GetInt(GdprKey, 0) == 1;
}

void ActivityHandler::RevokeConsent() {
    engine::Engine& e = engine::Engine::Get();
    e.prefs().SetInt(GdprKey, 0);
    // Saved before Quit, so the revoked flag does not depend on what the shutdown writes.
    e.prefs().Save();
    e.Quit();
}

} // namespace game
