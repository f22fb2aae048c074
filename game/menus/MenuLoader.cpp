/*
 * Runs the shop screen by switching objects on and off. Start prepares the weapons, fills both
 * lists, sets the volumes and then opens one tab. Both tab methods go through ShowTab, which swaps
 * the lists under a timed overlay. The popup methods and the back key work on the same panel
 * pointers, which may be null because SetActive and Shown accept a missing object.
 */
#include "game/menus/MenuLoader.h"

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/menus/BackKey.h"
#include "game/menus/MenuClip.h"
#include "game/menus/ScrollShopFiller.h"
#include "game/save/SaveData.h"
#include "game/weapons/WeaponController.h"

namespace game {

namespace {
void SetActive(engine::GameObject* go, bool on) {
    if (go)
        go->SetActive(on);
}
// A panel counts as shown only when its parents are active as well.
bool Shown(engine::GameObject* go) {
    return go && go->activeInHierarchy();
}
} // namespace

void MenuLoader::Awake() {
    instance = this;
}

void MenuLoader::OnDestroy() {
    if (SaveData* store = SaveData::Instance(); store && store->HasData())
        store->Save();
    // A newer loader may already have taken the pointer over, and it must stay registered.
    if (instance == this)
        instance = nullptr;
}

void MenuLoader::Start() {
    SetActive(defaultPopup, false);
    engine().targetFrameRate = 60;
    // Sets normal speed whatever scale the previous scene left behind.
    engine().time().timeScale = 1.0f;
    // LoadPlayerData hands the weapon controller its save record before initialize builds the
    // weapons, and the lists are filled only after both.
    LoadPlayerData();
    if (loadingFont)
        loadingFont->SetText("Reiniciar");
    initialize();
    SetActive(PanelOfScrolls, true);
    for (engine::GameObject* slider : {CharacterSlider, WeaponSlider}) {
        if (!slider)
            continue;
        // Each list is on only while it fills. Both must be off again before loadSelectedPanel
        // runs, because ShowTab returns early for a list that is already shown.
        slider->SetActive(true);
        if (auto* filler = slider->GetComponentInChildren<ScrollShopFiller>(true))
            filler->load();
        slider->SetActive(false);
    }
    sfxVolume = SaveData::GetSoundLevel();
    musicVolume = SaveData::GetMusicLevel();
    for (engine::AudioSource* s : {purchaseSound, buttonsSound, unlockedCharacterSound})
        if (s)
            s->SetVolume(sfxVolume);
    // Volume and loop are set before the play request, so they also hold when the clip arrives
    // later.
    if (music) {
        music->SetVolume(musicVolume);
        music->SetLoop(true);
        MenuClip::PlayWhenReady(music);
    }
    loadSelectedPanel();
}

// A record that is already set is kept; only a null one is filled from the save.
void MenuLoader::LoadPlayerData() {
    WeaponController* w = WeaponController::Get();
    if (!w)
        return;
    // No run controller here to lend its record.
    if (!w->saveData)
        w->saveData = SaveData::Instance();
    w->UpdateWeapons();
}

void MenuLoader::initialize() {
    SetActive(GoWeaponController, true);
    if (WeaponController* w = WeaponController::Get()) {
        w->Initialize();
        // The weapons exist only now: mark the ones the player's level has reached.
        w->UpdateWeapons();
    }
}

void MenuLoader::loadSelectedPanel() {
    SaveData* store = SaveData::Instance();
    // Only 1 opens the characters; any other value, or missing data, opens the weapons.
    const int option = store && store->HasData() ? store->Data().shopOption : 0;
    if (option == 1)
        ShowCharacterPanel();
    else
        ShowWeaponPanel();
}

// Hides the button of the tab being opened and shows the other one, so only the switch still
// possible is offered: ShowWeaponPanel hides WeaponButton and shows CharacterButton.
void MenuLoader::ShowTab(engine::GameObject* shown, engine::GameObject* hidden,
                         engine::GameObject* tabOn, engine::GameObject* tabOff, const char* text) {
    if (Shown(shown))
        return;
    SetActive(loadingPanel, true);
    if (loadingFont)
        loadingFont->SetText(text);
    // The lists are swapped right away below; the overlay just stays on top for LoadingSeconds.
    Invoke("disactivateLoadgingPanel", LoadingSeconds, [this] { disactivateLoadgingPanel(); });
    SetActive(tabOn, false);
    SetActive(tabOff, true);
    SetActive(hidden, false);
    SetActive(shown, true);
    if (shown)
        if (auto* scroll = shown->GetComponentInChildren<engine::ui::ScrollView>())
            scroll->SetNormalizedPosition(0);
}

void MenuLoader::ShowWeaponPanel() {
    ShowTab(WeaponSlider, CharacterSlider, WeaponButton, CharacterButton, "Loading Weapons");
}

void MenuLoader::ShowCharacterPanel() {
    ShowTab(CharacterSlider, WeaponSlider, CharacterButton, WeaponButton, "Loading Characters");
}

void MenuLoader::disactivateLoadgingPanel() {
    SetActive(loadingPanel, false);
}

// Counts each request, even when the source or its clip is missing and nothing plays.
void MenuLoader::PurchaseSound() {
    ++purchaseSounds;
    if (purchaseSound && purchaseSound->clip())
        purchaseSound->PlayOneShot(purchaseSound->clip(), 1.0f);
}

// The first call sets panelOnOff to true, which locks scrolling in both lists and shows the dark
// panel; the next call undoes both.
void MenuLoader::turnOnOffSliders() {
    panelOnOff = !panelOnOff;
    for (engine::GameObject* slider : {WeaponSlider, CharacterSlider})
        if (slider)
            if (auto* scroll = slider->GetComponentInChildren<engine::ui::ScrollView>(true))
                scroll->interactable = !panelOnOff;
    SetActive(darkPanel, panelOnOff);
}

void MenuLoader::OpenPop(engine::GameObject* pop) {
    SetActive(pop, true);
}

void MenuLoader::ClosePop(engine::GameObject* pop) {
    SetActive(pop, false);
}

// Objects found by name are kept in the fields, so CloseDefaultPop and the back key later act on
// the same ones.
void MenuLoader::OpenDefaultPop() {
    if (!defaultPopup)
        defaultPopup = engine().Find("DefaultPopUp");
    if (!darkPanel)
        darkPanel = engine().Find("BlockPanel1");
    SetActive(defaultPopup, true);
    SetActive(darkPanel, true);
}

void MenuLoader::CloseDefaultPop() {
    SetActive(defaultPopup, false);
    SetActive(darkPanel, false);
}

void MenuLoader::ActivateBlockPanel() {
    SetActive(BlockPanel, true);
}

void MenuLoader::DisableThings() {
    SetActive(BlockPanel, false);
    SetActive(darkPanel, false);
}

void MenuLoader::BackToMenu() {
    engine().LoadScene(SceneName(SceneNames::MainMenu));
}

void MenuLoader::Update() {
    if (!BackKeyDown(engine().input()))
        return;
    const float now = static_cast<float>(engine().time().timeSinceLevelLoad);
    // With the delay of 0.2, a press accepted at 1.0 seconds makes one at 1.1 ignored and one at
    // 1.3 accepted. The last time starts at 0, so presses in the first 0.2 seconds of the scene
    // are ignored too.
    if (now - lastTimePausePressed <= delayForBackButton)
        return;
    lastTimePausePressed = now;
    // The error popup takes the default popup down with it, so one press clears both and the next
    // one leaves.
    if (Shown(ErrorPopUP)) {
        SetActive(ErrorPopUP, false);
        SetActive(darkPanel, false);
        SetActive(defaultPopup, false);
    } else if (Shown(defaultPopup)) {
        SetActive(defaultPopup, false);
        SetActive(darkPanel, false);
    } else {
        BackToMenu();
    }
}

} // namespace game
