/*
 * Plays the package's full-screen placements with AdvertOverlay and tells the listener how they
 * end. Show settles failure and the configured skip at once; otherwise it opens the overlay, whose
 * callback leads back to Finish. Initialize has to come first: until then IsReady is false and
 * Show reports Failed.
 */
#include "game/services/DesktopAdvertisingPackage.h"

#include "engine/Log.h"
#include "game/services/AdsSettings.h"
#include "game/services/AdvertOverlay.h"

#include <string>

namespace game {

void DesktopAdvertisingPackage::Initialize(std::string_view gameId, bool testMode) {
    initialized_ = true;
    // Built now and kept hidden, so that showing an advert later creates nothing.
    AdvertOverlay::Prepare(engine_);
    AdvertOverlay::ShowBanner(engine_);
    AdvertOverlay::HideBanner();
    engine::Log::Info("Advertising package: game %.*s%s", static_cast<int>(gameId.size()),
                      gameId.data(), testMode ? " (test mode)" : "");
}

bool DesktopAdvertisingPackage::IsReady(std::string_view placement) {
    if (!initialized_ || !DesktopAdSettings::Current().fill)
        return false;
    // The banner is not a full-screen placement, so Show("banner") ends as Failed.
    return placement == VideoPlacement || placement == RewardedPlacement;
}

void DesktopAdvertisingPackage::Finish(std::string_view placement, ShowResult result) {
    if (listener_)
        listener_->OnAdFinish(placement, result);
}

void DesktopAdvertisingPackage::Show(std::string_view placement) {
    const DesktopAdSettings& s = DesktopAdSettings::Current();
    // The fail setting is tested before the skip one: with both set, a rewarded advert ends as
    // Failed. Neither early end is preceded by OnAdStart.
    if (!IsReady(placement) || s.fail) {
        Finish(placement, ShowResult::Failed);
        return;
    }
    const bool rewarded = placement == RewardedPlacement;
    if (rewarded && s.rewarded == DesktopAdSettings::Rewarded::Skip) {
        Finish(placement, ShowResult::Skipped);
        return;
    }
    if (listener_)
        listener_->OnAdStart(placement);
    // The view's text may be gone by the time the advert ends, so the callback holds a copy. It
    // also holds this, so the package must live until then.
    std::string name(placement);
    AdvertOverlay::Open(
        engine_, rewarded ? AdvertOverlay::Kind::Rewarded : AdvertOverlay::Kind::Interstitial, s,
        [this, name](ShowResult r) { Finish(name, r); });
}

void DesktopAdvertisingPackage::ShowBanner(std::string_view) {
    if (DesktopAdSettings::Current().fill)
        AdvertOverlay::ShowBanner(engine_);
}

void DesktopAdvertisingPackage::HideBanner() {
    AdvertOverlay::HideBanner();
}

bool DesktopAdvertisingPackage::BannerShowing() const {
    return AdvertOverlay::BannerShowing();
}

} // namespace game
