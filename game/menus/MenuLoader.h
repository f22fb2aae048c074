#pragma once
// The shop's scene controller: builds both card lists once at the first frame, opens the tab
// the main menu chose (PlayerData.shopOption), shows a short loading overlay when the tab
// changes, plays the purchase sound, and handles the back key (the error popup first, then the
// default popup, else back to the main menu). Leaving saves the progress.
#include "engine/Object.h"

namespace engine {
class AudioSource;
}
namespace engine::ui {
class ScrollView;
class Text;
} // namespace engine::ui

namespace game {

class MenuLoader : public engine::Component {
public:
    static inline MenuLoader* instance = nullptr;
    static MenuLoader* Get() { return instance; }
    MenuLoader() { instance = this; }
    ~MenuLoader() override {
        if (instance == this)
            instance = nullptr;
    }

    static constexpr float LoadingSeconds = 1.0f;

    engine::GameObject* WeaponSlider = nullptr;
    engine::GameObject* CharacterSlider = nullptr;
    engine::GameObject* WeaponButton = nullptr;
    engine::GameObject* CharacterButton = nullptr;
    engine::GameObject* PanelOfScrolls = nullptr;
    engine::GameObject* GoWeaponController = nullptr;
    engine::GameObject* loadingPanel = nullptr;
    engine::ui::Text* loadingFont = nullptr;
    engine::GameObject* darkPanel = nullptr;
    engine::GameObject* BlockPanel = nullptr;
    engine::GameObject* ErrorPopUP = nullptr;
    engine::GameObject* defaultPopup = nullptr;
    engine::AudioSource* purchaseSound = nullptr;
    engine::AudioSource* buttonsSound = nullptr;
    engine::AudioSource* unlockedCharacterSound = nullptr;
    engine::AudioSource* music = nullptr;
    float sfxVolume = 0;
    float musicVolume = 0;
    bool panelOnOff = false;
    float delayForBackButton = 0.2f;
    float lastTimePausePressed = 0;
    // How many times the purchase sound was asked for (what a player hears).
    int purchaseSounds = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ShowWeaponPanel();
    void ShowCharacterPanel();
    void loadSelectedPanel();
    void disactivateLoadgingPanel();
    void PurchaseSound();
    void turnOnOffSliders();
    void OpenPop(engine::GameObject* pop);
    void ClosePop(engine::GameObject* pop);
    void OpenDefaultPop();
    void CloseDefaultPop();
    void ActivateBlockPanel();
    void DisableThings();
    void initialize();
    void LoadPlayerData();
    // The back button: to the main menu.
    void BackToMenu();

private:
    void ShowTab(engine::GameObject* shown, engine::GameObject* hidden, engine::GameObject* tabOn,
                 engine::GameObject* tabOff, const char* text);
};

} // namespace game
