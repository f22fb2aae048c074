/*
 * Draws a weapon card and carries out its purchases, working on a WeaponStats object it points to
 * and on the saved progress. buttonSetter draws the name, bars and upgrade offer, then setImg adds
 * the picture and, for a locked weapon, replaces the title and button texts with the unlock ones,
 * so it has to come second. OnBuy picks the purchase by the saved unlock flag, and each completed
 * purchase updates the save and redraws the card. FixedUpdate keeps the offer in step with the
 * brains.
 */
#include "game/menus/BuyUpgradeButton.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/MenuLoader.h"
#include "game/save/SaveData.h"
#include "game/shared/IAdsInShop.h"
#include "game/weapons/WeaponAnimations.h"
#include "game/weapons/WeaponStats.h"

namespace game {

namespace {
// Gives nullptr both when there is no save object and when it holds no data, so callers need a
// single test before Data().
SaveData* Store() {
    SaveData* s = SaveData::Instance();
    return s && s->HasData() ? s : nullptr;
}
void Fill(engine::ui::Image* bar, float v) {
    // Clamped to 0..1, so a stat above its maximum, such as a ratio of 1.2, shows as a full bar.
    if (bar)
        bar->fillAmount = v < 0 ? 0 : v > 1 ? 1 : v;
}
void Show(engine::GameObject* go, bool on) {
    if (go)
        go->SetActive(on);
}
struct Ratios {
    float attack, range, speed, ammo;
};
Ratios RatiosOf(const WeaponStats& s) {
    // A zero or negative divisor gives an empty bar instead of a division by zero.
    auto ratio = [](float a, float b) { return b > 0 ? a / b : 0.0f; };
    // Speed is turned round because a smaller rateOfFire is the better one: with a best value of
    // 0.2, a current 0.4 fills half the bar and 0.2 fills it.
    return {ratio(s.damage, s.damageMax), ratio(s.range, s.rangeMax),
            ratio(s.rateOfFireMax, s.rateOfFire), ratio(s.ammo, s.ammoMax)};
}
} // namespace

bool BuyUpgradeButton::Unlocked() const {
    SaveData* store = Store();
    if (!store || !theStatsOfThisWeapon)
        return false;
    const auto t = static_cast<size_t>(theStatsOfThisWeapon->type);
    const auto& flags = store->Data().unLockedWeapons;
    // Types past the end of the saved list count as locked.
    return t < flags.size() && flags[t];
}

void BuyUpgradeButton::buttonSetter() {
    WeaponStats* s = theStatsOfThisWeapon;
    if (!s)
        return;
    if (title)
        title->SetText(WeaponNames::GetName(s->type));
    // Brings the numbers in line with the current level before the bars below read them.
    s->lvlUP(s->level);
    // Once the top level is reached, CheckToShowUpgradeFree returns early for an unlocked weapon,
    // so the text set here is not overwritten by "Upgrade".
    CheckMaxLevelWeapon();
    if (Unlocked())
        SetToNormal();
    else
        SetToGrey();
    CalculateFilledSlider();
    CheckToShowUpgradeFree();
}

void BuyUpgradeButton::CheckMaxLevelWeapon() {
    if (!theStatsOfThisWeapon || theStatsOfThisWeapon->level < theStatsOfThisWeapon->maxlevel)
        return;
    if (BuyButton)
        BuyButton->gameObject()->SetActive(false);
    if (ButtonText)
        ButtonText->SetText("Max Level!");
}

void BuyUpgradeButton::SetToNormal() {
    for (engine::ui::Image* bar : {AttributeAttack, AttributeRange, AttributeSpeed, AttributeAmmo})
        if (bar)
            bar->color = SliderOriginalColor;
}

void BuyUpgradeButton::SetToGrey() {
    for (engine::ui::Image* bar : {AttributeAttack, AttributeRange, AttributeSpeed, AttributeAmmo})
        if (bar)
            bar->color = engine::Color::FromRGB(0x7d7896);
}

void BuyUpgradeButton::ResetSliders() {
    for (engine::ui::Image* bar :
         {AttributeAttack, AttributeRange, AttributeSpeed, AttributeAmmo, AttributeAttackNextLvl,
          AttributeRangeNextLvl, AttributeSpeedNextLvl, AttributeAmmoNextLvl})
        Fill(bar, 0);
}

void BuyUpgradeButton::CalculateFilledSlider() {
    // Clears the next-level bars too. They are filled again only for an unlocked weapon, so a
    // locked card shows no preview.
    ResetSliders();
    if (!theStatsOfThisWeapon)
        return;
    const Ratios r = RatiosOf(*theStatsOfThisWeapon);
    Fill(AttributeAttack, r.attack);
    Fill(AttributeRange, r.range);
    Fill(AttributeSpeed, r.speed);
    Fill(AttributeAmmo, r.ammo);
    if (Unlocked())
        CalculateFilledSliderAtTheNextLevel();
}

void BuyUpgradeButton::CalculateFilledSliderAtTheNextLevel() {
    const WeaponStats& s = *theStatsOfThisWeapon;
    // A free-standing copy of the numbers: lvlUP needs no object.
    WeaponStats next;
    // lvlUP changes the object it is called on, so the preview is worked out on this copy and the
    // real weapon keeps its level. Any further stat that lvlUP or RatiosOf reads has to be copied
    // here as well.
    next.maxlevel = s.maxlevel;
    next.level = s.level;
    next.damage = s.damage, next.damageBase = s.damageBase, next.damageMax = s.damageMax;
    next.range = s.range, next.rangeBase = s.rangeBase, next.rangeMax = s.rangeMax;
    next.rateOfFire = s.rateOfFire, next.rateOfFireBase = s.rateOfFireBase;
    next.rateOfFireMax = s.rateOfFireMax;
    next.ammo = s.ammo, next.ammoBase = s.ammoBase, next.ammoMax = s.ammoMax;
    next.lvlUP(s.level + 1);
    const Ratios r = RatiosOf(next);
    Fill(AttributeAttackNextLvl, r.attack);
    Fill(AttributeRangeNextLvl, r.range);
    Fill(AttributeSpeedNextLvl, r.speed);
    Fill(AttributeAmmoNextLvl, r.ammo);
}

void BuyUpgradeButton::CheckToShowUpgradeFree() {
    SaveData* store = Store();
    if (!store || !theStatsOfThisWeapon)
        return;
    // Leaves the price and button text alone, because on a locked card they hold the diamond price
    // and "Unlock NOW!" from setImg, and this runs at every physics step.
    if (!Unlocked()) {
        Show(txtWatchVideo, false);
        return;
    }
    if (theStatsOfThisWeapon->level >= theStatsOfThisWeapon->maxlevel)
        return;
    // The rewarded offer needs the advertising service; without it the price stays shown.
    const bool offer =
        store->Data().brains < theStatsOfThisWeapon->brainCost && IAdsInShop::Instance();
    // With 50 brains and a cost of 80, the offer replaces the price if the service exists. At 80
    // brains the price comes back on the next step.
    Show(brainImg, !offer);
    Show(txtWatchVideo, offer);
    if (offer) {
        if (ButtonText)
            ButtonText->SetText("");
        if (brainCost)
            brainCost->SetText("");
    } else {
        if (brainCost)
            brainCost->SetInt(theStatsOfThisWeapon->brainCost);
        if (ButtonText)
            ButtonText->SetText("Upgrade");
    }
}

void BuyUpgradeButton::FixedUpdate() {
    CheckToShowUpgradeFree();
}

void BuyUpgradeButton::setImg(const engine::Sprite& sprite) {
    // Kept so that purchaseWeapon can redraw the card without being given the picture again.
    sprite_ = sprite;
    if (img) {
        img->shape = engine::ui::ImageShape::Sprite;
        img->sprite = sprite;
        img->preserveAspect = true;
    }
    const bool unlocked = Unlocked();
    Show(LockGo, !unlocked);
    Show(diamondImg, !unlocked);
    Show(brainImg, unlocked);
    // The near-black tint leaves only the silhouette of a locked weapon visible.
    if (img)
        img->color = unlocked ? engine::Color::white() : engine::Color(0.08f, 0.06f, 0.12f, 1);
    // An unlocked card keeps the weapon name that buttonSetter wrote. The lines below are for
    // locked cards.
    if (unlocked) {
        CheckToShowUpgradeFree();
        return;
    }
    if (!theStatsOfThisWeapon)
        return;
    if (title)
        title->SetFormat("Unlock at LVL %d", theStatsOfThisWeapon->levelToUnlock);
    if (ButtonText)
        ButtonText->SetText("Unlock NOW!");
    if (brainCost)
        brainCost->SetInt(theStatsOfThisWeapon->DiamondsToUnlock);
}

void BuyUpgradeButton::OnBuy() {
    if (Unlocked())
        purchaseUpgrade();
    else
        purchaseWeapon();
}

// Expects a locked weapon, which OnBuy ensures: the unlock flag is not tested here before the
// diamonds are taken.
void BuyUpgradeButton::purchaseWeapon() {
    SaveData* store = Store();
    WeaponStats* s = theStatsOfThisWeapon;
    if (!store || !s)
        return;
    nrbf::PlayerData& d = store->Data();
    if (d.diamonds < s->DiamondsToUnlock)
        return;
    d.diamonds -= s->DiamondsToUnlock;
    const auto t = static_cast<size_t>(s->type);
    // Growing the list marks the types in between as locked.
    if (d.unLockedWeapons.size() <= t)
        d.unLockedWeapons.resize(t + 1, false);
    d.unLockedWeapons[t] = true;
    store->Save();
    if (MenuLoader* shop = MenuLoader::Get())
        shop->PurchaseSound();
    // Runs after the flag is set, so both calls see an unlocked weapon: the first puts the name
    // back over "Unlock at LVL", the second removes the lock and dark tint.
    buttonSetter();
    setImg(sprite_);
}

void BuyUpgradeButton::purchaseUpgrade() {
    SaveData* store = Store();
    WeaponStats* s = theStatsOfThisWeapon;
    // The top level is refused before any brains are taken.
    if (!store || !s || s->level >= s->maxlevel)
        return;
    nrbf::PlayerData& d = store->Data();
    if (d.brains < s->brainCost) {
        if (IAdsInShop* ads = IAdsInShop::Instance()) {
            ads->UpgradeFreeCallback = [this] { purchaseUpgrade(); };
            ads->ShowShopUpgradeWeapongFreeVideoReward();
        }
    } else {
        d.brains -= s->brainCost;
        if (MenuLoader* shop = MenuLoader::Get())
            shop->PurchaseSound();
        // The level is raised first, so the stats, the saved entry and the redrawn bars all use
        // the new one: an upgrade from 2 stores 3.
        s->level += 1;
        s->lvlUP(s->level);
        const auto t = static_cast<size_t>(s->type);
        if (d.levelWeapons.size() <= t)
            d.levelWeapons.resize(t + 1, 0);
        d.levelWeapons[t] = s->level;
        CalculateFilledSlider();
        CheckMaxLevelWeapon();
        store->Save();
    }
    buttonSetter();
}

} // namespace game
