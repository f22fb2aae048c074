// The preview scene runs every effect at once: once its pools are warm a frame allocates
// nothing, and no pool grows.
#include "game/battlefield/BloodRenderer.h"
#include "game/battlefield/TrailManager.h"
#include "scenes/Scenes.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(BackdropPreview, EveryEffectFiringAllocatesNothingPerFrame) {
    for (const char* backdrop : {"Normal", "Frankenstein"}) {
        ::setenv("GRAVEMIRE_BACKDROP", backdrop, 1);
        gmtest::Harness h;
        scenes::InstallModules(h.engine());
        scenes::RegisterAll(h.engine());
        ASSERT_TRUE(h->LoadSceneNow("BackdropPreview"));
        h.Seconds(8); // a whole firing cycle fills every list the effects use
        auto* blood = h->FindObjectOfType<game::BloodRenderer>();
        ASSERT_NE(blood, nullptr);
        const int poolBefore = blood->animatorPoolSize;
        const uint64_t before = gmtest::ThreadAllocationCount();
        h.Seconds(14);
        EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u) << backdrop;
        EXPECT_EQ(blood->animatorPoolSize, poolBefore) << backdrop;
        EXPECT_EQ(game::TrailManager::Get()->trailCount(), 21) << backdrop;
    }
    ::unsetenv("GRAVEMIRE_BACKDROP");
}

} // namespace
