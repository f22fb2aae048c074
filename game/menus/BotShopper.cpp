/*
 * Plays the menus automatically by pressing the same buttons a player would. In the shop it buys
 * one upgrade at a time, checks in the save data that the purchase happened, and leaves when
 * nothing suitable remains or a press had no effect. In the main menu it presses play once. The
 * flags leftShop and startedRun are never reset here, so each part ends for good, and the counters
 * gathered on the way feed the summary.
 */
#include "game/menus/BotShopper.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "game/menus/BuyUpgradeButton.h"
#include "game/menus/MainMenuUIController.h"
#include "game/menus/MenuLoader.h"
#include "game/save/SaveData.h"
#include "game/shared/Enums.h"
#include "game/weapons/ArmsData.h"
#include "game/weapons/WeaponStats.h"

#include <tuple>

namespace game {

namespace {

// Treats a save object that has no data yet like a missing one, so callers need a single null
// check before using Data().
SaveData* Store() {
    SaveData* s = SaveData::Instance();
    return s && s->HasData() ? s : nullptr;
}

bool Unlocked(const nrbf::PlayerData& d, WeaponTypes type) {
    const auto t = static_cast<size_t>(type);
    return t < d.unLockedWeapons.size() && d.unLockedWeapons[t];
}

// Types outside the recorded list, negative ones included, read as level 0.
int RecordLevel(const nrbf::PlayerData& d, int type) {
    const auto t = static_cast<size_t>(type);
    return type >= 0 && t < d.levelWeapons.size() ? d.levelWeapons[t] : 0;
}

// The button a player can press now: on screen and not blocked.
engine::ui::Button* Pressable(engine::GameObject* go) {
    if (!go || !go->activeInHierarchy())
        return nullptr;
    auto* b = go->GetComponent<engine::ui::Button>();
    return b && b->IsInteractable() ? b : nullptr;
}

bool Shown(const engine::GameObject* go) {
    return go && go->activeInHierarchy();
}

} // namespace

// The object survives scene changes, which lets one instance carry its progress and counters from
// the shop to the main menu.
BotShopper* BotShopper::Ensure(engine::Engine& e) {
    if (instance_)
        return instance_;
    engine::GameObject* go = e.CreateObject("BotShopper");
    go->DontDestroyOnLoad();
    instance_ = go->AddComponent<BotShopper>();
    return instance_;
}

void BotShopper::OnDestroy() {
    if (instance_ == this)
        instance_ = nullptr;
}

void BotShopper::Update() {
    const std::string& scene = engine().activeScene();
    if (scene == SceneName(SceneNames::Shop))
        InShop();
    else if (scene == SceneName(SceneNames::MainMenu))
        InMainMenu();
}

// Scans the active objects for upgrade cards and returns the best one that is unlocked, below its
// maximum level, affordable and pressable, or null when none is. A cost equal to the brains in
// hand is still affordable.
BuyUpgradeButton* BotShopper::Choose() const {
    SaveData* store = Store();
    if (!store)
        return nullptr;
    const nrbf::PlayerData& d = store->Data();
    BuyUpgradeButton* best = nullptr;
    std::tuple<int, int, bool> bestKey{};
    for (engine::GameObject* go : engine().objects()) {
        if (!go || go->destroyed() || !go->activeInHierarchy())
            continue;
        auto* card = go->GetComponent<BuyUpgradeButton>();
        const WeaponStats* s = card ? card->TheStatsOfThisWeapon() : nullptr;
        if (!s || !Unlocked(d, s->type) || s->level >= s->maxlevel || s->brainCost > d.brains ||
            !Pressable(card->BuyButton ? card->BuyButton->gameObject() : nullptr))
            continue;
        // Compared left to right: lowest level, then lowest cost, then the pistol, because false
        // sorts before true. A level 0 weapon costing 500 beats a level 1 weapon costing 200; at
        // equal level and cost the pistol wins. On a full tie the card found first stays.
        const std::tuple<int, int, bool> key{s->level, s->brainCost,
                                             s->type != WeaponTypes::Pistol};
        if (!best || key < bestKey) {
            best = card;
            bestKey = key;
        }
    }
    return best;
}

// Runs every frame in the shop but acts only when the wait has run out. Each action first settles
// the previous press, then makes the next one or leaves.
void BotShopper::InShop() {
    MenuLoader* shop = MenuLoader::Get();
    SaveData* store = Store();
    if (leftShop || !shop || !store)
        return;
    // Like a player, it waits for the cards and for the loading overlay to go.
    if (Shown(shop->loadingPanel) || !Shown(shop->WeaponSlider))
        return;
    // The wait counts only frames in which the shop is ready. With framesPerPress at 30, the 30
    // frames after an action count down and the 31st acts again.
    if (wait_ > 0) {
        --wait_;
        return;
    }
    wait_ = framesPerPress;
    nrbf::PlayerData& d = store->Data();
    // Negative means not recorded yet. It is taken before the first press, so the amount spent can
    // later be worked out by subtraction.
    if (brainsBefore < 0)
        brainsBefore = d.brains;
    if (pressedType_ >= 0) {
        // The last press: bought, or the visit ends (a card that takes no upgrade must not be
        // pressed for ever).
        const bool boughtOne = RecordLevel(d, pressedType_) > pressedLevel_;
        const int type = pressedType_;
        pressedType_ = -1;
        if (!boughtOne) {
            leftShop = true;
        } else {
            ++upgrades;
            ++bought[static_cast<size_t>(type)];
        }
    }
    // A failed press has just set leftShop, which skips the choice and falls through to the exit
    // below.
    BuyUpgradeButton* card = leftShop ? nullptr : Choose();
    if (card) {
        // Type and level are noted before the press, because the next action recognises a purchase
        // by the recorded level having risen above this one.
        pressedType_ = static_cast<int>(card->TheStatsOfThisWeapon()->type);
        pressedLevel_ = RecordLevel(d, pressedType_);
        card->BuyButton->OnSubmit();
        return;
    }
    // Set before navigating, so that further frames in the shop scene do not press back again. The
    // spending is the difference in brains: 500 before and 140 now gives 360.
    leftShop = true;
    brainsSpent = brainsBefore - d.brains;
    if (engine::ui::Button* back = Pressable(engine().Find("btnBack")))
        back->OnSubmit();
    else
        shop->BackToMenu();
}

// Until the play button exists and can be pressed, this returns without effect and tries again on
// the next frame.
void BotShopper::InMainMenu() {
    if (startedRun)
        return;
    auto* menu = engine().FindObjectOfType<MainMenuUIController>();
    if (!menu)
        return;
    if (engine::ui::Button* play = Pressable(menu->btnPlay)) {
        // Set before the press so the button is submitted once, even if the menu stays active for
        // more frames.
        startedRun = true;
        play->OnSubmit();
    }
}

// Writes the results under the "shop" key, replacing what was there. A visit that never got going
// reports 0 brains before. Purchases list only weapons bought at least once, while levels cover
// every weapon slot but stay empty without save data.
void BotShopper::AddToSummary(nlohmann::json& s) const {
    nlohmann::json shop;
    shop["brains_before"] = brainsBefore < 0 ? 0 : brainsBefore;
    shop["brains_spent"] = brainsSpent;
    shop["upgrades"] = upgrades;
    nlohmann::json byWeapon = nlohmann::json::object();
    nlohmann::json levels = nlohmann::json::object();
    const SaveData* store = Store();
    for (size_t t = 0; t < bought.size(); ++t) {
        const auto type = static_cast<WeaponTypes>(t);
        const std::string name(ArmsData::WeaponTypeName(type));
        if (bought[t])
            byWeapon[name] = bought[t];
        if (store)
            levels[name] = RecordLevel(store->Data(), static_cast<int>(t));
    }
    shop["bought"] = byWeapon;
    shop["levels"] = levels;
    shop["left_shop"] = leftShop;
    shop["started_run"] = startedRun;
    s["shop"] = shop;
}

} // namespace game
