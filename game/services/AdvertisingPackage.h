#pragma once
// The engine's advertising package: a banner and two full-screen placements ("video", an
// interstitial, and "rewardedVideo"), each ending with finished, skipped or failed, told to the
// one listener on the main thread. The engine module AdvertisingPackageHost holds the package
// of the running program (the desktop one by default, a test's own in tests).
#include "engine/Engine.h"

#include <memory>
#include <string_view>

namespace game {

enum class ShowResult { Failed, Skipped, Finished };

class IAdvertisingListener {
public:
    virtual void OnAdReady(std::string_view /*placement*/) {}
    virtual void OnAdError(std::string_view /*message*/) {}
    virtual void OnAdStart(std::string_view /*placement*/) {}
    virtual void OnAdFinish(std::string_view placement, ShowResult result) = 0;

protected:
    ~IAdvertisingListener() = default;
};

class IAdvertisingPackage {
public:
    static constexpr std::string_view BannerPlacement = "banner";
    static constexpr std::string_view VideoPlacement = "video";
    static constexpr std::string_view RewardedPlacement = "rewardedVideo";

    virtual ~IAdvertisingPackage() = default;
    virtual void Initialize(std::string_view gameId, bool testMode) = 0;
    // The one listener (replaces an earlier one); nullptr removes it.
    virtual void SetListener(IAdvertisingListener* listener) = 0;
    virtual bool IsReady(std::string_view placement) = 0;
    // Shows a full-screen placement; the listener hears how it ended.
    virtual void Show(std::string_view placement) = 0;
    virtual void ShowBanner(std::string_view placement) = 0;
    // Hides the banner without destroying it.
    virtual void HideBanner() = 0;
    virtual bool BannerShowing() const = 0;
};

class AdvertisingPackageHost final : public engine::EngineModule {
public:
    static AdvertisingPackageHost& Install(engine::Engine& e,
                                           std::unique_ptr<IAdvertisingPackage> package);
    // The live engine's package, or nullptr.
    static IAdvertisingPackage* Package();
    IAdvertisingPackage* package() const { return package_.get(); }

private:
    std::unique_ptr<IAdvertisingPackage> package_;
};

} // namespace game
