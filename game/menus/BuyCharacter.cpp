/*
 * Fills a character card from its own copy of the stats and sells the character. buttonSetter
 * draws the whole card and builds the pip rows, while Buy changes only the saved progress and then
 * calls unlocked to bring the lock, button and tint in line with it. The save's unlockedCharacters
 * list, indexed by character type, is what a purchase is checked against.
 */
#include "game/menus/BuyCharacter.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/CreateCuberino.h"
#include "game/menus/MenuLoader.h"
#include "game/pickups/PickupArt.h"
#include "game/save/SaveData.h"

namespace game {

void BuyCharacter::Tint(bool white) {
    // A locked face is 70 percent of the way from its own colour to the grey, so a hint of the
    // original stays.
    if (face)
        face->color = white
                          ? faceColor
                          : engine::Color::Lerp(faceColor, engine::Color::FromRGB(0x5a5866), 0.7f);
}

void BuyCharacter::buttonSetter() {
    if (title)
        title->SetText(theStatsOfThisCharacter.cname);
    if (portrait) {
        portrait->shape = engine::ui::ImageShape::Sprite;
        portrait->sprite =
            engine::Sprite::FromMesh(CharacterCaseMesh(theStatsOfThisCharacter.type));
        portrait->preserveAspect = true;
    }
    if (price)
        price->SetInt(theStatsOfThisCharacter.diamondsToUnlock);
    if (purchaseButton)
        purchaseButton->SetActive(!theStatsOfThisCharacter.unlocked);
    unlocked();
    turnOnTheCubes();
    if (LockGo)
        LockGo->SetActive(!theStatsOfThisCharacter.unlocked);
    Tint(theStatsOfThisCharacter.unlocked);
}

// Works in one direction: a set flag in the save removes the lock and button, while a clear one
// leaves the card as it is.
void BuyCharacter::unlocked() {
    SaveData* store = SaveData::Instance();
    if (!store || !store->HasData())
        return;
    const auto& flags = store->Data().unlockedCharacters;
    const auto t = static_cast<size_t>(theStatsOfThisCharacter.type);
    // The list may be shorter than the type's number, and a type beyond its end counts as locked.
    if (t >= flags.size() || !flags[t])
        return;
    if (purchaseButton)
        purchaseButton->SetActive(false);
    if (LockGo)
        LockGo->SetActive(false);
    Tint(true);
}

void BuyCharacter::turnOnTheCubes() {
    for (CreateCuberino* row : {CubesPanelAttack, CubesPanelSpeed, CubesPanelResistance}) {
        if (!row)
            continue;
        // The order matters: pips must exist before they are collected, and only collected pips
        // can be filled.
        row->CreateCuberinoPrefab(maxOfCharacterCubes);
        row->CollectCuberinos();
    }
    CalculateFilledCubes();
}

void BuyCharacter::CalculateFilledCubes() {
    if (CubesPanelAttack)
        CubesPanelAttack->TurnOnTheCuberosCharacter(theStatsOfThisCharacter.attack);
    if (CubesPanelSpeed)
        CubesPanelSpeed->TurnOnTheCuberosCharacter(theStatsOfThisCharacter.speed);
    if (CubesPanelResistance)
        CubesPanelResistance->TurnOnTheCuberosCharacter(theStatsOfThisCharacter.resistance);
}

} // namespace game

namespace game {

void BuyCharacter::Buy() {
    SaveData* store = SaveData::Instance();
    if (!store || !store->HasData())
        return;
    nrbf::PlayerData& d = store->Data();
    // This local hides the card's price text of the same name. A balance equal to the price is
    // enough: 100 diamonds buy a 100 diamond character and leave 0.
    const int price = theStatsOfThisCharacter.diamondsToUnlock;
    if (d.diamonds < price)
        return;
    const auto t = static_cast<size_t>(theStatsOfThisCharacter.type);
    // Grown before the flag is read: with 3 entries and type 5 the list becomes 6 long, the new
    // ones locked.
    if (d.unlockedCharacters.size() <= t)
        d.unlockedCharacters.resize(t + 1, false);
    // A second press on an owned character ends here, before any diamonds are taken.
    if (d.unlockedCharacters[t])
        return;
    d.diamonds -= price;
    d.unlockedCharacters[t] = true;
    store->Save();
    if (MenuLoader* shop = MenuLoader::Get())
        shop->PurchaseSound();
    unlocked();
}

} // namespace game
