#pragma once
// The engine's advertising package on the desktop: its placements are the desktop's advert
// overlays, with the outcomes of DesktopAdSettings::Current() (no fill: never ready; fail:
// the advert fails as it starts; skip: a rewarded one is skipped at once).
#include "game/services/AdvertisingPackage.h"

namespace game {

class DesktopAdvertisingPackage : public IAdvertisingPackage {
public:
    explicit DesktopAdvertisingPackage(engine::Engine& e) : engine_(e) {}
    void Initialize(std::string_view gameId, bool testMode) override;
    void SetListener(IAdvertisingListener* listener) override { listener_ = listener; }
    bool IsReady(std::string_view placement) override;
    void Show(std::string_view placement) override;
    void ShowBanner(std::string_view placement) override;
    void HideBanner() override;
    bool BannerShowing() const override;

private:
    void Finish(std::string_view placement, ShowResult result);
    engine::Engine& engine_;
    IAdvertisingListener* listener_ = nullptr;
    bool initialized_ = false;
};

} // namespace game
