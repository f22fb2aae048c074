/*
 * Loads the practice scene as the program registers it and checks two ways of choosing a weapon
 * there: the timed demo and the keyboard. Both tests step the engine through the harness and watch
 * the player reached through the run controller. Autoplay is global launch state, so the demo test
 * sets it before the scene loads and clears it afterwards for the tests that follow.
 */
#include "scenes/PracticeRange.h"
#include "game/player/PlayerBehaviour.h"
#include "game/run/GameController.h"
#include "game/weapons/Weapon.h"
#include "scenes/Launch.h"
#include "scenes/Scenes.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <array>

using namespace game;

TEST(PracticeRange, TheDemoWalksThroughEveryWeaponAndFiresEachOne) {
    scenes::Launch().autoplay = true;
    gmtest::Harness h;
    scenes::InstallModules(h.engine());
    scenes::RegisterAll(h.engine());
    ASSERT_TRUE(h->LoadSceneNow("PracticeRange"));
    h.Frame();
    auto* player = dynamic_cast<PlayerBehaviour*>(GameController::Get()->Player);
    ASSERT_NE(player, nullptr);
    std::array<int, WeaponCount> shots{};
    player->OnAmmoChanged().Add([&](Sender, const CounterChangeEventArgs&) {
        // An ammo change counts as a shot for the weapon in hand at that moment.
        if (Weapon* w = player->GetEquippedWeapon())
            ++shots[static_cast<size_t>(w->WeaponType())];
    });
    h.Seconds(3.0 * WeaponCount + 0.5);
    scenes::Launch().autoplay = false;
    for (int i = 0; i < WeaponCount; ++i)
        EXPECT_GE(shots[static_cast<size_t>(i)], 2) << "weapon " << i;
    // Weapons take turns of 3 s, so 15.2 s lies 0.2 s into the turn of index 5.
    EXPECT_EQ(scenes::PracticeDemoAt(3.0 * 5 + 0.2).weapon, 5);
    EXPECT_FALSE(player->dead);
}

TEST(PracticeRange, WeaponKeysChooseTheWeapon) {
    gmtest::Harness h;
    scenes::InstallModules(h.engine());
    scenes::RegisterAll(h.engine());
    ASSERT_TRUE(h->LoadSceneNow("PracticeRange"));
    h.Frame();
    auto* player = dynamic_cast<PlayerBehaviour*>(GameController::Get()->Player);
    const std::array<std::pair<engine::Key, WeaponTypes>, 3> keys = {
        {{engine::Key::Num1, WeaponTypes::Shotgun},
         {engine::Key::Minus, WeaponTypes::Grenade},
         {engine::Key::Equals, WeaponTypes::SpecialWeapon}}};
    for (auto [key, type] : keys) {
        // Down for one frame and up for the next, so each key arrives as a fresh press.
        h->input().SetKey(key, true);
        h.Frame();
        h->input().SetKey(key, false);
        h.Frame();
        EXPECT_EQ(player->GetEquippedWeapon()->WeaponType(), type);
    }
}
