// Poses against hand-worked values: chains, curves, setup-relative keys, mixing, layering, flip.
#include "Fixtures.h"

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

constexpr float kEps = 1e-4f;

// The skeleton posed by one animation, `seconds` into it.
Skeleton PoseAt(const std::shared_ptr<SkeletonData>& data, const char* anim, float seconds) {
    Skeleton s(data);
    AnimationState st(data);
    st.SetAnimation(0, anim, false);
    st.Update(seconds);
    st.Apply(s);
    s.UpdateWorldTransform();
    return s;
}

void ExpectNear(Vector2 got, Vector2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, kEps) << what;
    EXPECT_NEAR(got.y, want.y, kEps) << what;
}

} // namespace

TEST(SkeletonPose, TwoBoneChainRotatedMatchesHandWorkedPositions) {
    // Both bones rotate 0 → 90 over 1 s; the lower one adds to the upper one's angle.
    const float h = std::sqrt(0.5f);
    struct Case {
        float t;
        Vector2 lowerOrigin, lowerTip;
        float lowerWorldRotation;
    } cases[] = {
        {0.0f, {1, 0}, {2, 0}, 0},
        {0.5f, {h, h}, {h, 1 + h}, 90},
        {1.0f, {0, 1}, {-1, 1}, 180},
    };
    auto data = skeltest::Chain();
    for (const Case& c : cases) {
        Skeleton s = PoseAt(data, "bend", c.t);
        const Bone& lower = *s.FindBone("lower");
        ExpectNear(lower.WorldPosition(), c.lowerOrigin, "origin");
        ExpectNear(lower.LocalToWorld({1, 0}), c.lowerTip, "tip");
        EXPECT_NEAR(std::fabs(lower.WorldRotation()), c.lowerWorldRotation, 1e-3f) << "t=" << c.t;
    }
}

TEST(SkeletonPose, CurvesSteppedHoldsAndBezierEases) {
    struct Case {
        const char* anim;
        float t;
        float upperRotation;
    } cases[] = {
        {"step", 0.5f, 10}, // stepped: the first key's value until the next key
        {"step", 0.99f, 10},      {"step", 1.0f, 50}, // the next key, linear from here
        {"step", 1.5f, 70},       {"step", 2.0f, 90},
        {"ease", 0.5f, 50}, // a symmetric ease passes the middle at the middle
        {"ease", 0.25f, 10.589f},
    };
    auto data = skeltest::Chain();
    for (const Case& c : cases) {
        Skeleton s = PoseAt(data, c.anim, c.t);
        EXPECT_NEAR(s.FindBone("upper")->rotation, c.upperRotation, 2e-3f)
            << c.anim << " t=" << c.t;
    }
}

TEST(SkeletonPose, BoneKeysAreRelativeToTheSetupPose) {
    auto data = skeltest::Chain();
    Skeleton s = PoseAt(data, "move", 0.1f);
    const Bone& lower = *s.FindBone("lower");
    EXPECT_FLOAT_EQ(lower.x, 1 + 1); // setup x 1 + key 1
    EXPECT_FLOAT_EQ(lower.y, 0 + 2);
    EXPECT_FLOAT_EQ(lower.scaleX, 1.5f); // setup 1 × key
    EXPECT_FLOAT_EQ(lower.scaleY, 0.5f);

    // Changing the shared setup pose moves every posed instance with it.
    data->FindBone("lower")->scaleX = 2;
    Skeleton t = PoseAt(data, "move", 0.1f);
    EXPECT_FLOAT_EQ(t.FindBone("lower")->scaleX, 3.0f);
}

TEST(SkeletonPose, MixHalfWayBlendsSharedFadesOldAndFadesInNew) {
    // hold30 keys rotation 30 and x +1; hold90 keys rotation 90 and scale 2; default mix 0.2 s.
    auto data = skeltest::Chain();
    Skeleton s(data);
    AnimationState st(data);
    st.SetAnimation(0, "hold30", true);
    st.Update(0.05f);
    st.SetAnimation(0, "hold90", true);
    st.Update(0.1f); // half of the mix
    st.Apply(s);
    const Bone& upper = *s.FindBone("upper");
    EXPECT_NEAR(upper.rotation, 60, kEps); // both key it: 30 → 90 half-way
    EXPECT_NEAR(upper.x, 0.5f, kEps);      // only the old one: back toward setup 0
    EXPECT_NEAR(upper.scaleX, 1.5f, kEps); // only the new one: from setup 1 toward 2

    st.Update(0.1f); // mix done
    st.Apply(s);
    EXPECT_NEAR(upper.rotation, 90, kEps);
    EXPECT_NEAR(upper.x, 0, kEps);
    EXPECT_NEAR(upper.scaleX, 2, kEps);
    st.Update(0); // the old entry is let go once that pose has been applied
    EXPECT_EQ(st.GetCurrent(0)->mixingFrom, nullptr);
}

