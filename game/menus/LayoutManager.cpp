/*
 * Backs the buttons of a debug panel with small independent actions. Those on game objects use
 * onOff as the shared switch state, while the gameplay ones fetch the GameController on each call
 * and do nothing without it.
 */
#include "game/menus/LayoutManager.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "game/run/GameController.h"
#include "game/shared/IWeapon.h"
#include "game/weapons/ArmsData.h"

namespace game {

namespace {
constexpr float GodValue = 2147483648.0f;
}

void LayoutManager::Start() {
    gameObject()->SetActive(false);
}

void LayoutManager::Activate(engine::GameObject* go) {
    if (go)
        go->SetActive(true);
}

void LayoutManager::Hide(engine::GameObject* go) {
    if (go)
        go->SetActive(false);
}

void LayoutManager::DesactivateAll(engine::GameObject* go) {
    // Reads onOff without flipping it; Desactivate is what changes it.
    if (go)
        go->SetActive(onOff);
}

void LayoutManager::Desactivate() {
    for (engine::GameObject* go : GoPanel)
        if (go)
            go->SetActive(onOff);
    // Has to follow the loop, which has just switched this object with the others; it ends hidden
    // whichever way onOff stands.
    if (GoPanel.size() > 2 && GoPanel[2])
        GoPanel[2]->SetActive(false);
    onOff = !onOff;
}

void LayoutManager::SetWeapon(std::string_view name) {
    WeaponTypes type{};
    // A name can parse and still lie at or beyond WeaponCount; such a type is refused too, before
    // it is used as an index for GetWeapon.
    if (!ArmsData::ParseWeaponType(name, type) || static_cast<int>(type) >= WeaponCount) {
        engine::Log::Error("LayoutManager: \"%.*s\" is not a weapon", static_cast<int>(name.size()),
                           name.data());
        return;
    }
    GameController* gc = GameController::Get();
    if (!gc || !gc->Player || !gc->weaponController)
        return;
    if (IWeapon* weapon = gc->weaponController->GetWeapon(static_cast<int>(type)))
        gc->Player->SetWeapon(weapon);
}

void LayoutManager::GothMode() {
    GameController* gc = GameController::Get();
    if (!gc || !gc->Player)
        return;
    // Having no weapon in hand does not stop the health change below.
    if (IWeapon* weapon = gc->Player->GetWeapon())
        weapon->SetAmmo(GodValue);
    gc->Player->SetHealth(GodValue);
}

void LayoutManager::AddCombo() {
    if (GameController* gc = GameController::Get())
        gc->incrementCombo(5);
}

void LayoutManager::ChangeCharacter() {
    if (GameController* gc = GameController::Get())
        gc->CharSwap();
}

} // namespace game
