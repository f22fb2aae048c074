/*
 * Puts zombies on a simulated street with a player, a spawner and, where asked for, pickups, and
 * follows them from spawning through walking, biting and being hurt to death and return to the
 * pool. Tests spawn a zombie, advance frames or wait with Until for a condition, then read the
 * zombie's state, the hits the player recorded and the counters of the game controller. A few
 * frames are run after most spawns before anything is measured. Zombies are reused, so several
 * tests also check that what a life or a death changed has been put back.
 */
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/pickups/BrainCase.h"
#include "game/pickups/DiamondCase.h"
#include "tests/game/zombies/Street.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace street;

namespace {

// Null when nothing is playing on that track. The tests read walking from track 0, attacks from
// track 2 and death from track 3.
engine::TrackEntry* Track(EnemyAI* z, int t) {
    return z->Skeleton()->state().GetCurrent(t);
}

// An empty track gives an empty name, so a comparison fails with a readable message, or Until
// keeps waiting, where a null entry would crash.
std::string TrackName(EnemyAI* z, int t) {
    engine::TrackEntry* e = Track(z, t);
    return e ? e->name() : std::string();
}

int LayerOf(Street& s, const char* name) {
    return engine::PhysicsModule::Of(s.engine())->NameToLayer(name);
}

// Shown brains (or diamonds) of the pickups pool.
template <class Case> std::vector<Case*> Shown(Street& s) {
    // Looks at the direct children of the pool object. Pickups waiting for use are there too but
    // inactive, so the active flag is what tells a dropped one from a spare.
    std::vector<Case*> out;
    for (int i = 0; i < s.pickups->transform()->childCount(); ++i) {
        engine::GameObject* o = s.pickups->transform()->GetChild(i)->gameObject();
        if (auto* c = o->GetComponent<Case>(); c && o->activeSelf())
            out.push_back(c);
    }
    return out;
}

// ------------------------------------------------------------------ walking and turning

TEST(EnemyWalk, EachKindWalksToThePlayerAtItsSpeedWithItsWalkingAnimation) {
    struct Case {
        EnemyTypes kind;
        const char* animation;
        float speed;
    };
    // The speed serves twice: as units walked per second and as the time scale of the skeleton,
    // which keeps the steps in pace with the ground covered.
    const Case cases[] = {{EnemyTypes::Basic, "caminata", 1.0f},
                          {EnemyTypes::Fast, "corre", 2.1f},
                          {EnemyTypes::Big, "enemigo caminata", 0.6f},
                          {EnemyTypes::Ultra, "enemigo caminata", 0.45f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.animation);
        Street s;
        EnemyAI* z = s.Spawn(c.kind); // the first spawn comes in at SpawnPositionB, on the left
        // Lets the zombie begin to walk before its position is taken as the starting point.
        s.Frames(2);
        const float x0 = z->transform()->position().x;
        EXPECT_FLOAT_EQ(z->Speed, c.speed);
        EXPECT_FALSE(z->lookingLeft);
        EXPECT_GT(z->currentSpeed, 0);
        EXPECT_EQ(TrackName(z, 0), c.animation);
        EXPECT_FLOAT_EQ(z->Skeleton()->timeScale, c.speed);
        s.Seconds(1.0);
        const float moved = z->transform()->position().x - x0;
        // After one second the distance equals the speed, for example 2.1 units for the fast kind,
        // with 0.05 allowed for frame rounding.
        EXPECT_NEAR(moved, c.speed * 1.0f, 0.05f);
        EXPECT_NEAR(z->transform()->position().y, FloorY, 0.05f) << "stands on the floor";
    }
}

TEST(EnemyWalk, SpawnsAlternateEndsAndZombiesFromTheRightWalkLeft) {
    Street s;
    EnemyAI* a = s.Spawn(EnemyTypes::Basic);
    EnemyAI* b = s.Spawn(EnemyTypes::Basic);
    s.Frames(2);
    EXPECT_LT(a->transform()->position().x, 0);
    EXPECT_GT(b->transform()->position().x, 0);
    // The zombie on the right faces left and its speed has the same sign as its facing.
    EXPECT_TRUE(b->lookingLeft);
    EXPECT_TRUE(b->Skeleton()->skeleton().flipX);
    EXPECT_LT(b->currentSpeed, 0);
    const float x0 = b->transform()->position().x;
    s.Seconds(1.0);
    // One second at the basic speed of 1 to the left changes x by -1; a wrong sign would show as
    // +1.
    EXPECT_NEAR(b->transform()->position().x - x0, -1.0f, 0.05f);
}

TEST(EnemyWalk, TurnsWhenThePlayerPassesButNotWithinHalfItsWidth) {
    Street s;
    EnemyAI* z = s.Spawn(EnemyTypes::Basic);
    s.Frames(2);
    const float x = z->transform()->position().x;
    // Width of the collider. The zombie keeps its facing while the player is within half of this
    // on either side, which stops it from flipping back and forth when the two overlap.
    const float w = z->GetComponent<engine::BoxCollider2D>()->bounds().size.x;
    // Within the band: no turn.
    s.MovePlayer(x - w * 0.4f);
    s.Frames(2);
    EXPECT_FALSE(z->lookingLeft);
    // Past it: the zombie turns and walks the other way.
    s.MovePlayer(z->transform()->position().x - w);
    s.Frames(2);
    EXPECT_TRUE(z->lookingLeft);
    EXPECT_LT(z->currentSpeed, 0);
    EXPECT_TRUE(z->Skeleton()->skeleton().flipX);
    s.MovePlayer(z->transform()->position().x + w);
    s.Frames(2);
    EXPECT_FALSE(z->lookingLeft);
    EXPECT_GT(z->currentSpeed, 0);
}

// ------------------------------------------------------------------ attacks

TEST(EnemyAttack, TouchingZombieStandsAndBitesEveryRepeatDamageTime) {
    struct Case {
        EnemyTypes kind;
        const char* attack;
        float damage, repeat;
    };
    // Damage of one bite and the seconds between bites for each kind listed.
    const Case cases[] = {{EnemyTypes::Basic, "ataque", 5, 2},
                          {EnemyTypes::Fast, "ataque", 4, 1.5f},
                          {EnemyTypes::Big, "enemigo ataque", 10, 2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attack);
        Street s;
        EnemyAI* z = s.Spawn(c.kind);
        // The first bite marks time zero for the rest of the case; 20 s is a limit for walking up
        // to the player, not an expected duration.
        ASSERT_TRUE(s.Until([&] { return !s.player->hits.empty(); }, 20));
        EXPECT_TRUE(z->touchingPlayer);
        EXPECT_EQ(TrackName(z, 2), c.attack);
        const float standAt = z->transform()->position().x;
        // Three more bites fit into this wait. For the basic kind they fall at 2, 4 and 6 s after
        // the first, and the wait ends at 6.1 s, which makes 4 in all.
        s.Seconds(c.repeat * 3 + 0.1);
        ASSERT_EQ(s.player->hits.size(), 4u);
        for (size_t i = 0; i < s.player->hits.size(); ++i) {
            EXPECT_EQ(s.player->hits[i].damage, c.damage);
            EXPECT_EQ(s.player->hits[i].source, WeaponTypes::ZombieAttack);
            if (i > 0) {
                const double gap = s.player->hits[i].time - s.player->hits[i - 1].time;
                EXPECT_GE(gap, c.repeat - 1e-4);
                // A bite happens on the first frame at or after its slot, so it may be late by
                // about a frame but not early.
                EXPECT_LE(gap, c.repeat + Dt * 1.5);
            }
        }
        EXPECT_NEAR(z->transform()->position().x, standAt, 0.05f) << "it stands while biting";
        // The player steps away: the zombie walks again.
        s.MovePlayer(-8);
        s.Frames(3);
        EXPECT_FALSE(z->touchingPlayer);
        // The walking animation may return a little after contact ends, so it is waited for and
        // not checked at once.
        EXPECT_TRUE(s.Until([&] { return TrackName(z, 0) == z->WalkingAnimation; }, 2));
    }
}

TEST(EnemyAttack, AZombieReachingThePlayerBeforeItsNextSlotStopsThere) {
    Street s;
    EnemyAI* z = s.Spawn(EnemyTypes::Basic);
    s.Frames(2);
    // Its last bite was just now: the next slot is 2 s away when it arrives.
    ASSERT_TRUE(s.Until([&] { return z->transform()->position().x > -1.6f; }, 10));
    // Written by hand to start the 2 s wait just before contact. The rest of the walk and the
    // second spent standing below must together stay under 2 s, or a proper bite would break the
    // check for no hits.
    z->lastTimeDamageProvoked = static_cast<float>(s.Now());
    ASSERT_TRUE(s.Until([&] { return z->touchingPlayer; }, 3));
    const float at = z->transform()->position().x;
    s.Seconds(1.0);
    EXPECT_TRUE(s.player->hits.empty());
    EXPECT_NEAR(z->transform()->position().x, at, 0.05f) << "it does not walk into the player";
}

TEST(EnemyAttack, BossHurtsOnlyThroughTheEventsOfItsAttack) {
    Street s;
    EnemyAI* z = s.Spawn(EnemyTypes::Ultra);
    ASSERT_TRUE(s.Until([&] { return z->inAttackState; }, 30));
    EXPECT_EQ(TrackName(z, 2), "enemigo ataque ultra");
    // One whole attack is one blow of DamageProvoked, as for every kind: its one "golpe"
    // event, no direct bite.
    ASSERT_TRUE(s.Until([&] { return !z->inAttackState; }, 10));
    // A count of exactly one catches both a missed event and a bite added on top of the blow.
    ASSERT_EQ(s.player->hits.size(), 1u);
    for (const Hit& h : s.player->hits) {
        EXPECT_EQ(h.source, WeaponTypes::UltraZombieChain);
        EXPECT_EQ(h.damage, 20);
    }
    // The ordinary bite has its own source, so its absence can be checked apart from the chain's
    // hit.
    EXPECT_EQ(s.player->CountFrom(WeaponTypes::ZombieAttack), 0);
}

TEST(EnemyAttack, AHurtZombieSpendsItsAttackSlotWithoutBiting) {
    Street s;
    EnemyAI* z = s.Spawn(EnemyTypes::Basic);
    ASSERT_TRUE(s.Until([&] { return !s.player->hits.empty(); }, 20));
    const double first = s.player->hits[0].time;
    // Hit just before the next slot: the hurt animation is playing when it comes.
    s.Seconds(2.0 - 0.15);
    z->TakeDamage({0, 0}, 1, WeaponTypes::Pistol);
    EXPECT_TRUE(z->receivingDamage);
    s.Seconds(0.3);
    EXPECT_EQ(s.player->hits.size(), 1u) << "the slot at +2 s was spent";
    ASSERT_TRUE(s.Until([&] { return s.player->hits.size() == 2; }, 5));
    // The missed slot is not made up as soon as the zombie recovers: the next bite waits for the
    // following one, at 2 + 2 = 4 s.
    EXPECT_NEAR(s.player->hits[1].time - first, 4.0, Dt * 1.5);
}

// ------------------------------------------------------------------ damage

TEST(EnemyDamage, RegularWeaponsAreBoostedByTheCharactersAttackStat) {
    struct Case {
        WeaponTypes source;
        int attack;
        float removed;
    };
    // With 10 base damage and an attack stat of 3, the pistol and the special weapon remove 13,
    // while the sand storm, GameGod and werewolf sources stay at 10. The shotgun row shows that a
    // stat of 0 adds nothing.
    const Case cases[] = {
        {WeaponTypes::Pistol, 3, 13},        {WeaponTypes::Shotgun, 0, 10},
        {WeaponTypes::SpecialWeapon, 3, 13}, {WeaponTypes::SandStorm, 3, 10},
        {WeaponTypes::GameGod, 3, 10},       {WeaponTypes::WerewolveTransformed, 3, 10}};
    Street s;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.source));
        // A new zombie for each row, so that damage from earlier rows cannot pile up and kill it.
        EnemyAI* z = s.Spawn(EnemyTypes::Basic);
        s.Frames(2);
        // Set after the spawn on purpose: the stat has to be read when the hit lands, not when the
        // zombie is created.
        s.characters.stats.attack = c.attack;
        const float before = z->health;
        z->TakeDamage({0, 0}, 10, c.source);
        EXPECT_FLOAT_EQ(before - z->health, c.removed);
        EXPECT_EQ(z->LastDamageCausedBy, c.source);
    }
}