TEST(SkeletonPose, PairMixOverridesDefaultAndMixesTheShortWayRound) {
    auto data = skeltest::Chain();
    EXPECT_FLOAT_EQ(data->GetMix(data->FindAnimation("bend"), data->FindAnimation("step")), 0);
    EXPECT_FLOAT_EQ(data->GetMix(data->FindAnimation("step"), data->FindAnimation("bend")), 0.2f);

    // Blending rotations goes the short way round: 170 → -170 passes 180, not 0.
    Skeleton s(data);
    Timeline tl = data->FindAnimation("hold30")->timelines[0];
    s.FindBone("upper")->rotation = 170;
    Animation::ApplyTimeline(tl, s, 0, 0.5f); // toward 30
    EXPECT_NEAR(s.FindBone("upper")->rotation, 100, kEps);
    s.FindBone("upper")->rotation = 170;
    tl.values = {-170};
    Animation::ApplyTimeline(tl, s, 0, 0.5f);
    EXPECT_NEAR(std::fmod(s.FindBone("upper")->rotation + 360, 360.0f), 180, kEps);
}

TEST(SkeletonPose, HigherTrackOverridesLowerByItsWeight) {
    auto data = skeltest::Chain();
    Skeleton s(data);
    AnimationState st(data);
    st.SetAnimation(0, "hold30", true);
    TrackEntry* top = st.SetAnimation(1, "hold90", true);
    st.Update(0.1f);
    st.Apply(s);
    EXPECT_NEAR(s.FindBone("upper")->rotation, 90, kEps);
    EXPECT_NEAR(s.FindBone("upper")->x, 1, kEps); // only track 0 keys it
    top->alpha = 0.5f;
    st.Apply(s);
    EXPECT_NEAR(s.FindBone("upper")->rotation, 60, kEps);

    // A cleared track leaves the pose as it was; setup pose is the game's call.
    st.ClearTracks();
    st.Update(0.1f);
    st.Apply(s);
    EXPECT_NEAR(s.FindBone("upper")->rotation, 60, kEps);
    s.SetBonesToSetupPose();
    EXPECT_EQ(s.FindBone("upper")->rotation, 0);
}

TEST(SkeletonPose, EmptyAnimationFadesTrackOutToWhatLiesBeneath) {
    auto data = skeltest::Chain();
    Skeleton s(data);
    AnimationState st(data);
    st.SetAnimation(0, "hold30", true);
    st.SetAnimation(1, "hold90", true);
    st.Update(0.1f);
    st.SetEmptyAnimation(1, 0.4f);
    st.Update(0.1f); // a quarter of the fade
    st.Apply(s);
    EXPECT_NEAR(s.FindBone("upper")->rotation, 90 - 60 * 0.25f, kEps);
    EXPECT_NEAR(s.FindBone("upper")->scaleX, 2 - 0.25f, kEps);
    st.Update(0.4f);
    st.Apply(s);
    EXPECT_NEAR(s.FindBone("upper")->rotation, 30, kEps);
    EXPECT_NEAR(s.FindBone("upper")->scaleX, 1, kEps);
}

TEST(SkeletonPose, FlipXMirrorsTheWholeSkeleton) {
    auto data = skeltest::Chain();
    Skeleton s = PoseAt(data, "bend", 0.5f);
    const Vector2 before = s.FindBone("lower")->LocalToWorld({1, 0});
    s.flipX = true;
    s.UpdateWorldTransform();
    const Vector2 after = s.FindBone("lower")->LocalToWorld({1, 0});
    ExpectNear(after, {-before.x, before.y}, "mirrored tip");
    EXPECT_NEAR(s.FindBone("upper")->WorldRotation(), 180 - 45, 1e-3f);
}

TEST(SkeletonPose, LoopedAnimationWrapsAndNonLoopedHoldsItsLastPose) {
    auto data = skeltest::Chain();
    Skeleton s(data);
    AnimationState st(data);
    st.SetAnimation(0, "bend", true);
    st.SetAnimation(1, "step", false);
    st.Update(2.5f);
    st.Apply(s);
    EXPECT_NEAR(s.FindBone("lower")->rotation, 45, kEps); // bend at 0.5 of its third loop
    EXPECT_NEAR(s.FindBone("upper")->rotation, 90, kEps); // step held at its end
    EXPECT_TRUE(st.GetCurrent(1)->IsComplete());
}
