// The agents of the special attacks in the real game scene: storm, cloud, minions and bats.
#include "engine/physics/Collider.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/attacks/BatManager.h"
#include "game/attacks/MobAi.h"
#include "game/attacks/SandStorm.h"
#include "game/attacks/SpaceShip.h"
#include "scenes/GameScene.h"
#include "tests/game/attacks/AttackRig.h"

#include <gtest/gtest.h>

namespace {

using attacktest::AttackRig;
using game::CharacterType;
using game::EnemyTypes;

// The storm is driven by hand through SendItToFly, so the outcome doesn't hang on which collider
// it meets first. The test then follows one thrown zombie past the storm's own end, since the
// flight and the fall damage must not depend on the storm object staying active.
TEST(SandStormAgent, ThrowsSmallZombiesOnceAndTheyTakeTheFallOnLanding) {
    AttackRig rig(CharacterType::Mummy);
    rig.ClearStreet();
    game::SuperAttacksController* sac = rig.sac();
    sac->SpecialAttackButtonPressed();
    game::SandStorm* storm = sac->sandStorm;
    ASSERT_TRUE(storm->gameObject()->activeSelf());
    EXPECT_EQ(storm->fallingDamage, 500);
    const float x = rig.PlayerX();
    // The last argument leaves the zombies' component switched on, unlike Place's default. Both
    // stand 0.6 from the player, one on either side.
    game::EnemyAI* basic = rig.Place(EnemyTypes::Basic, x + 0.6f, 2000, false);
    game::EnemyAI* big = rig.Place(EnemyTypes::Big, x - 0.6f, 2000, false);
    ASSERT_TRUE(basic && big);
    // In the world from the next step on (the storm may throw it there itself).
    rig.h.Frame();
    auto* basicBox = basic->GetComponent<engine::Collider>();
    storm->SendItToFly(basicBox);
    storm->SendItToFly(basicBox);
    storm->SendItToFly(big->GetComponent<engine::Collider>());
    // One throw in total: the repeated call on the same zombie and the call on the Big one add
    // nothing. The count also holds if the storm had already thrown the basic zombie during the
    // frame above.
    EXPECT_EQ(storm->thrown, 1);
    EXPECT_TRUE(basic->KnockedUp());
    EXPECT_FALSE(big->KnockedUp());
    // The attack's end takes the storm away; the thrown zombie is still in the air.
    sac->disTransform();
    EXPECT_FALSE(storm->gameObject()->activeSelf());
    // It flies, comes down and takes the fall.
    rig.h.Seconds(0.3);
    // Place sets zombies down at y -2.370101, so a height above -2.3 shows that it has left the
    // street.
    EXPECT_GT(basic->transform()->position().y, -2.3f);
    // The bound of 600 frames makes a zombie that never lands fail the check below instead of
    // hanging the run.
    for (int i = 0; i < 600 && basic->KnockedUp(); ++i)
        rig.h.Frame();
    EXPECT_FALSE(basic->KnockedUp());
    // The fall costs the storm's fallingDamage of 500 a single time, leaving 1500, and is credited
    // to SandStorm although the storm is already inactive.
    EXPECT_FLOAT_EQ(basic->Health(), 2000 - 500);
    EXPECT_EQ(basic->LastDamageCausedBy, game::WeaponTypes::SandStorm);
}

// The cloud is given two targets in a known order. Only the front one may lose health while it
// lives, so the second zombie serves as the control.
TEST(CloudAgent, StrikesTheOldestCollectedZombieEveryHalfSecond) {
    AttackRig rig(CharacterType::Frankenstein);
    rig.ClearStreet();
    game::SuperAttacksController* sac = rig.sac();
    sac->SpecialAttackButtonPressed();
    game::SpaceShip* cloud = sac->cloud;
    ASSERT_TRUE(cloud->isActive);
    const float x = rig.PlayerX();
    game::EnemyAI* first = rig.Place(EnemyTypes::Basic, x + 0.5f, 1000, false);
    game::EnemyAI* second = rig.Place(EnemyTypes::Basic, x - 0.5f, 1000, false);
    // Replaces whatever the cloud may have collected by itself, so that first is certain to be the
    // head of the list.
    cloud->Targets.clear();
    cloud->Targets = {first->gameObject(), second->gameObject()};
    rig.h.Frame();
    EXPECT_EQ(cloud->actualTarget, first->gameObject());
    rig.h.Seconds(1.3);
    // In 1.3 s at half-second intervals at least two bolts fall. The check is an upper bound on
    // health, so a further bolt would pass too.
    EXPECT_LE(first->Health(), 1000 - 2 * cloud->damageOfRay);
    EXPECT_EQ(second->Health(), 1000) << "the second waits for the first";
    EXPECT_EQ(first->LastDamageCausedBy, game::WeaponTypes::SpaceShip);
    // Left at or below one bolt: the electric tint.
    first->SetHealth(cloud->damageOfRay + 10);
    // 0.6 s is longer than the half-second interval, so at least one bolt lands. The first one
    // takes damageOfRay off damageOfRay + 10 and leaves 10.
    rig.h.Seconds(0.6);
    EXPECT_EQ(first->Skeleton()->skeleton().color.b, 300);
    // The game's end takes it away.
    rig.gc()->OnGameEnd.Raise(rig.gc(), game::EventArgs::Empty());
    EXPECT_FALSE(cloud->gameObject()->activeSelf());
}

// Follows the four minions through two uses of the attack. Speeds are compared as sums over the
// whole group: before the first use, after it, and after the second.
TEST(Minions, FourComeOutFightAndDieAndEachUseStartsSlower) {
    AttackRig rig(CharacterType::Zombie);
    rig.ClearStreet();
    game::SuperAttacksController* sac = rig.sac();
    float before = 0;
    for (game::MobAi* m : sac->ZombiesJr) {
        ASSERT_NE(m, nullptr);
        EXPECT_FALSE(m->gameObject()->activeSelf());
        // Read while the minions are still inactive, so this is their speed before a first use has
        // slowed them.
        before += m->speed;
    }
    sac->SpecialAttackButtonPressed();
    float first = 0;
    for (game::MobAi* m : sac->ZombiesJr) {
        EXPECT_TRUE(m->gameObject()->activeSelf());
        EXPECT_TRUE(m->rexpawned());
        EXPECT_EQ(m->Life(), 400);
        EXPECT_GE(m->Size, sac->minionScale);
        EXPECT_LE(m->Size, sac->minionScale + 0.1f);
        first += m->speed;
        EXPECT_EQ(m->gameObject()->tag(), "Mob");
    }
    // The first use must take more than 3 % off the summed speed: a sum of 10 would have to fall
    // below 9.7.
    EXPECT_LT(first, before * 0.97f);
    game::MobAi* m = sac->ZombiesJr[0];
    // Exactly 0 life is still alive; the next hit kills it.
    m->TakeDamage(400);
    EXPECT_TRUE(m->rexpawned());
    m->TakeDamage(1);
    EXPECT_FALSE(m->rexpawned());
    // rexpawned drops with the killing blow itself, while the object is only required to be gone
    // 2.2 s later.
    rig.h.Seconds(2.2);
    EXPECT_FALSE(m->gameObject()->activeSelf());

    // A minion touching a zombie hits it every 2 s for 80, with its own source.
    game::MobAi* fighter = sac->ZombiesJr[1];
    const engine::Vector3 at = fighter->transform()->position();
    // Placed frozen, so it neither walks off nor hits back, and the fighter's blows are the only
    // thing acting on it.
    game::EnemyAI* z = rig.Place(EnemyTypes::Basic, at.x, 5000);
    // Blows come 2 s apart starting at contact, so 3 s holds the ones near 0 s and 2 s but not the
    // one near 4 s: 2 * 80 = 160.
    rig.h.Seconds(3.0);
    EXPECT_FLOAT_EQ(5000 - z->Health(), 2 * 80.0f);
    EXPECT_EQ(z->LastDamageCausedBy, game::WeaponTypes::ZombiffMob);

    // An Ultra kills a minion with one hit, whatever its life.
    game::EnemyAI* ultra = rig.Place(EnemyTypes::Ultra, 0, 5000);
    // Puts the Ultra's last blow far in the past, so no wait between blows can hold back the
    // Attack call below.
    ultra->lastTimeDamageProvoked = -100;
    ultra->Attack(sac->ZombiesJr[2]->gameObject());
    EXPECT_FALSE(sac->ZombiesJr[2]->rexpawned());

    // The attack's end kills the rest; a second use draws slower minions again.
    rig.h.Seconds(sac->ZombiesJrDuration);
    for (game::MobAi* x : sac->ZombiesJr)
        EXPECT_FALSE(x->gameObject()->activeSelf());
    // Called directly rather than through the button, which is hidden once it has been used.
    sac->activateSpecialAttack();
    float second = 0;
    for (game::MobAi* x : sac->ZombiesJr)
        second += x->speed;
    // Compared with the first use and not with the starting speed, so the slowing has to add up
    // from use to use.
    EXPECT_LT(second, first);
}

TEST(Minions, TurnAboutAtTheWalls) {
    AttackRig rig(CharacterType::Zombie);
    rig.ClearStreet();
    game::SuperAttacksController* sac = rig.sac();
    sac->SpecialAttackButtonPressed();
    game::MobAi* m = sac->ZombiesJr[1];
    // Must hold before the loop: a minion already facing left would end it on the first frame
    // without ever meeting the wall.
    ASSERT_FALSE(m->lookingLeft);
    engine::GameObject* wall = rig.h->Find("WallRight");
    ASSERT_NE(wall, nullptr);
    m->transform()->SetPosition({wall->transform()->position().x - 2, -2.3f, 0});
    bool turned = false;
    // Stops on the first frame that faces left, or after 240 frames, so the x read below is the
    // place of the turn.
    for (int i = 0; i < 240 && !turned; ++i) {
        rig.h.Frame();
        turned = m->lookingLeft;
    }
    EXPECT_TRUE(turned);
    const float x = m->transform()->position().x;
    rig.h.Seconds(0.5);
    EXPECT_LT(m->transform()->position().x, x) << "walking away from the wall";
}

// Covers a bat's life from bite to dismissal: the bite and its healing, which zombies the manager
// collects, how it hands one zombie to one bat, and the clean-up when the attack ends.
TEST(Bats, FangsBiteOnceHealByTheDamageAndOffLimitZombiesAreNotCollected) {
    AttackRig rig(CharacterType::Vampire);
    rig.ClearStreet();
    game::SuperAttacksController* sac = rig.sac();
    sac->SpecialAttackButtonPressed();
    auto* manager = sac->BatManagerObject->GetComponent<game::BatManager>();
    // An assertion rather than an expectation, because Bats[0] is indexed below.
    ASSERT_EQ(manager->Bats.size(), 4u);
    for (engine::GameObject* b : manager->Bats)
        EXPECT_TRUE(b->activeSelf());
    game::PlayerBehaviour* p = rig.player();
    // Lowered so that healing can show; at full health the MaxHealth check below would hold
    // without any bite.
    p->health = 10;
    auto* bat = manager->Bats[0]->GetComponent<game::DraculaSpecialProjectile>();
    game::EnemyAI* z = rig.Place(EnemyTypes::Basic, rig.PlayerX() + 1, 100);
    manager->Targets = {z->gameObject()};
    bat->Bite(z->GetComponent<engine::Collider>(), {0, 0});
    // Health is not clamped at zero: with the 150 named in the message below, 100 - 150 leaves
    // -50.
    EXPECT_FLOAT_EQ(z->Health(), 100 - bat->damage);
    EXPECT_EQ(p->health, p->MaxHealth) << "healed by 150 though the zombie had 100";
    EXPECT_TRUE(manager->Targets.empty());
    EXPECT_EQ(bat->bites, 1);
    // A zombie outside the player's limits is never collected.
    game::EnemyAI* far = rig.Place(EnemyTypes::Basic, 8.5f);
    // The trigger handler is called directly, so collecting is tested without waiting for the
    // physics to report an overlap.
    manager->OnTriggerEnter2D(far->GetComponent<engine::Collider>());
    EXPECT_FALSE(manager->HasTarget(far->gameObject()));
    game::EnemyAI* nearZ = rig.Place(EnemyTypes::Basic, rig.PlayerX() + 2, 1000, false);
    manager->OnTriggerEnter2D(nearZ->GetComponent<engine::Collider>());
    EXPECT_TRUE(manager->HasTarget(nearZ->gameObject()));
    // The manager sends one free bat; the zombie leaves the list so no second bat follows.
    rig.h.Frame();
    EXPECT_FALSE(manager->HasTarget(nearZ->gameObject()));
    // Adds each comparison as 0 or 1, so the sum is the number of bats chasing this zombie.
    int chasing = 0;
    for (engine::GameObject* b : manager->Bats)
        chasing += b->GetComponent<game::DraculaSpecialProjectile>()->enemyTarget == nearZ;
    EXPECT_EQ(chasing, 1);

    sac->disTransform();
    for (engine::GameObject* b : manager->Bats)
        EXPECT_FALSE(b->activeSelf());
    EXPECT_FALSE(sac->BatManagerObject->activeSelf());
    EXPECT_FALSE(p->transformed);
}

} // namespace

