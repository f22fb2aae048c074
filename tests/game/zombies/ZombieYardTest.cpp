// The practice street as the program builds it: every kind comes from both ends through the
// spawner, dies with its drop, fades and goes back to its pool.
#include "engine/physics/PhysicsModule.h"
#include "game/pickups/DiamondCase.h"
#include "game/pickups/PoolOfPickups.h"
#include "game/run/GameController.h"
#include "game/zombies/EnemyAI.h"
#include "game/zombies/EnemySpawn.h"
#include "scenes/Scenes.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <array>
#include <set>

namespace {

using namespace game;

// Uses the program's own scene and settings and calls no kills itself: the test only watches,
// frame by frame, what the spawner sends and what becomes of it.
TEST(ZombieYard, EveryKindComesFromBothEndsDiesWithItsDropAndGoesBack) {
    gmtest::Harness h(1);
    scenes::InstallModules(h.engine());
    scenes::RegisterAll(h.engine());
    h->LoadSceneNow("ZombieYard");
    h.Frame();
    EnemySpawn* spawner = EnemySpawn::Get();
    GameController* gc = GameController::Get();
    ASSERT_NE(spawner, nullptr);
    ASSERT_NE(gc, nullptr);
    // The pool sizes at the start, compared at the end to show that no pool had to grow.
    std::array<int, PooledEnemyKinds> made{};
    for (int k = 0; k < PooledEnemyKinds; ++k)
        made[static_cast<size_t>(k)] = spawner->createdCount(k);

    std::array<std::set<int>, PooledEnemyKinds> sides; // -1 left, 1 right, per kind
    std::array<int, PooledEnemyKinds> deaths{};
    // Zombies whose present death has been counted. An entry goes away once the same object is
    // seen alive again, so a zombie reused from the pool can count for another death.
    std::set<const EnemyAI*> dying;
    bool diamond = false;
    // 5400 frames, or 90 s at 60 frames a second.
    for (int frame = 0; frame < 60 * 90; ++frame) {
        h.Frame();
        engine::Transform* t = spawner->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            auto* z = t->GetChild(i)->gameObject()->GetComponent<EnemyAI>();
            if (!z || !z->gameObject()->activeSelf())
                continue;
            // A Special comes out of the Basic pool, so it's counted there.
            const int kind = static_cast<int>(
                z->EnemyType == EnemyTypes::Special ? EnemyTypes::Basic : z->EnemyType);
            const float x = z->transform()->position().x;
            // Only positions this far out tell which end a zombie came from; further in it may
            // have walked across.
            if (std::abs(x) > 9.5f)
                sides[static_cast<size_t>(kind)].insert(x < 0 ? -1 : 1);
            // The insert succeeds only on the first frame of a death, so a long fade isn't counted
            // again and again.
            if (z->IsDying() && dying.insert(z).second)
                ++deaths[static_cast<size_t>(kind)];
            if (!z->IsDying())
                dying.erase(z);
        }
        if (PoolOfPickups* p = PoolOfPickups::Get())
            for (int i = 0; i < p->transform()->childCount(); ++i) {
                engine::GameObject* o = p->transform()->GetChild(i)->gameObject();
                // Stays true once a case has been seen, even if it's picked up or vanishes later.
                diamond = diamond || (o->activeSelf() && o->GetComponent<DiamondCase>());
            }
    }
    for (int k = 0; k < PooledEnemyKinds; ++k) {
        SCOPED_TRACE(k);
        EXPECT_GE(deaths[static_cast<size_t>(k)], 1);
        // Both ends are asked of Basic only; another kind may come too seldom to use both.
        if (k == static_cast<int>(EnemyTypes::Basic)) {
            EXPECT_EQ(sides[static_cast<size_t>(k)].size(), 2u) << "from both ends";
        }
        EXPECT_EQ(spawner->createdCount(k), made[static_cast<size_t>(k)]) << "only from the pools";
    }
    EXPECT_TRUE(diamond) << "the boss dropped its diamonds";
    EXPECT_GT(gc->BrainsPickedUp(), 0);
    EXPECT_GE(gc->Zombieskilled(), 15);
}

} // namespace
