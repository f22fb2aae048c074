/*
 * Runs the spawner through simulated time and reads its public fields between steps. Each test
 * fills in Options, builds a Street from them, and then moves the clock itself with Frames,
 * Seconds or Until. A new stateIndex becomes visible before that phase has done its first work,
 * which is why many tests step one more frame before they look at the boss, the horde number or
 * the delays. KillAll clears the street, but bodies still count as out until their fade ends, so
 * the waits after it are long.
 */
#include "game/zombies/TestSpawn.h"
#include "tests/game/zombies/Street.h"

#include <gtest/gtest.h>

using namespace street;

namespace {

// Kills every zombie that is out (their bodies still fade before they go back).
int KillAll(Street& s) {
    int n = 0;
    // Pooled zombies are children of the spawner, so this walk reaches those out and those
    // waiting; the inactive ones are waiting.
    engine::Transform* t = s.spawner->transform();
    for (int i = 0; i < t->childCount(); ++i) {
        auto* z = t->GetChild(i)->gameObject()->GetComponent<EnemyAI>();
        // Bodies already dying are passed over, so the result counts new kills only.
        if (z && z->gameObject()->activeSelf() && !z->IsDying()) {
            z->TakeDamage({0, 0}, 1e7f, WeaponTypes::GameGod);
            ++n;
        }
    }
    return n;
}

// Quick phases with spawning on: only Basic zombies outside hordes.
Options Phases(GameTypes mode) {
    Options o;
    o.quietSpawner = false;
    // Street runs this after its own changes to the settings, so the shares set here are the ones
    // the spawner gets.
    o.tuneSpawner = [](SpawnerData& d) {
        d.normalTimeDuration = 3;
        d.hordeTimeDuration = 2;
        d.bossFightTimeDuration = 1;
        d.quietTime = 2;
        // With these delays about 6 zombies come in the 3 s normal phase and about 8 in the 2 s
        // horde.
        d.SpawnDelay = 0.5f;
        d.SpawnDelayInHorde = 0.25f;
        d.percentSpawnIncreased = 10;
        // The first share covers the whole range of rolls, so each roll gives a Basic.
        d.chance = {1, 0, 0, 0};
        d.chanceHorde = {1, 0, 0, 0};
    };
    // The mode is captured by value because the function object outlives this call.
    o.tuneStore = [mode](FakeStore& st) { st.type = mode; };
    return o;
}

struct Watch {
    int wins = 0;
    double winAt = -1;
    void OnPlayerDeath(Sender, const EventArgs&) {
        ++wins;
        winAt = engine::Engine::Get().time().time;
    }
};

// ------------------------------------------------------------------ the phase cycle

TEST(EnemySpawnPhases, EndlessCycleNormalHordeBossQuietWithTheirTimings) {
    Street s(Phases(GameTypes::Endless));
    Watch w;
    s.gc->OnPlayerDeath.Add<&Watch::OnPlayerDeath>(&w);
    EnemySpawn* sp = s.spawner;
    // Street has already run one frame by now, so the normal phase may be slightly older than t0;
    // the two frames of tolerance below allow for that and for the frame step.
    const double t0 = s.Now();

    // Normal: a Basic every 0.5 s.
    ASSERT_TRUE(s.Until([&] { return sp->stateIndex == EnemySpawn::HordeState; }, 4));
    EXPECT_NEAR(s.Now() - t0, 3.0, 2 * Dt);
    const int normalSpawns = sp->checkAliveZombies();
    // 3 s at 0.5 s each makes 6, with one either way for spawns that fall on the edge of the
    // phase.
    EXPECT_GE(normalSpawns, 5);
    EXPECT_LE(normalSpawns, 7);

    // Horde: faster spawns for 2 s, then it waits for the street to be clear.
    s.Frames(1);
    EXPECT_EQ(sp->hordeNumber, 1);
    EXPECT_TRUE(sp->inHorde);
    // Slightly longer than the 2 s horde. At 0.25 s each that gives 8 spawns, and the check
    // accepts 7.
    s.Seconds(2.1);
    const int hordeTotal = sp->checkAliveZombies();
    EXPECT_GE(hordeTotal - normalSpawns, 7);
    EXPECT_FALSE(sp->Spawning);
    // Time alone must not end the horde: these 3 s go well past its duration while zombies are
    // still out.
    s.Seconds(3);
    EXPECT_EQ(sp->stateIndex, EnemySpawn::HordeState) << "zombies are out";
    EXPECT_EQ(sp->checkAliveZombies(), hordeTotal) << "no spawn after the horde's time";

    KillAll(s);
    // Corpses still count until their fade ends.
    s.Seconds(2.5);
    EXPECT_EQ(sp->stateIndex, EnemySpawn::HordeState);
    ASSERT_TRUE(s.Until([&] { return sp->stateIndex == EnemySpawn::BossState; }, 3));
    EXPECT_EQ(sp->checkAliveZombies(), 0);
    s.Frames(1);
    EXPECT_EQ(sp->enemiesSpawned[static_cast<size_t>(EnemyTypes::Ultra)], 1) << "the boss";
    EXPECT_TRUE(sp->bossFight);

    // The boss phase lasts until the boss is gone, then the quiet phase shortens the delays.
    s.Seconds(2);
    EXPECT_EQ(sp->stateIndex, EnemySpawn::BossState);
    KillAll(s);
    ASSERT_TRUE(s.Until([&] { return sp->stateIndex == EnemySpawn::QuietState; }, 6));
    const double quietAt = s.Now();
    s.Frames(1);
    // Both delays lose 10 percent: 0.5 becomes 0.45 and 0.25 becomes 0.225.
    EXPECT_FLOAT_EQ(sp->SpawnDelay, 0.45f);
    EXPECT_FLOAT_EQ(sp->SpawnDelayInHorde, 0.225f);
    EXPECT_FALSE(sp->bossFight);
    EXPECT_EQ(sp->checkAliveZombies(), 0);

    ASSERT_TRUE(s.Until([&] { return sp->stateIndex == EnemySpawn::NormalState; }, 3));
    EXPECT_NEAR(s.Now() - quietAt, 2.0, 2 * Dt);
    EXPECT_EQ(w.wins, 0) << "endless mode is never won";
    // After the first horde, the normal phase spawns at the horde's pace.
    const int before = sp->checkAliveZombies();
    // At the horde delay of 0.225 s one second brings about 4 zombies, at the normal 0.45 s only
    // about 2, so a minimum of 4 tells the two apart.
    s.Seconds(1.0);
    EXPECT_GE(sp->checkAliveZombies() - before, 4);
}

TEST(EnemySpawnPhases, StoryLevelIsWonWhenTheBossPhaseEndsWithTheStreetClearAndNotBefore) {
    Street s(Phases(GameTypes::Story));
    Watch w;
    s.gc->OnPlayerDeath.Add<&Watch::OnPlayerDeath>(&w);
    EnemySpawn* sp = s.spawner;
    ASSERT_TRUE(s.Until([&] { return sp->stateIndex == EnemySpawn::HordeState; }, 4));
    // Waits out the 2 s horde first, so that nothing new spawns after KillAll and keeps the street
    // busy.
    s.Seconds(2.2);
    KillAll(s);
    ASSERT_TRUE(s.Until([&] { return sp->stateIndex == EnemySpawn::BossState; }, 6));
    s.Frames(2);
    EXPECT_EQ(w.wins, 0);
    s.Seconds(3);
    EXPECT_EQ(w.wins, 0) << "the boss is still standing";
    KillAll(s);
    // The boss's body still fades: no win yet.
    s.Seconds(2.5);
    EXPECT_EQ(w.wins, 0);
    ASSERT_TRUE(s.Until([&] { return w.wins > 0; }, 3));
    EXPECT_EQ(sp->stateIndex, EnemySpawn::QuietState);
    EXPECT_EQ(sp->checkAliveZombies(), 0);
    // Until stops on the first frame with a win, so this also catches an event raised twice in
    // that frame.
    EXPECT_EQ(w.wins, 1);
    EXPECT_TRUE(sp->spawningDisabled) << "the end of the run stops ordinary spawning";
}

TEST(EnemySpawnPhases, WithTheStreetClearTheHordeIsSkippedAndTheBossComesAtOnce) {
    Options o = Phases(GameTypes::Endless);
    // The earlier tuner is kept and called first inside the new one; the other way round it would
    // put the Basic share back.
    auto tune = o.tuneSpawner;
    o.tuneSpawner = [tune](SpawnerData& d) {
        tune(d);
        // With no shares the normal phase spawns nothing, so the street is empty when its 3 s are
        // up. The boss doesn't depend on the shares and still comes.
        d.chance = {0, 0, 0, 0};
    };
    Street s(o);
    ASSERT_TRUE(s.Until([&] { return s.spawner->stateIndex != EnemySpawn::NormalState; }, 4));
    EXPECT_EQ(s.spawner->stateIndex, EnemySpawn::BossState);
    s.Frames(1);
    EXPECT_EQ(s.spawner->hordeNumber, 0);
    EXPECT_EQ(s.spawner->enemiesSpawned[static_cast<size_t>(EnemyTypes::Ultra)], 1);
}

TEST(EnemySpawnPhases, EachEndlessCycleSpawnsFaster) {
    Options o = Phases(GameTypes::Endless);
    auto tune = o.tuneSpawner;
    o.tuneSpawner = [tune](SpawnerData& d) {
        tune(d);
        d.chance = {0, 0, 0, 0};
        d.SpawnDelay = 2;
        d.SpawnDelayInHorde = 1;
    };
    Street s(o);
    EnemySpawn* sp = s.spawner;
    // The cut of 10 percent compounds with each cycle: 2 * 0.9 = 1.8, then 1.62, then 1.458.
    const float expected[] = {1.8f, 1.62f, 1.458f};
    for (float delay : expected) {
        ASSERT_TRUE(s.Until([&] { return sp->stateIndex == EnemySpawn::BossState; }, 10));
        s.Frames(1);
        // Only the boss is out here, and the phase can't end before it is gone.
        KillAll(s);
        ASSERT_TRUE(s.Until([&] { return sp->stateIndex == EnemySpawn::QuietState; }, 10));
        s.Frames(1);
        EXPECT_NEAR(sp->SpawnDelay, delay, 1e-5f);
        // Both delays shrink by the same factor, so the starting ratio of 2 to 1 is kept.
        EXPECT_NEAR(sp->SpawnDelayInHorde, delay / 2, 1e-5f);
        ASSERT_TRUE(s.Until([&] { return sp->stateIndex == EnemySpawn::NormalState; }, 10));
    }
}

TEST(EnemySpawnPhases, PausedRunNeitherEndsAPhaseNorBringsASpawnCloser) {
    Street s(Phases(GameTypes::Endless));
    EnemySpawn* sp = s.spawner;
    s.Seconds(1.2);
    const float phaseTime = sp->currentStateTime;
    const int out = sp->checkAliveZombies();
    s.gc->Pause();
    // Counted in frames because Seconds loops until game time has moved on, which a pause may hold
    // back. 300 frames are 5 s at Dt, more than the whole 3 s normal phase.
    s.Frames(300);
    EXPECT_FLOAT_EQ(sp->currentStateTime, phaseTime);
    EXPECT_EQ(sp->checkAliveZombies(), out);
    EXPECT_EQ(sp->stateIndex, EnemySpawn::NormalState);
    s.gc->Resume();
    // Just over one spawn delay of 0.5 s, enough for at least one more zombie.
    s.Seconds(0.6);
    EXPECT_GT(sp->checkAliveZombies(), out);
}

TEST(EnemySpawnPhases, StoryDelaysFollowTheDifficultyCurveAndLateLevelsBringBigZombies) {
    Options o;
    o.tuneStore = [](FakeStore& st) {
        st.type = GameTypes::Story;
        st.progress = 0.5f;
        st.storyLevel = 3;
    };
    // The test's own curve and delays, so that tuning the shipped ones leaves it standing.
    o.tuneSpawner = [](SpawnerData& d) {
        d.DifficultyInStory.keys = {{0, 0}, {0.5f, 0.4f}, {1, 1}};
        d.StorySpawnMin = 2.6f;
        d.StorySpawnMax = 1.2f;
        d.StorySpawnHordeMin = 1.3f;
        d.StorySpawnHordeMax = 0.55f;
    };
    Street s(o);
    // Curve [[0,0],[0.5,0.4],[1,1]]: difficulty 0.4 at half the map.
    EXPECT_NEAR(s.spawner->SpawnDelay, 2.6f + (1.2f - 2.6f) * 0.4f, 1e-5f);
    EXPECT_NEAR(s.spawner->SpawnDelayInHorde, 1.3f + (0.55f - 1.3f) * 0.4f, 1e-5f);
    // A value of 0 lets Big zombies come before any horde, which the roll below relies on: 0.95
    // lies past 0.7 + 0.2, in the third share.
    EXPECT_EQ(s.spawner->SpawnFatSinceLevel, 0);
    s.spawner->chance = {0.7f, 0.2f, 0.1f, 0.1f};
    s.spawner->SpawnByRoll(0.95f);
    EXPECT_EQ(s.spawner->enemiesSpawned[static_cast<size_t>(EnemyTypes::Big)], 1);
}

// ------------------------------------------------------------------ spawns and pools

TEST(EnemySpawnRolls, RollsPickTheKindByTheSharesAndBigZombiesWaitForTheirHorde) {
    Street s;
    EnemySpawn* sp = s.spawner;
    sp->chance = {0.7f, 0.2f, 0.1f, 0.1f};
    sp->SpawnFatSinceLevel = 1;
    struct Case {
        float roll;
        int hordes;
        EnemyTypes kind;
    };
    // The shares add up to the bounds 0.7, 0.9 and 1.0, and a roll on a bound still belongs to the
    // lower kind. So 0.7 is Basic and 0.75 and 0.9 are Fast. 0.95 falls to Big, but with
    // SpawnFatSinceLevel at 1 it gives a Basic until one horde has come.
    const Case cases[] = {{0.1f, 0, EnemyTypes::Basic},  {0.7f, 0, EnemyTypes::Basic},
                          {0.75f, 0, EnemyTypes::Fast},  {0.9f, 0, EnemyTypes::Fast},
                          {0.95f, 0, EnemyTypes::Basic}, {0.95f, 1, EnemyTypes::Big}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roll);
        sp->hordeNumber = c.hordes;
        const auto before = sp->enemiesSpawned;
        sp->SpawnByRoll(c.roll);
        // Looks at each kind, so an extra spawn of the wrong one fails as well.
        for (int k = 0; k < PooledEnemyKinds; ++k)
            EXPECT_EQ(sp->enemiesSpawned[static_cast<size_t>(k)] - before[static_cast<size_t>(k)],
                      k == static_cast<int>(c.kind) ? 1 : 0);
    }
    // Shares that leave a remainder: a roll there spawns nothing.
    sp->chance = {0.5f, 0.2f, 0.1f, 0.1f};
    const int out = sp->checkAliveZombies();
    sp->SpawnByRoll(0.9f);
    EXPECT_EQ(sp->checkAliveZombies(), out);
}

