// The component in a running engine: scaled time drives it, the object's transform places it,
// bone positions come out in world space, files load once and are shared.
#include "Fixtures.h"

#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonCache.h"
#include "tests/support/AllocCounter.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

using namespace engine;

namespace {

// A skeleton point p should come out at pos + scale × p: with pos (5, 1) and scale 2, the point
// (1, 0) lands at (7, 1).
SkeletonAnimation* MakeChain(gmtest::Harness& h, Vector3 pos, Vector3 scale) {
    GameObject* go = h->CreateObject("chain");
    go->transform()->SetPosition(pos);
    go->transform()->SetLocalScale(scale);
    return go->AddComponent<SkeletonAnimation>(skeltest::Chain());
}

} // namespace

TEST(SkeletonAnimationComponent, ScaledFrameTimeAndObjectTransformPlaceTheBones) {
    gmtest::Harness h;
    SkeletonAnimation* anim = MakeChain(h, {5, 1, 0}, {2, 2, 1});
    anim->SetAnimation(0, "bend", false);
    anim->timeScale = 2; // 15 frames of 1/60 s = 0.5 s of animation
    h.Frames(15);
    // "bend" turns at 90° per second, so 0.5 s gives 45°. lower sits one unit along upper, at
    // (√0.5, √0.5), and the object's scale of 2 doubles that to about 1.414.
    const float k = 2 * std::sqrt(0.5f);
    Vector2 lower = anim->GetBoneWorldPosition("lower");
    EXPECT_NEAR(lower.x, 5 + k, 1e-3f);
    EXPECT_NEAR(lower.y, 1 + k, 1e-3f);
    EXPECT_NEAR(anim->BoneWorldRotation(*anim->skeleton().FindBone("upper")), 45, 0.05f);

    // The engine's time scale slows it too.
    h->time().timeScale = 0.5f;
    h.Frames(15); // 15 × 1/60 × 0.5 × 2 = 0.25 s more: 0.75 of the way, 67.5°
    EXPECT_NEAR(anim->skeleton().FindBone("upper")->rotation, 67.5f, 0.05f);

    // Flip mirrors about the object's origin.
    anim->skeleton().flipX = true;
    // The frame that applies the flip also advances the animation by 1/60 s, another 1.5° to about
    // 69°, which is why c is worked out from the bone's current rotation and not from 67.5°.
    h.Frame();
    lower = anim->GetBoneWorldPosition("lower");
    const float c = 2 * std::cos(anim->skeleton().FindBone("upper")->rotation * Deg2Rad);
    EXPECT_NEAR(lower.x, 5 - c, 2e-3f);
}

TEST(SkeletonAnimationComponent, DrawsInWorldSpaceWithItsLayerAndColours) {
    gmtest::Harness h;
    SkeletonAnimation* anim = MakeChain(h, {-3, 0, 0}, {1, 1, 1});
    anim->sortingLayer = SortingLayer::Enemies;
    anim->sortingOrder = 4;
    h.Frame();
    DrawList out;
    anim->Draw(out);
    ASSERT_EQ(out.cmds.size(), 1u);
    EXPECT_EQ(out.cmds[0].layer, SortingLayer::Enemies);
    EXPECT_EQ(out.cmds[0].order, 4);
    // The object stands at x = -3, so a mesh drawn in local space, around 0, would break this
    // upper limit of -0.9.
    for (const Vertex& v : out.vertices)
        EXPECT_LT(v.x, -3 + 2.1f);
    for (const Vertex& v : out.vertices)
        EXPECT_GT(v.x, -3 - 0.6f);

    // Its colour is the skeleton's; a fade to alpha 0 leaves nothing to draw.
    IColorTarget* target = anim;
    target->SetColor(Color::white().WithAlpha(0.5f));
    EXPECT_EQ(anim->skeleton().color.a, 0.5f);
    out.Clear();
    anim->Draw(out);
    EXPECT_EQ(out.vertices[0].a, 128);
    anim->tint = {1, 1, 1, 1}; // flash: brightens, keeps alpha
    out.Clear();
    anim->Draw(out);
    // The flash adds 1 to the red box's green of 0, giving 255, while the tint's own alpha of 1
    // must leave the 128 alone.
    EXPECT_EQ(out.vertices[0].g, 255);
    EXPECT_EQ(out.vertices[0].a, 128);
    target->SetColor(Color::clear());
    out.Clear();
    anim->Draw(out);
    EXPECT_TRUE(out.vertices.empty());
}

