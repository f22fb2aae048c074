/*
 * Connects the menu's buttons, popups and character paging to the save, the roster and the scene
 * flow. Start copies the character cards once, and later updates look up name and price there by
 * the saved skin index. Paging and buying both end in UpdateUICharacterSelected, which sets the
 * controls for a locked or unlocked character. Story popups are driven by triggers sent to the
 * canvas animators, while the other popups are opened and closed directly.
 */
#include "game/menus/MainMenuUIController.h"

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "game/menus/BackKey.h"
#include "game/menus/MainMenuController.h"
#include "game/menus/MenuAnimator.h"
#include "game/menus/MenuGameType.h"
#include "game/menus/SceneManagerCodedByTheWorstProgrammerInTheWorld.h"
#include "game/menus/StoryLevelSelectorController.h"
#include "game/save/PrefKeys.h"
#include "game/save/SaveData.h"
#include "game/save/SessionData.h"
#include "game/services/ActivityHandler.h"
#include "game/services/IAdsImplementation.h"

namespace game {

using Flow = SceneManagerCodedByTheWorstProgrammerInTheWorld;

namespace {
void SetActive(engine::GameObject* go, bool on) {
    if (go)
        go->SetActive(on);
}
// A popup with a Panel can be active yet hidden, so the panel's own state decides; without one,
// being active in the hierarchy is enough.
bool Shown(engine::GameObject* go) {
    if (!go || !go->activeInHierarchy())
        return false;
    auto* panel = go->GetComponent<engine::ui::Panel>();
    return !panel || panel->visible();
}
void Close(engine::GameObject* go) {
    if (!go)
        return;
    if (auto* panel = go->GetComponent<engine::ui::Panel>())
        panel->Hide();
    else
        go->SetActive(false);
}
void Open(engine::GameObject* go) {
    if (!go)
        return;
    if (auto* panel = go->GetComponent<engine::ui::Panel>())
        panel->Show();
    else
        go->SetActive(true);
}
// Null unless the save exists and holds data, so callers need a single check before using Data().
SaveData* Store() {
    SaveData* s = SaveData::Instance();
    return s && s->HasData() ? s : nullptr;
}
} // namespace

void MainMenuUIController::Start() {
    engine::Engine& e = engine();
    // Undoes any pause or slow motion that a previous scene left in the time scale.
    e.time().timeScale = 1.0f;
    engine::PreferenceStore& prefs = e.prefs();
    MainMenuController* menu = MainMenuController::Get();
    if (PrefKeys::Get(prefs, PrefKeys::applicationFirstRun) == 1) {
        PrefKeys::Set(prefs, PrefKeys::applicationFirstRun, 1);
        if (menu)
            menu->playMusicAtTheMainMenu(SaveData::GetMusicLevel());
    } else {
        SaveData::SetMusicLevel(1.0f);
        SaveData::SetSoundLevel(1.0f);
        PrefKeys::Set(prefs, PrefKeys::applicationFirstRun, 1);
        prefs.Save();
        // Stays set for the life of this component, which keeps the back key from leaving the menu
        // on the first visit.
        firstRun = true;
        if (menu)
            menu->playMusicAtTheMainMenu(1.0f);
    }

    // Cards are stored by character index, the same index the saved skin uses. They must be in
    // place before UpdateUICharacterSelected below, which reads them.
    CharactersWorkArroundForStats.clear();
    if (ICharacterRoster* roster = ICharacterRoster::Instance())
        for (int i = 0; i < roster->TotalCharacters(); ++i)
            CharactersWorkArroundForStats.push_back(roster->GetStats(i));
    SetActive(characterArrows, CharactersWorkArroundForStats.size() > 1);
    ICharacterRoster* roster = ICharacterRoster::Instance();
    // Without a roster the character counts as unlocked, so the play button stays available.
    UpdateUICharacterSelected(roster ? roster->IsSelectedCharacterUnlocked() : true);

    SessionData* session = SessionData::Instance();
    // A missing session is treated as endless mode.
    if (!session || session->gameType == GameTypes::Endless)
        Trigger("PlayEndless");
    SetActive(btnBack, MenuGameType() == RemoteGameType::Both);
    if (LevelController)
        LevelController->onLevelSelected.Add<&MainMenuUIController::onLevelSelected>(this);

    // The buttons depend on whether their scene exists in this build, so a press cannot ask for an
    // absent one.
    SetActive(btnDailyGift, e.HasScene(DailyGiftScene));
    SetActive(btnRoulette, e.HasScene(RouletteScene));

    if (SaveData* store = SaveData::Instance(); store && !store->pendingNotice().empty()) {
        if (txtNotice)
            txtNotice->SetText(store->pendingNotice());
        Open(noticePopup);
        // Cleared once handed to the popup, so that returning to the menu does not show it again.
        store->ClearPendingNotice();
    }
}

void MainMenuUIController::Trigger(std::string_view trigger) {
    if (animatorCanvas)
        animatorCanvas->SetTrigger(trigger);
    // Both fields may point to the same animator; the comparison keeps it from receiving the
    // trigger twice.
    if (animatorCanvasWorld && animatorCanvasWorld != animatorCanvas)
        animatorCanvasWorld->SetTrigger(trigger);
}

void MainMenuUIController::UpdateUICharacterSelected(bool unlocked) {
    SetActive(btnPlay, unlocked);
    // The video offer also needs an ads implementation to be present.
    SetActive(btnTryWithVideo, !unlocked && IAdsImplementation::Instance() != nullptr);
    SetActive(btnBuyCharacter, !unlocked);
    SetActive(lockBadge, !unlocked);
    if (btnPlayLevel)
        btnPlayLevel->interactable = unlocked;
    // The card is stored only for a locked character, as its price is needed just then.
    // btnBuyCharacter_click later charges the price kept here.
    if (!unlocked) {
        SaveData* store = Store();
        const int skin = store ? store->Data().skin : 0;
        // The skin comes from the save and may lie outside the roster's list; in that case the
        // previous card is kept.
        if (skin >= 0 && skin < static_cast<int>(CharactersWorkArroundForStats.size()))
            currentCharacterStats = CharactersWorkArroundForStats[static_cast<size_t>(skin)];
        if (txtDiamondsToBuyCharacter)
            txtDiamondsToBuyCharacter->SetInt(currentCharacterStats.diamondsToUnlock);
    }
    ShowCharacterName();
}

void MainMenuUIController::ShowCharacterName() {
    if (!txtCharacterName)
        return;
    SaveData* store = Store();
    const int skin = store ? store->Data().skin : 0;
    if (skin >= 0 && skin < static_cast<int>(CharactersWorkArroundForStats.size()))
        txtCharacterName->SetText(CharactersWorkArroundForStats[static_cast<size_t>(skin)].cname);
}

void MainMenuUIController::ChanginCharacter(bool right) {
    // ChangeFeaturedPlayer turns the page and its result is taken as the unlocked state of the
    // character now featured.
    if (ICharacterRoster* roster = ICharacterRoster::Instance())
        UpdateUICharacterSelected(roster->ChangeFeaturedPlayer(right));
}

void MainMenuUIController::btnBuyCharacter_click() {
    SaveData* store = Store();
    ICharacterRoster* roster = ICharacterRoster::Instance();
    if (!store || !roster)
        return;
    nrbf::PlayerData& data = store->Data();
    // Uses the card last stored by UpdateUICharacterSelected, so that must have run for the
    // featured locked character first.
    const int price = currentCharacterStats.diamondsToUnlock;
    if (data.diamonds < price)
        return;
    const int skin = data.skin;
    // Checked before any diamonds are taken, so an unusable index costs nothing.
    if (skin < 0)
        return;
    data.diamonds -= price;
    // The saved list may be shorter than the roster. With 2 entries and skin 4 it grows to 5:
    // entries 2 and 3 are false, and entry 4 is set to true below.
    if (static_cast<int>(data.unlockedCharacters.size()) <= skin)
        data.unlockedCharacters.resize(static_cast<size_t>(skin) + 1, false);
    data.unlockedCharacters[static_cast<size_t>(skin)] = true;
    // Diamonds are bought with money: the purchase must not wait for the menu to close.
    store->Save();
    // Asks the roster again instead of assuming success, then swaps the buy controls for the play
    // button.
    UpdateUICharacterSelected(roster->IsSelectedCharacterUnlocked());
}

void MainMenuUIController::StartGame() {
    Flow::ChangeScene(SceneNames::GameScene);
}

// Stores the shop tab without changing scene: 0 for weapons, 1 for characters. ShopWeapons and
// ShopCharacter call these setters before they leave.
void MainMenuUIController::GoToWeapons() {
    if (SaveData* store = Store())
        store->Data().shopOption = 0;
}

void MainMenuUIController::GoToCharacters() {
    if (SaveData* store = Store())
        store->Data().shopOption = 1;
}

void MainMenuUIController::ShopWeapons() {
    GoToWeapons();
    // The shop is named as the next scene and the loading scene is opened in its place, so the
    // target must be set before the load.
    Flow::GoNextScene(static_cast<int>(SceneNames::Shop));
    engine().LoadScene(SceneName(SceneNames::Loading));
}

void MainMenuUIController::ShopCharacter() {
    GoToCharacters();
    Flow::GoNextScene(static_cast<int>(SceneNames::Shop));
    engine().LoadScene(SceneName(SceneNames::Loading));
}

void MainMenuUIController::Menu() {
    engine().LoadScene(SceneName(SceneNames::MainMenu));
}

void MainMenuUIController::TestingScene() {
    engine().LoadScene(SceneName(SceneNames::TestingScene));
}

void MainMenuUIController::Settings() {
    Flow::ChangeScene(SceneNames::Settings);
}

void MainMenuUIController::DailyGift() {
    engine().LoadScene(DailyGiftScene);
}

void MainMenuUIController::Roulette() {
    engine().LoadScene(RouletteScene);
}

void MainMenuUIController::ApplicationQuit() {
    // Quitting is passed on as a callback, so ActivityHandler decides when it happens. The lambda
    // holds the engine pointer, not this component.
    engine::Engine* e = &engine();
    ActivityHandler::ShowInstertitialOnExit([e] { e->Quit(); });
}

void MainMenuUIController::OpenConfirmExit() {
    Open(confirmExitPanel);
}

void MainMenuUIController::CloseConfirmExit() {
    Close(confirmExitPanel);
}

void MainMenuUIController::btnBack_clicked() {
    engine().LoadScene(SceneName(SceneNames::ModeSelection));
}

void MainMenuUIController::ClosePopupPlayInStoryMode() {
    // The level popup is closed by the animators' trigger, not by Close, matching the "PlayStory"
    // trigger that opened it.
    Trigger("CloseStory");
}

void MainMenuUIController::CloseNotice() {
    Close(noticePopup);
}

void MainMenuUIController::onLevelSelected(int levelSelected, int area, float totalProgress) {
    Trigger("PlayStory");
    // Levels count from 0 internally: level 0 is shown as "LEVEL 1", while the session keeps the
    // plain index.
    if (txtSelectedLevel)
        txtSelectedLevel->SetFormat("LEVEL %d", levelSelected + 1);
    if (SessionData* session = SessionData::Instance()) {
        session->ActualStoryLevel = levelSelected;
        session->ActualArea = area;
        session->ActualLevelTotalProgress = totalProgress;
    }
}

void MainMenuUIController::Update() {
    if (!BackKeyDown(engine().input()))
        return;
    // A popup in front takes the back key first.
    if (Shown(noticePopup)) {
        CloseNotice();
        return;
    }
    if (Shown(confirmExitPanel)) {
        CloseConfirmExit();
        return;
    }
    if (Shown(levelPopup)) {
        ClosePopupPlayInStoryMode();
        return;
    }
    // Time counts from the scene's load and lastTimePausePressed starts at 0, so with a delay of
    // 0.3 a press at 0.2 s is ignored. One at 1.0 s is accepted, and another at 1.2 s is ignored
    // again.
    const float now = static_cast<float>(engine().time().timeSinceLevelLoad);
    if (firstRun || now - lastTimePausePressed <= delayForBackButton)
        return;
    lastTimePausePressed = now;
    if (MenuGameType() == RemoteGameType::Both)
        btnBack_clicked();
}

void MainMenuUIController::OnDisable() {
    // OnDisable can run more than once; the flag limits this component to one save on the way out.
    if (saved_)
        return;
    saved_ = true;
    if (SaveData* store = Store())
        store->Save();
}

} // namespace game
