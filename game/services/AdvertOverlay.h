#pragma once
// The desktop's adverts, full screen over any scene and working with the game frozen (real
// time): an interstitial with a close button (it closes by itself after a while, so a run
// left alone goes on), a rewarded video with a countdown, a skip button and the reward at the
// end, and the banner strip along the bottom edge. Each advert is an advert for the game.
#include "engine/Delegate.h"
#include "engine/Object.h"
#include "game/services/AdvertisingPackage.h"

#include <functional>

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

namespace game {

struct DesktopAdSettings;

class AdvertOverlay : public engine::Component {
public:
    enum class Kind { Interstitial, Rewarded };
    using Done = std::function<void(ShowResult)>;

    // Builds the (hidden) overlay once, so that showing an advert later creates nothing.
    static AdvertOverlay* Prepare(engine::Engine& e);
    // Opens an advert; done runs once, when it is over (Finished: watched or closed; Skipped:
    // a rewarded one skipped). An advert already showing is ended as skipped first.
    static AdvertOverlay* Open(engine::Engine& e, Kind kind, const DesktopAdSettings& settings,
                               Done done);
    // The advert showing, or nullptr.
    static AdvertOverlay* Current();
    // The banner strip: shown, hidden (kept), and whether it shows.
    static void ShowBanner(engine::Engine& e);
    static void HideBanner();
    static bool BannerShowing();

    Kind kind = Kind::Interstitial;
    float elapsed = 0; // real seconds since it opened
    float length = 0;  // the countdown, or the time an interstitial closes by itself
    float closeAfter = 0;
    engine::ui::Button* closeButton = nullptr; // interstitial close
    engine::ui::Button* skipButton = nullptr;  // rewarded skip
    engine::ui::Text* countdown = nullptr;
    engine::GameObject* countdownPill = nullptr;
    engine::ui::Text* tagline = nullptr;

    // Ends it now: Finished (close, or a watched video) or Skipped.
    void End(ShowResult result);
    void Update() override;
    void OnDestroy() override;

private:
    Done done_;
    bool showing_ = false;
    float rewardShownAt_ = -1;
    static inline AdvertOverlay* built = nullptr;
};

} // namespace game
