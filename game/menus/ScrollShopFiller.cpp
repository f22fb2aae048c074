/*
 * Builds shop cards from one template. load chooses between weapons and characters, and both paths
 * walk their source by index, ask MakeCard for a named and scaled card, then fill the buy
 * component found on it. Each buy component gets its stats before its buttonSetter runs. A missing
 * weapon controller, roster or template leaves the list without new cards.
 */
#include "game/menus/ScrollShopFiller.h"

#include "engine/Engine.h"
#include "game/menus/BuyCharacter.h"
#include "game/menus/BuyUpgradeButton.h"
#include "game/pickups/PickupArt.h"
#include "game/shared/ICharacterRoster.h"
#include "game/weapons/ArmsData.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponStats.h"

namespace game {

void ScrollShopFiller::initSkins() {
    // The position is the character's index in the roster, so the order matters. Only the first 7
    // of the 12 slots of skinz are written.
    static constexpr const char* names[7] = {"personaje inicial", "zombie",      "momia",
                                             "Drácula",           "Hombre lobo", "Esqueleto",
                                             "frankenstein"};
    for (size_t i = 0; i < 7; ++i)
        skinz[i] = names[i];
}

// Expects an empty list: cards are only ever added, so a second call appends another set.
void ScrollShopFiller::load() {
    initSkins();
    if (characters)
        loadCharacterButtons();
    else
        chargeButtons();
}

engine::GameObject* ScrollShopFiller::MakeCard(const std::string& name) {
    // The template is checked by name first, so an unset or unknown one yields null, which both
    // callers treat as a card to skip.
    if (button.empty() || !engine().HasTemplate(button))
        return nullptr;
    engine::GameObject* card = engine().Instantiate(button, {}, list ? list : transform());
    if (!card)
        return nullptr;
    card->SetName(name);
    card->transform()->SetLocalScale(sizeOfButton);
    return card;
}

void ScrollShopFiller::chargeButtons() {
    WeaponController* weapons = WeaponController::Get();
    if (!weapons)
        return;
    for (size_t i = 0; i < weapons->weaponsByLevel.size(); ++i) {
        engine::GameObject* go = weapons->GetWeaponByLevel(static_cast<int>(i));
        auto* stats = go ? go->GetComponent<WeaponStats>() : nullptr;
        // A skipped slot doesn't end the loop, so the weapons after it still get their cards in
        // shop order.
        if (!stats || stats->type == WeaponTypes::Water)
            continue;
        engine::GameObject* card = MakeCard(std::string(ArmsData::WeaponTypeName(stats->type)));
        auto* buy = card ? card->GetComponent<BuyUpgradeButton>() : nullptr;
        if (!buy)
            continue;
        buy->SetTheStatsOfThisWeapon(stats);
        buy->buttonSetter();
        buy->setImg(engine::Sprite::FromMesh(WeaponCaseMesh(static_cast<int>(stats->type))));
    }
}

void ScrollShopFiller::loadCharacterButtons() {
    ICharacterRoster* roster = ICharacterRoster::Instance();
    if (!roster)
        return;
    for (int c = 0; c < roster->TotalCharacters(); ++c) {
        const CharacterCard stats = roster->GetStats(c);
        engine::GameObject* card = MakeCard(stats.cname);
        auto* buy = card ? card->GetComponent<BuyCharacter>() : nullptr;
        if (!buy)
            continue;
        buy->SetTheStatsOfThisCharacter(stats);
        buy->cStats = stats;
        // Guards the array's end: character 12 and later keep whatever skin the card already has.
        if (c < static_cast<int>(skinz.size()))
            buy->skin = skinz[static_cast<size_t>(c)];
        buy->buttonSetter();
        buy->unlocked();
    }
}

} // namespace game