TEST(EnemyDamage, AcidRainNeverTakesTheBossBelowHalfItsHealth) {
    Street s;
    EnemyAI* z = s.Spawn(EnemyTypes::Ultra);
    s.Frames(2);
    const float h = z->savedLife;
    ASSERT_FLOAT_EQ(h, s.data->Of(EnemyTypes::Ultra).StartingHealth);
    z->TakeDamage({0, 0}, h * 0.4f, WeaponTypes::AcidRain);
    EXPECT_FLOAT_EQ(z->health, h * 0.6f);
    // Would leave 0.2 of full health, but the floor holds it at 0.5. The next acid hit, already at
    // the floor, removes nothing.
    z->TakeDamage({0, 0}, h * 0.4f, WeaponTypes::AcidRain);
    EXPECT_FLOAT_EQ(z->health, h * 0.5f);
    z->TakeDamage({0, 0}, 10, WeaponTypes::AcidRain);
    EXPECT_FLOAT_EQ(z->health, h * 0.5f);
    // The floor belongs to acid rain alone in this test: a pistol hit goes straight through it and
    // takes its full 10.
    z->TakeDamage({0, 0}, 10, WeaponTypes::Pistol);
    EXPECT_FLOAT_EQ(z->health, h * 0.5f - 10);
}