TEST(SkeletonAnimationComponent, LoadsByNameOnceAndReportsUnknownBones) {
    gmtest::Harness h;
    // The cache is shared across tests; entries left by an earlier one would upset the Size() of 1
    // expected below.
    SkeletonCache::Clear();
    auto* a = h->CreateObject("a")->AddComponent<SkeletonAnimation>();
    auto* b = h->CreateObject("b")->AddComponent<SkeletonAnimation>();
    a->Initialize("dummy");
    b->Initialize("dummy");
    EXPECT_EQ(&a->data(), &b->data());
    EXPECT_EQ(SkeletonCache::Size(), 1);
    // The failed call must leave a on its earlier skeleton: the lines below still use a->data()
    // and expect 'dummy' in the log.
    EXPECT_THROW(a->Initialize("no-such-skeleton"), DataError);

    // Game code writes into the shared data; every instance sees it.
    a->data().FindAnimation("pickup")->duration = 0.45f;
    EXPECT_FLOAT_EQ(b->data().FindAnimation("pickup")->duration, 0.45f);

    a->transform()->SetPosition({7, 8, 0});
    skeltest::LogCapture logs;
    const Vector2 p = a->GetBoneWorldPosition("ala");
    // An unknown bone does not throw: the caller gets the object's own position back, and one line
    // is logged.
    EXPECT_EQ(p, Vector2(7, 8));
    ASSERT_EQ(logs.lines.size(), 1u);
    EXPECT_NE(logs.lines[0].find("skeleton 'dummy': unknown bone 'ala'"), std::string::npos);

    auto* none = h->CreateObject("none")->AddComponent<SkeletonAnimation>();
    EXPECT_FALSE(none->valid());
    EXPECT_THROW(none->skeleton(), GameError);
    h.Frame(); // an uninitialised component does nothing
}

TEST(SkeletonAnimationComponent, AnimatedFramesDoNotAllocate) {
    gmtest::Harness h;
    std::vector<SkeletonAnimation*> anims;
    for (int i = 0; i < 8; ++i) {
        auto* s = h->CreateObject("z")->AddComponent<SkeletonAnimation>();
        s->Initialize("dummy");
        s->SetAnimation(0, "caminata", true);
        s->SetAnimation(1, "parpadeo", true);
        anims.push_back(s);
    }
    DrawList out;
    auto frame = [&](int i) {
        // Switches to "caminata" at frames 0, 60, … and to "quieto" at 30, 90, …, so changes of
        // animation are measured as well as steady play.
        if (i % 30 == 0)
            for (auto* s : anims)
                s->SetAnimation(0, i % 60 ? "quieto" : "caminata", true);
        h.Frame();
        out.Clear();
        for (auto* s : anims)
            s->Draw(out);
    };
    // Warm-up: 120 frames pass through both animations twice and let buffers grow before counting
    // starts. The 300 measured frames then contain ten more switches.
    for (int i = 0; i < 120; ++i)
        frame(i);
    const uint64_t before = gmtest::ThreadAllocationCount();
    for (int i = 120; i < 420; ++i)
        frame(i);
    EXPECT_EQ(gmtest::ThreadAllocationCount() - before, 0u);
}

TEST(SkeletonCachePrefetch, ReadsAFolderOnWorkersAndABadFileFailsItsGetUntilFixed) {
    SkeletonCache::Clear();
    gmtest::TempDir dir;
    const std::filesystem::path assets = GM_SOURCE_ASSETS;
    std::filesystem::copy_file(assets / "skeletons" / "dummy.json", dir.path() / "dummy.json");
    std::filesystem::copy_file(assets / "skeletons" / "zombie_fast.json",
                               dir.path() / "zombie_fast.json");
    { std::ofstream(dir.path() / "broken.json") << "{\"version\": 1, \"bones\": ["; }
    // The count takes in the broken file, whose failure surfaces later in Get; Size() further down
    // counts just the two good ones.
    EXPECT_EQ(SkeletonCache::Prefetch(dir.path()), 3);
    EXPECT_EQ(SkeletonCache::Prefetch(dir.path()), 0) << "nothing is read twice";
    const auto dummy = SkeletonCache::Get(dir.path() / "dummy.json");
    ASSERT_NE(dummy, nullptr);
    EXPECT_NE(dummy->FindAnimation("pickup"), nullptr);
    EXPECT_EQ(SkeletonCache::Get(dir.path() / "dummy.json"), dummy);
    EXPECT_NE(SkeletonCache::Get(dir.path() / "zombie_fast.json"), nullptr);
    // A try/catch instead of EXPECT_THROW, because the message must also name the file.
    try {
        SkeletonCache::Get(dir.path() / "broken.json");
        ADD_FAILURE() << "a broken file loads";
    } catch (const DataError& e) {
        EXPECT_NE(std::string(e.what()).find("broken.json"), std::string::npos) << e.what();
    }
    EXPECT_EQ(SkeletonCache::Size(), 2);
    // A failed Get must not be remembered as final: the next one has to read the repaired file.
    // copy_file needs overwrite_existing because the target already exists.
    std::filesystem::copy_file(assets / "skeletons" / "dummy.json", dir.path() / "broken.json",
                               std::filesystem::copy_options::overwrite_existing);
    EXPECT_NE(SkeletonCache::Get(dir.path() / "broken.json"), nullptr);
    SkeletonCache::Clear();
}
