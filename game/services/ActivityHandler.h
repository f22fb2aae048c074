#pragma once
// The ad and consent facade. Advertising calls go to the live advertising service when there
// is one; without it every screen still works: banner and reward calls do nothing, and the
// interstitials run their callback at once, before returning, so a caller waiting for an
// advert's end goes on. Consent is one integer in the engine's preference store, read and
// written only here. Main thread; no state of its own.
#include "engine/Delegate.h"

#include <string_view>

namespace game {

class ActivityHandler {
public:
    using Callback = engine::Delegate<void()>;

    // The preference key of the consent flag: 1 accepted, 0 revoked, missing reads as 0.
    static constexpr std::string_view GdprKey = "Gdpr_Accepted";

    ActivityHandler() = delete;

    // The Android side's answer (the phone's is always true); true without one.
    static bool isInEU();
    static void ShowBanner();
    // Hides the banner without destroying it; nothing visible when none is showing.
    static void HideBanner();
    static void ShowInstertitialOnExit(Callback callback);
    static void ShowInstertitialLevelEnd(Callback callback);
    // callback is not used: loading reports nothing.
    static void LoadReward(std::string_view placementId, Callback callback);
    // Without a service neither callback runs, so no reward is granted.
    static void ShowReward(std::string_view placementId, Callback callback,
                           Callback cancelCallback);

    // Store 1 and save the preference store at once.
    static void AcceptConcent();
    // True exactly when the stored flag is 1.
    static bool IsConsentAccepted();
    // Stores 0, saves the preference store, then asks the application to quit.
    static void RevokeConsent();
};

} // namespace game