TEST(EnemySpawnPools, PoolsStartAtTheirSizesAndGrowByDoublingOnlyWhenDry) {
    Options o;
    // Small sizes let a handful of spawns run a pool dry.
    o.tuneSpawner = [](SpawnerData& d) { d.MaxEnemyPoolSize = {5, 5, 3, 5}; };
    Street s(o);
    EnemySpawn* sp = s.spawner;
    for (int k = 0; k < PooledEnemyKinds; ++k)
        EXPECT_EQ(sp->createdCount(k), sp->MaxEnemyPoolSize[static_cast<size_t>(k)]);
    for (int i = 0; i < 5; ++i)
        s.Spawn(EnemyTypes::Basic);
    EXPECT_EQ(sp->createdCount(0), 5) << "five out, none made";
    EXPECT_TRUE(sp->enemyPool[0].empty());
    s.Spawn(EnemyTypes::Basic);
    EXPECT_EQ(sp->createdCount(0), 10) << "the sixth grows the pool by 5";
    EXPECT_EQ(sp->poolSize[0], 10);
    // Six of the ten are out, so these four use up the rest without growth and the next one has to
    // double the pool to 20.
    for (int i = 0; i < 4; ++i)
        s.Spawn(EnemyTypes::Basic);
    EXPECT_EQ(sp->createdCount(0), 10);
    s.Spawn(EnemyTypes::Basic);
    EXPECT_EQ(sp->createdCount(0), 20) << "a later shortage grows it by 10";
    EXPECT_EQ(sp->enemiesSpawned[0], 11);
    // Every zombie made is either out or ready, none twice.
    size_t objects = 0;
    // Children without an EnemyAI are left out. Only the Basic pool grew, so the sum is 20 + 5 + 3
    // + 5 = 33.
    for (int i = 0; i < sp->transform()->childCount(); ++i)
        if (sp->transform()->GetChild(i)->gameObject()->GetComponent<EnemyAI>())
            ++objects;
    EXPECT_EQ(objects, static_cast<size_t>(sp->createdCount(0) + sp->createdCount(1) +
                                           sp->createdCount(2) + sp->createdCount(3)));
}