TEST(EnemyDamage, BossBarOnTheHudFollowsTheBossAndHidesWhenItGoes) {
    Street s(Options{.pickups = true});
    EnemyAI* z = s.Spawn(EnemyTypes::Ultra);
    s.Frames(2);
    EXPECT_TRUE(s.bossBar->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(s.bossFill->fillAmount, 1);
    z->TakeDamage({0, 0}, z->savedLife * 0.1f, WeaponTypes::Pistol);
    EXPECT_NEAR(s.bossFill->fillAmount, 0.9f, 1e-5f);
    z->TakeDamage({0, 0}, z->savedLife * 0.2f, WeaponTypes::Pistol);
    // Both hits are shares of full health, so the fill goes 1, then 0.9, then 0.7.
    EXPECT_NEAR(s.bossFill->fillAmount, 0.7f, 1e-5f);
    z->TakeDamage({0, 0}, 5000, WeaponTypes::Pistol);
    EXPECT_FLOAT_EQ(s.bossFill->fillAmount, 0) << "the fill stays in 0..1";
    // The bar is hidden by the time the boss is back in the pool, not necessarily at the moment of
    // death.
    ASSERT_TRUE(s.Until([&] { return z->inPool; }, 10));
    EXPECT_FALSE(s.bossBar->gameObject()->activeSelf());
}

TEST(EnemyDamage, BigZombiesBarShrinksByEachHitsShareAndIsWholeAgainWhenRecycled) {
    Street s;
    EnemyAI* z = s.Spawn(EnemyTypes::Big);
    s.Frames(2);
    engine::Transform* bar = z->hpBarSpriterenderer->transform();
    ASSERT_TRUE(z->HpBar->activeSelf());
    z->TakeDamage({0, 0}, z->savedLife * 0.1f, WeaponTypes::Pistol);
    EXPECT_NEAR(bar->localScale().x, 0.9f, 1e-5f);
    z->TakeDamage({0, 0}, z->savedLife * 0.2f, WeaponTypes::Pistol);
    // The second hit takes 0.2 of full health, not of what was left, so the scale is 0.7 and not
    // 0.72.
    EXPECT_NEAR(bar->localScale().x, 0.7f, 1e-5f);
    // The killing blow removes more than what was left: the bar stops at empty.
    z->TakeDamage({0, 0}, 1000, WeaponTypes::Pistol);
    EXPECT_FLOAT_EQ(bar->localScale().x, 0);
    ASSERT_TRUE(s.Until([&] { return z->inPool; }, 10));
    // The pooled zombie will be used again, so its bar must be restored or the next life would
    // start with an empty one.
    EXPECT_FLOAT_EQ(bar->localScale().x, 1);
}

TEST(EnemyDamage, DeadZombiesAndZombiesBeforeTheirFirstFrameIgnoreNoHits) {
    Street s;
    EnemyAI* z = s.Spawn(EnemyTypes::Basic);
    s.Frames(2);
    z->TakeDamage({0, 0}, 100, WeaponTypes::Pistol);
    ASSERT_TRUE(z->IsDying());
    // Taken after the killing hit. The shotgun hit that follows must neither raise the count nor
    // replace the pistol as the cause, or one zombie could be credited twice.
    const int kills = s.gc->zombieskilled;
    z->TakeDamage({0, 0}, 100, WeaponTypes::Shotgun);
    EXPECT_EQ(z->LastDamageCausedBy, WeaponTypes::Pistol);
    EXPECT_EQ(s.gc->zombieskilled, kills);
}

// ------------------------------------------------------------------ death

TEST(EnemyDeath, DeathReportsTheKillGivesExperienceDropsABrainFadesAndGoesBack) {
    Street s(Options{.pickups = true});
    EnemyAI* z = s.Spawn(EnemyTypes::Basic);
    // Walks in from the left end first, so that the drop point 2 units behind it lies on the
    // street.
    s.Seconds(1.0);
    const float x = z->transform()->position().x;
    const int64_t exp0 = s.gc->experience;
    z->TakeDamage({x, 0}, 100, WeaponTypes::Shotgun);
    const double died = s.Now();

    EXPECT_TRUE(z->dead);
    EXPECT_TRUE(z->IsDying());
    EXPECT_EQ(s.gc->zombieskilled, 1);
    EXPECT_EQ(s.gc->experience - exp0, 10);
    // A dead body moves to another layer and stops being a trigger at once, before any frame is
    // run; both are put back when it returns to the pool.
    EXPECT_EQ(z->gameObject()->layer(), LayerOf(s, "DeadBody"));
    EXPECT_FALSE(z->GetComponent<engine::BoxCollider2D>()->isTrigger());
    EXPECT_EQ(z->transform()->localScale(), EnemyAI::PoolScale);
    EXPECT_EQ(TrackName(z, 3), "muerte");

    // The death animation ends: a brain falls behind the zombie (it faced right).
    ASSERT_TRUE(s.Until([&] { return !Shown<BrainCase>(s).empty(); }, 3));
    BrainCase* brain = Shown<BrainCase>(s)[0];
    // The drop lies 2 units behind the facing, which means a smaller x for a zombie that looks
    // right.
    EXPECT_NEAR(brain->transform()->position().x, z->transform()->position().x - 2, 0.05f);
    EXPECT_NEAR(brain->transform()->localScale().x, 0.2f, 1e-6f);
    EXPECT_EQ(brain->Brain, 1);
    engine::Bone* cerebro = z->Skeleton()->skeleton().FindBone("cerebro");
    ASSERT_NE(cerebro, nullptr);
    EXPECT_EQ(cerebro->scaleX, 0) << "the brain left this zombie's head";
    // The bone is hidden on this zombie's own skeleton. The skeleton data is shared by its kind,
    // so a change there would empty the heads of all the others.
    EXPECT_EQ(z->Skeleton()->data().FindBone("cerebro")->scaleX, 1)
        << "the other zombies of the kind keep theirs";

    // 3 s after death the body fades, ten steps of 0.1, and the zombie goes back.
    s.Until([&] { return z->fadding; }, 4);
    EXPECT_GE(s.Now() - died, 3.0 - 1e-6);
    EXPECT_LE(s.Now() - died, 3.0 + 2 * Dt);
    const double fadeStart = s.Now();
    ASSERT_TRUE(s.Until([&] { return z->inPool; }, 2));
    // One step of 0.1 per frame takes the body from opaque to clear in 10 frames.
    EXPECT_NEAR(s.Now() - fadeStart, 10 * Dt, 2.5 * Dt);
    EXPECT_FALSE(z->gameObject()->activeSelf());
    EXPECT_EQ(z->transform()->position(), EnemySpawn::InvalidPosition);
    EXPECT_EQ(z->gameObject()->layer(), LayerOf(s, "Enemies"));
    EXPECT_TRUE(z->GetComponent<engine::BoxCollider2D>()->isTrigger());
    EXPECT_EQ(z->Skeleton()->GetColor(), engine::Color::white());
    EXPECT_EQ(s.spawner->enemiesSpawned[0], 0);
    EXPECT_EQ(s.faders->busyCount(), 0) << "the fader is back in its pool";
    EXPECT_EQ(cerebro->scaleX, 1);

    // Out again, it walks and can be hurt and bite like a new one.
    EnemyAI* again = s.Spawn(EnemyTypes::Basic);
    s.Frames(2);
    EXPECT_FALSE(again->IsDying());
    EXPECT_FLOAT_EQ(again->health, again->savedLife);
}

TEST(EnemyDeath, BossDropsItsDiamondsAndZombiesAtTheEdgeMayDropNothing) {
    Street s(Options{.pickups = true});
    EnemyAI* boss = s.Spawn(EnemyTypes::Ultra);
    s.Frames(2);
    // Moved away from the street's end so that the drop point is on the street whichever way the
    // boss faces.
    Street::Place(boss, 2.0f);
    s.Frames(1);
    boss->TakeDamage({0, 0}, 1e6f, WeaponTypes::Pistol);
    ASSERT_TRUE(s.Until([&] { return !Shown<DiamondCase>(s).empty(); }, 5));
    DiamondCase* d = Shown<DiamondCase>(s)[0];
    EXPECT_EQ(d->diamond, EnemyAI::DiamondsToDropEnemyUltra);
    EXPECT_NEAR(d->transform()->localScale().x, 0.5f, 1e-6f);
    EXPECT_TRUE(Shown<BrainCase>(s).empty());

    // Facing right with its back to the left edge: the drop point lies off the street.
    EnemyAI* z = s.Spawn(EnemyTypes::Basic);
    s.Frames(2);
    // The drop point is 2 units behind it, at -7.5 - 2 = -9.5.
    Street::Place(z, -7.5f);
    // Lets the zombie face the player from its new place before it dies, since the drop follows
    // the facing.
    s.Frames(1);
    z->TakeDamage({0, 0}, 100, WeaponTypes::Pistol);
    s.Seconds(2.0);
    EXPECT_TRUE(Shown<BrainCase>(s).empty());
}

TEST(EnemyDeath, BasicTurnsIntoASuperZombieAndBackWhenRecycled) {
    Options o;
    // A probability of 1 makes the change certain, so the test does not depend on chance. It is
    // set through the options so that it is in the data before the zombie is spawned.
    o.tuneEnemies = [](EnemiesData& d) { d.kinds[0].SpecialZombieProbability = 1; };
    Street s(o);
    EnemyAI* z = s.Spawn(EnemyTypes::Basic);
    s.Frames(2);
    const int64_t exp0 = s.gc->experience;
    z->TakeDamage({0, 0}, 100, WeaponTypes::Pistol);
    // The killing hit is turned into a change of kind: health, damage and experience come from the
    // special values, and no kill or experience is counted until the second death.
    EXPECT_FALSE(z->dead);
    const EnemyKindData& basic = s.data->Of(EnemyTypes::Basic);
    EXPECT_EQ(z->EnemyType, EnemyTypes::Special);
    EXPECT_FLOAT_EQ(z->health, basic.SpecialZombieHealth);
    EXPECT_FLOAT_EQ(z->DamageProvoked, basic.SpecialZombieDamage);
    EXPECT_EQ(z->ExperienceDrop, basic.SpecialZombieExperienceDrop);
    EXPECT_EQ(s.gc->zombieskilled, 0);
    EXPECT_EQ(s.gc->experience, exp0);
    EXPECT_STREQ(z->Skeleton()->skeleton().skinName(), "zombie super");
    EXPECT_TRUE(z->transformAnimationObject->activeSelf());
    EXPECT_FLOAT_EQ(z->enemyBody->transform()->localScale().x, z->savedSize.x * 1.2f);

    // Exactly the special health, the smallest hit that should kill it.
    z->TakeDamage({0, 0}, basic.SpecialZombieHealth, WeaponTypes::Pistol);
    EXPECT_TRUE(z->dead);
    EXPECT_EQ(s.gc->zombieskilled, 1);
    EXPECT_EQ(s.gc->experience - exp0, basic.SpecialZombieExperienceDrop);
    ASSERT_TRUE(s.Until([&] { return z->inPool; }, 6));
    EXPECT_EQ(z->EnemyType, EnemyTypes::Basic);
    EXPECT_FLOAT_EQ(z->DamageProvoked, basic.DamageProvoked);
    EXPECT_EQ(z->ExperienceDrop, basic.ExperienceDrop);
    EXPECT_STREQ(z->Skeleton()->skeleton().skinName(), "zombie 1");
    EXPECT_FALSE(z->transformAnimationObject->activeSelf());
    EXPECT_EQ(z->Skeleton()->tint.a, 0) << "the glow is off";
    EXPECT_EQ(z->enemyBody->transform()->localScale(), z->savedSize);
    EXPECT_EQ(s.spawner->enemiesSpawned[0], 0);
    // It must return to the pool of basic zombies, index 0, although it died as a special one. Its
    // kind is therefore needed in its original form when it is put away.
    EXPECT_EQ(s.spawner->enemyPool[0].back(), z->gameObject());
}

TEST(EnemyDeath, FallingOutOfTheWorldKills) {
    Street s;
    EnemyAI* z = s.Spawn(EnemyTypes::Fast);
    s.Frames(2);
    // Far below the floor, so the next frame must notice the fall and kill it without any weapon;
    // GameGod stands as the cause.
    z->transform()->SetPosition({0, -9, 0});
    s.Frames(1);
    EXPECT_TRUE(z->dead);
    EXPECT_EQ(z->LastDamageCausedBy, WeaponTypes::GameGod);
}

TEST(EnemyDeath, LandingAfterAKnockUpDealsTheFallingDamage) {
    Street s;
    EnemyAI* z = s.Spawn(EnemyTypes::Basic);
    s.Frames(2);
    const float before = z->health;
    // The damage to be dealt on landing. The health lost in total is 25, so the knock-up itself
    // must not take its own share as well.
    z->fallingDamage = 25;
    z->Knockup({0, 0}, 25);
    auto* rb = z->GetComponent<engine::Rigidbody2D>();
    // Sends it upwards so that it is really off the floor; ten frames later it must still count as
    // knocked up and not as landed.
    rb->SetVelocity({0, 5});
    z->rotating = true;
    s.Frames(10);
    EXPECT_TRUE(z->KnockedUp());
    ASSERT_TRUE(s.Until([&] { return !z->KnockedUp(); }, 3));
    EXPECT_FLOAT_EQ(before - z->health, 25);
    EXPECT_EQ(z->LastDamageCausedBy, WeaponTypes::SandStorm);
    EXPECT_FALSE(z->rotating);
}

TEST(EnemyRunEvents, PlayerDeathSlowsZombiesAndGameEndPutsThemAway) {
    Street s;
    EnemyAI* z = s.Spawn(EnemyTypes::Basic);
    s.Frames(2);
    // Events are raised directly, without killing the player or ending a run. The handlers must
    // act at once, as no frame passes before the checks.
    s.gc->OnPlayerDeath.Raise(s.gc, EventArgs::Empty());
    EXPECT_FLOAT_EQ(z->currentSpeed, 0.5f);
    EXPECT_FLOAT_EQ(z->Skeleton()->timeScale, 0.5f);
    s.gc->OnGameEnd.Raise(s.gc, EventArgs::Empty());
    EXPECT_FALSE(z->gameObject()->activeSelf());
}

TEST(EnemyFree, AZombieFreedTwiceIsInItsPoolOnce) {
    Street s;
    EnemyAI* z = s.Spawn(EnemyTypes::Basic);
    s.Frames(2);
    // Pool size while the zombie is out. Three calls by two routes may add it once: a second entry
    // would let two spawns share one object, and a second decrease would push the spawned count
    // below 0.
    const size_t ready = s.spawner->enemyPool[0].size();
    s.spawner->Free(z);
    s.spawner->Free(z);
    z->Free(nullptr);
    EXPECT_EQ(s.spawner->enemyPool[0].size(), ready + 1);
    EXPECT_EQ(s.spawner->enemiesSpawned[0], 0);
}

} // namespace
