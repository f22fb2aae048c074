// The small components that keep scene objects beside, over or between others.
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/battlefield/BoundsRelocator.h"
#include "game/battlefield/ExtendObjectPointToPoint.h"
#include "game/battlefield/Follow.h"
#include "game/battlefield/Minimap.h"
#include "tests/game/battlefield/EffectsFixture.h"

#include <gtest/gtest.h>

namespace {

using engine::GameObject;
using engine::Vector3;

TEST(Positioning, BoundsRelocatorSitsOnTheSideThePlayerFaces) {
    fxtest::FxHarness h;
    GameObject* player = h->CreateObject("Player");
    player->transform()->SetPosition({2, 1, 0});
    auto* skel = player->AddComponent<engine::SkeletonAnimation>();
    // The skeleton has to be set up before its flipX is written below.
    skel->Initialize("dummy");
    GameObject* box = h->CreateObject("Reach", player->transform());
    box->AddComponent<engine::BoxCollider2D>(engine::Vector2{1.5f, 1}, engine::Vector2{}, true);
    box->AddComponent<game::BoundsRelocator>()->playerSkeleton = skel;
    // The box is 1.5 wide and moves half of that, 0.75, from the player's x of 2: 2.75 when not
    // flipped, 1.25 when flipped. Its y stays at the player's 1.
    struct Case {
        bool flipped;
        float x;
    };
    for (const Case c : {Case{false, 2.75f}, Case{true, 1.25f}}) {
        // The flip is set before the frame runs, as the box is moved during the frame. The second
        // case also shows that it changes sides again later.
        skel->skeleton().flipX = c.flipped;
        h.Frame();
        EXPECT_NEAR(box->transform()->position().x, c.x, 1e-5f) << "flipped " << c.flipped;
        EXPECT_NEAR(box->transform()->position().y, 1, 1e-5f);
    }
}

TEST(Positioning, StretchFollowAndMinimap) {
    fxtest::FxHarness h;
    GameObject* a = h->CreateObject("A");
    GameObject* b = h->CreateObject("B");
    GameObject* c = h->CreateObject("C");
    b->transform()->SetPosition({3, 4, 0});
    c->transform()->SetPosition({0, 4, 0});
    GameObject* beam = h->CreateObject("Beam");
    GameObject* body = h->CreateObject("BeamBody", beam->transform());
    // A y scale other than 1 shows that stretching changes x alone and keeps the thickness.
    body->transform()->SetLocalScale({1, 0.5f, 1});
    auto* stretch = beam->AddComponent<game::ExtendObjectPointToPoint>();
    stretch->extendedObject = body->transform();
    stretch->Set(a->transform(), b->transform());
    h.Frame();
    // From (0,0) to (3,4) the angle is atan2(4, 3), about 53.13 degrees, and the length is 5. The
    // length goes straight into the body's x scale, so the body must be 1 unit long at scale 1.
    EXPECT_NEAR(beam->transform()->rotation(), 53.130102f, 1e-3f);
    EXPECT_NEAR(body->transform()->localScale().x, 5, 1e-5f);
    EXPECT_FLOAT_EQ(body->transform()->localScale().y, 0.5f);
    stretch->Set(c->transform(), b->transform()); // both ends are replaced
    h.Frame();
    // C at (0,4) to B at (3,4) is 3 long; keeping the old start at A would still give 5.
    EXPECT_NEAR(body->transform()->localScale().x, 3, 1e-5f);

    GameObject* follower = h->CreateObject("Follower");
    follower->transform()->SetPosition({0, 0, 7});
    follower->AddComponent<game::Follow>()->ObjectToFollow = b;
    h.Frame();
    // x and y come from the target, while the follower keeps its own z of 7 instead of taking B's
    // 0.
    EXPECT_EQ(follower->transform()->position(), (Vector3{3, 4, 7}));

    GameObject* cam = h->CreateObject("Minimap camera");
    cam->transform()->SetPosition({5, 2, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    // The size must be set before Minimap is added, because its bound is read below without a
    // frame in between.
    camera->orthographicSize = 3;
    auto* mini = cam->AddComponent<game::Minimap>();
    // orthographicSize is half the view height, so 3 gives a height of 6 and, at 16:9, a width of
    // about 10.67.
    EXPECT_NEAR(mini->bound.h, 6, 1e-5f);
    EXPECT_NEAR(mini->bound.w, 6 * 16.0f / 9.0f, 1e-4f);
    h.Frame();
    // y is the starting 2 plus the half height 3 less 0.5, which is 4.5; x and z go to 0 from 5
    // and -10.
    EXPECT_EQ(cam->transform()->position(), (Vector3{0, 2 + 3 - 0.5f, 0}));
}

} // namespace
