#pragma once
// The main menu's controls: start a run, the shop's two tabs, daily gift, roulette, settings,
// back to the mode selection, quitting; paging through the characters and buying a locked one
// with diamonds; the story map's chosen level; the first-visit set-up (both volumes to 1.0)
// and the damaged-save notice, shown once. The back key goes back to the mode selection when
// the player may choose the game type (never during the very first visit); with a popup open
// it closes the popup instead. Leaving the scene saves the progress.
#include "engine/Object.h"
#include "game/shared/ICharacterRoster.h"

#include <string_view>
#include <vector>

namespace engine::ui {
class Button;
class Text;
} // namespace engine::ui

namespace game {

class MenuAnimator;
class StoryLevelSelectorController;

class MainMenuUIController : public engine::Component {
public:
    static constexpr const char* DailyGiftScene = "DailyGift";
    static constexpr const char* RouletteScene = "Roulette";

    engine::GameObject* btnPlay = nullptr;
    engine::GameObject* btnTryWithVideo = nullptr;
    engine::GameObject* btnBuyCharacter = nullptr;
    engine::GameObject* btnBack = nullptr;
    engine::ui::Text* txtDiamondsToBuyCharacter = nullptr;
    engine::GameObject* confirmExitPanel = nullptr;
    engine::GameObject* selectPanel = nullptr;
    engine::GameObject* FingerSelection = nullptr;
    // One entry per character, in character order (from the character roster at the first
    // frame); currentCharacterStats is the featured one's while it is locked.
    std::vector<CharacterCard> CharactersWorkArroundForStats;
    CharacterCard currentCharacterStats;
    MenuAnimator* animatorCanvas = nullptr;
    MenuAnimator* animatorCanvasWorld = nullptr;
    StoryLevelSelectorController* LevelController = nullptr;
    float delayForBackButton = 0.3f;
    float lastTimePausePressed = 0;
    bool firstRun = false;

    // --- what the menu shows besides the Part's controls ---
    engine::ui::Text* txtCharacterName = nullptr;
    // The paging arrows (hidden while there is only one character to show).
    engine::GameObject* characterArrows = nullptr;
    // The lock over a locked featured character.
    engine::GameObject* lockBadge = nullptr;
    // The story level popup's title and play button.
    engine::ui::Text* txtSelectedLevel = nullptr;
    engine::ui::Button* btnPlayLevel = nullptr;
    engine::GameObject* levelPopup = nullptr;
    // The damaged-save notice popup and its text.
    engine::GameObject* noticePopup = nullptr;
    engine::ui::Text* txtNotice = nullptr;
    // Buttons to scenes that may not be built into this game yet (hidden then).
    engine::GameObject* btnDailyGift = nullptr;
    engine::GameObject* btnRoulette = nullptr;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void StartGame();
    void ShopWeapons();
    void ShopCharacter();
    void GoToWeapons();
    void GoToCharacters();
    void Menu();
    void TestingScene();
    void Settings();
    void DailyGift();
    void Roulette();
    void ApplicationQuit();
    void OpenConfirmExit();
    void CloseConfirmExit();
    void ChanginCharacter(bool right);
    void NextCharacter() { ChanginCharacter(true); }
    void PreviousCharacter() { ChanginCharacter(false); }
    void btnBuyCharacter_click();
    void btnBack_clicked();
    void ClosePopupPlayInStoryMode();
    void CloseNotice();
    void UpdateUICharacterSelected(bool unlocked);
    void onLevelSelected(int levelSelected, int area, float totalProgress);

private:
    void Trigger(std::string_view trigger);
    void ShowCharacterName();
    bool saved_ = false;
};

} // namespace game
