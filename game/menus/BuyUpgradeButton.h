#pragma once
// A weapon card of the shop: name, picture, the four attribute bars (attack, range, speed,
// ammunition) with the next level's gain behind them, and the buy button: an upgrade for
// brains when unlocked (or the rewarded offer when brains are short), an unlock for diamonds
// when locked, nothing at the top level. Every purchase is saved at once.
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"

namespace engine::ui {
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace game {

class WeaponStats;

class BuyUpgradeButton : public engine::Component {
public:
    WeaponStats* theStatsOfThisWeapon = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::Text* brainCost = nullptr;
    engine::ui::Text* ButtonText = nullptr;
    engine::ui::Image* img = nullptr;
    engine::GameObject* brainImg = nullptr;
    engine::GameObject* diamondImg = nullptr;
    engine::GameObject* LockGo = nullptr;
    engine::ui::Button* BuyButton = nullptr;
    engine::ui::Image* AttributeAttack = nullptr;
    engine::ui::Image* AttributeRange = nullptr;
    engine::ui::Image* AttributeSpeed = nullptr;
    engine::ui::Image* AttributeAmmo = nullptr;
    engine::ui::Image* AttributeAttackNextLvl = nullptr;
    engine::ui::Image* AttributeRangeNextLvl = nullptr;
    engine::ui::Image* AttributeSpeedNextLvl = nullptr;
    engine::ui::Image* AttributeAmmoNextLvl = nullptr;
    engine::Color SliderOriginalColor = engine::Color::FromRGB(0x9be22d);
    engine::GameObject* txtWatchVideo = nullptr;

    WeaponStats* TheStatsOfThisWeapon() const { return theStatsOfThisWeapon; }
    void SetTheStatsOfThisWeapon(WeaponStats* s) { theStatsOfThisWeapon = s; }

    void buttonSetter();
    void setImg(const engine::Sprite& sprite);
    void purchaseWeapon();
    void purchaseUpgrade();
    void CheckMaxLevelWeapon();
    void CheckToShowUpgradeFree();
    void CalculateFilledSlider();
    void CalculateFilledSliderAtTheNextLevel();
    void ResetSliders();
    void SetToGrey();
    void SetToNormal();
    // The offer follows the brains while the shop is open.
    void FixedUpdate() override;
    // The buy button: the upgrade when unlocked, else the unlock.
    void OnBuy();

private:
    bool Unlocked() const;
    engine::Sprite sprite_;
};

} // namespace game