namespace {

// The bot plays each character: it uses the special attack when offered and the attack kills.
TEST(BotRun, EveryCharacterUsesItsSpecialAndItKills) {
    // One row ties a character to the damage source its attack must be credited with. The source
    // indexes the report's kill counters, and the name is the key expected in the JSON summary.
    struct Case {
        CharacterType c;
        game::WeaponTypes source;
        const char* name;
    } cases[] = {
        {CharacterType::Zombie, game::WeaponTypes::ZombiffMob, "ZombiffMob"},
        {CharacterType::Mummy, game::WeaponTypes::SandStorm, "SandStorm"},
        {CharacterType::Vampire, game::WeaponTypes::VampireTransformed, "VampireTransformed"},
        {CharacterType::Werewolve, game::WeaponTypes::WerewolveTransformed, "WerewolveTransformed"},
        {CharacterType::Skeleton, game::WeaponTypes::SkeletonTransformed, "SkeletonTransformed"},
        {CharacterType::Frankenstein, game::WeaponTypes::SpaceShip, "SpaceShip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.c));
        // The third argument turns on autoplay, so the bot has to press the special attack button
        // by itself.
        AttackRig rig(c.c, "endless", true);
        auto* report = rig.h->FindObjectOfType<scenes::RunReport>();
        ASSERT_NE(report, nullptr);
        rig.h.Seconds(40);
        EXPECT_GE(rig.sac()->specialAttacksUsed, 1);
        EXPECT_GT(report->killsBySource[static_cast<size_t>(c.source)], 0);
        nlohmann::json summary;
        // The same kills are checked again in the summary, because a counter could rise and still
        // be left out or written under another name.
        report->AddToSummary(summary);
        EXPECT_TRUE(summary["kills_by_source"].contains(c.name)) << summary.dump();
    }
}

} // namespace
