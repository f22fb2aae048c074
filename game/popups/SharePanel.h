#pragma once
// The share popup after a good endless run: the character with the weapon the run ended with,
// the run's kills against the best run, and a share button that captures the screen without
// the popup's buttons and hands the picture to the share dialog.
#include "game/popups/ISharePanel.h"
#include "game/popups/SimplePopup.h"

#include <string_view>

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

namespace game {

class SharePanelPlayer;

class SharePanel : public SimplePopup, public ISharePanel {
public:
    static constexpr std::string_view NewKillsRecordText = "New Highscore!";
    static constexpr std::string_view GoodKillsScoreText = "Good Score!";
    static constexpr std::string_view MyScore = "My Score!";

    engine::GameObject* sharePanelPlayer = nullptr;
    engine::ui::Text* killScoreTag = nullptr;
    engine::ui::Text* bestScore = nullptr;
    engine::ui::Text* txtKills = nullptr;
    engine::ui::Button* btnBack = nullptr;
    engine::ui::Button* btnShare = nullptr;
    engine::GameObject* MyBestContainer = nullptr;

    // Rates the run (called when the game-over panel opens) and opens itself a second later
    // when the run is worth sharing and not a story level.
    void EvaluateAndShow() override;
    // Banner hidden while the popup is up.
    void Show() override;
    void Hide() override;
    void Hide(bool showBanner);
    void btnShare_click();
    void onPermissionGranted();
    void onPermissionRejected() {}
    void hideUI();
    void showUI(bool taked);
    bool worthSharing() const { return worthSharing_; }

private:
    bool worthSharing_ = false;
};

} // namespace game