TEST(EnemySpawnPools, AStreetThatKeepsKillingNeverMakesMoreZombiesThanItsPools) {
    Options o;
    o.quietSpawner = false;
    // The four durations add up to 20 s, which leaves room in the 60 s for more than one cycle
    // even when a phase waits for the street to clear.
    o.tuneSpawner = [](SpawnerData& d) {
        d.normalTimeDuration = 8;
        d.hordeTimeDuration = 6;
        d.bossFightTimeDuration = 3;
        d.quietTime = 3;
    };
    Street s(o);
    EnemySpawn* sp = s.spawner;
    const auto sizes = sp->MaxEnemyPoolSize;
    for (int second = 0; second < 60; ++second) {
        s.Seconds(1);
        // Killing every other second leaves a mix of living zombies and fading bodies, both of
        // which still hold their place in the pool's count.
        if (second % 2 == 0)
            KillAll(s);
        for (int k = 0; k < PooledEnemyKinds; ++k) {
            EXPECT_EQ(sp->createdCount(k), sizes[static_cast<size_t>(k)]) << "kind " << k;
            // Ready plus out must equal the pool's size. This works because enemiesSpawned goes
            // down again when a zombie returns; it isn't a running total.
            EXPECT_EQ(static_cast<int>(sp->enemyPool[static_cast<size_t>(k)].size()) +
                          sp->enemiesSpawned[static_cast<size_t>(k)],
                      sizes[static_cast<size_t>(k)]);
        }
    }
    // Makes sure the pools were really put to use; with few kills the checks above would prove
    // little.
    EXPECT_GT(s.gc->zombieskilled, 20);
}

