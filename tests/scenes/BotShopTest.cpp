// --bot-shop: the bot's trip from the shop scene, where it spends the record's brains by
// pressing the weapon cards' buttons, through the main menu's play button to its next run.
#include "game/bot/MrBoterino.h"
#include "game/menus/BotShopper.h"
#include "game/pickups/PoolOfPickups.h"
#include "game/pickups/WeaponCase.h"
#include "game/save/SaveData.h"
#include "game/shared/IWeapon.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponStats.h"
#include "tests/scenes/MenuRig.h"

#include <vector>

namespace {

using game::WeaponTypes;

TEST(BotShop, SpendsTheBrainsInTheShopThenPlaysTheRunWithTheUpgrades) {
    menutest::MenuRig rig("Splash");
    rig.h->LoadSceneNow("MainMenu");
    rig.h.Frame();
    game::SaveData* store = game::SaveData::Instance();
    ASSERT_NE(store, nullptr);
    nrbf::PlayerData& d = store->Data();
    // Player level 3: the Pistol, the Grenade and the Shotgun are in play.
    d.experience = 3 * 300;
    d.brains = 75;
    const std::vector<int> before = d.levelWeapons;
    scenes::Launch().autoplay = scenes::Launch().botShop = true;
    rig.h->LoadSceneNow("Shop");
    ASSERT_TRUE(rig.RunUntil("GameScene", 40)) << "ended in " << rig.scene();
    rig.h.Frames(2);

    game::BotShopper* bot = game::BotShopper::Get();
    ASSERT_NE(bot, nullptr);
    EXPECT_TRUE(bot->leftShop);
    EXPECT_TRUE(bot->startedRun);
    EXPECT_EQ(bot->brainsBefore, 75);
    EXPECT_EQ(d.brains, 75 - bot->brainsSpent);
    EXPECT_GT(bot->brainsSpent, 0);
    // The cheapest paid upgrade comes before the dearer ones.
    EXPECT_GE(d.levelWeapons[static_cast<size_t>(WeaponTypes::Pistol)], 1);

    // Every press it counted is a level in the record, on disk as well.
    int risen = 0;
    for (size_t t = 0; t < d.levelWeapons.size(); ++t) {
        EXPECT_EQ(d.levelWeapons[t] - before[t], bot->bought[t]) << "weapon " << t;
        risen += d.levelWeapons[t] - before[t];
    }
    EXPECT_EQ(risen, bot->upgrades);
    {
        const nrbf::PlayerData memory = d;
        store->Load();
        EXPECT_EQ(store->Data().levelWeapons, memory.levelWeapons);
        EXPECT_EQ(store->Data().brains, memory.brains);
        store->SetData(memory);
    }

    // The run's weapons carry the bought levels, and what is left buys nothing more in play.
    game::WeaponController* weapons = game::WeaponController::Get();
    ASSERT_NE(weapons, nullptr);
    for (engine::GameObject* go : weapons->WeaponsList) {
        auto* s = go ? go->GetComponent<game::WeaponStats>() : nullptr;
        if (!s)
            continue;
        const auto t = static_cast<size_t>(s->type);
        SCOPED_TRACE(static_cast<int>(t));
        EXPECT_EQ(s->level, d.levelWeapons[t]);
        const bool inPlay = s->levelToUnlock <= 3 && s->type != WeaponTypes::Water;
        if (inPlay && s->level < s->maxlevel) {
            EXPECT_GT(s->brainCost, d.brains);
        }
    }

    // The weapon cases of the run hand out the upgraded weapons too.
    game::PoolOfPickups* pickups = game::PoolOfPickups::Get();
    ASSERT_NE(pickups, nullptr);
    int cases = 0;
    for (engine::GameObject* go : pickups->poolWeaponsCase) {
        auto* wc = go ? go->GetComponent<game::WeaponCase>() : nullptr;
        auto* inside = wc ? dynamic_cast<game::Weapon*>(wc->WeaponInside()) : nullptr;
        ASSERT_NE(inside, nullptr);
        const game::WeaponStats* s = inside->WeaponStats();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->level, d.levelWeapons[static_cast<size_t>(s->type)]);
        ++cases;
    }
    EXPECT_GE(cases, 3); // the Pistol (twice: the spray's case holds it), the Grenade, ...

    // And the bot plays it.
    rig.h.Frames(5 * 60);
    auto* player = rig.Find<game::MrBoterino>();
    ASSERT_NE(player, nullptr);
    EXPECT_GT(player->shotsPressed, 0);
    scenes::Launch() = {};
}

} // namespace