TEST(EnemySpawnEvents, AfterThePlayersDeathNoOrdinarySpawnAndAtGameEndTheSpawnerStops) {
    Street s(Phases(GameTypes::Endless));
    EnemySpawn* sp = s.spawner;
    s.Seconds(1.1);
    s.gc->OnPlayerDeath.Raise(s.gc, EventArgs::Empty());
    const int out = sp->checkAliveZombies();
    // Three spawn delays long, yet 1.1 + 1.5 s stays inside the 3 s normal phase, so no phase
    // change can explain the missing spawns.
    s.Seconds(1.5);
    EXPECT_EQ(sp->checkAliveZombies(), out);
    EXPECT_TRUE(sp->spawningDisabled);
    s.gc->OnGameEnd.Raise(s.gc, EventArgs::Empty());
    // Read with no frame in between: the spawner has to switch itself off while the event is being
    // raised.
    EXPECT_FALSE(sp->gameObject()->activeSelf());
}

TEST(TestSpawnPanel, SpawnsBasicsByHandAndOnItsTimer) {
    Street s;
    engine::GameObject* at = s.engine().CreateObject("Here");
    at->transform()->SetPosition({2, FloorY, 0});
    engine::GameObject* check = s.engine().CreateObject("CheckBox");
    auto* panel = s.engine().CreateObject("TestSpawn")->AddComponent<TestSpawn>();
    panel->LocationToSpawn = at->transform();
    panel->CheckBox = check;
    panel->interval = 1;
    panel->SpawnTesting();
    EXPECT_EQ(s.spawner->enemiesSpawned[0], 1);
    // A spawn by hand moves the spawner's own point A to the panel's location.
    EXPECT_EQ(s.spawner->SpawnPositionA->position().x, 2);

    // Each call flips the timer on or off, and the check box object is shown or hidden to match.
    // Switching it on also stops the spawner's own spawning.
    panel->CheckBoxTrue();
    EXPECT_TRUE(panel->autoSpawn);
    EXPECT_TRUE(check->activeSelf());
    EXPECT_FALSE(s.spawner->Spawning);
    s.Seconds(3.05);
    // One of these came from the call by hand, so at least two must come from the 1 s timer.
    EXPECT_GE(s.spawner->enemiesSpawned[0], 3);
    panel->CheckBoxTrue();
    EXPECT_FALSE(panel->autoSpawn);
    EXPECT_FALSE(check->activeSelf());
    const int out = s.spawner->enemiesSpawned[0];
    s.Seconds(2);
    EXPECT_EQ(s.spawner->enemiesSpawned[0], out);
}

} // namespace
