/*
 * Checks the animator's state machine and its property clips at run time. Most tests share the
 * machine from ComboController(), which Fixture puts on an object together with a callback that
 * logs the skeleton animations asked for. A test sets parameters, advances the harness by frames
 * or seconds, and reads the current state. Parameter changes take effect on the next frame, not at
 * the call.
 */
#include "engine/render/Animator.h"
#include "engine/Error.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/support/Harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Animator;
using engine::AnimatorController;
using engine::AnimatorState;
using engine::ParameterKind;

AnimatorState State(std::string name, float length = 1.0f, std::string skeleton = {}) {
    AnimatorState s;
    s.name = std::move(name);
    s.length = length;
    s.skeletonAnimation = std::move(skeleton);
    return s;
}

// The combo display: hidden ⇄ shown on the bool "display", a one-shot "bounce" while shown
// that returns by itself, and an any-state "hit" trigger.
std::shared_ptr<AnimatorController> ComboController() {
    // Parameters and states are added before the transitions that name them, because
    // AddTransition() and When() refuse unknown names with a GameError.
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("display", ParameterKind::Bool);
    c->AddParameter("bounce", ParameterKind::Trigger);
    c->AddParameter("hit", ParameterKind::Trigger);
    c->AddState(State("Hidden", 1.0f, "idle"));
    c->AddState(State("Shown", 1.0f, "caminata"));
    c->AddState(State("Bounce", 0.5f, "salto"));
    c->AddState(State("Hit", 0.25f));
    c->AddTransition("Hidden", "Shown").When("display");
    c->AddTransition("Shown", "Hidden").WhenNot("display");
    c->AddTransition("Shown", "Bounce").When("bounce");
    // The exit time counts in lengths of the state, not in seconds: 1.0 leaves Bounce after 0.5 s
    // and Hit after 0.25 s.
    c->AddTransition("Bounce", "Shown").AfterExitTime(1.0f);
    // An empty source name makes this an any-state transition.
    c->AddTransition("", "Hit").When("hit");
    c->AddTransition("Hit", "Hidden").AfterExitTime(1.0f);
    return c;
}

// The callback captures this, so a Fixture must stay where it was constructed and must not be
// copied or moved.
struct Fixture {
    gmtest::Harness h;
    Animator* anim = nullptr;
    std::vector<std::string> played;
    Fixture() {
        h->BeginBuild();
        auto* o = h->CreateObject("combo");
        anim = o->AddComponent<Animator>();
        // Controller and callback are set before EndBuild(), so they are in place when the
        // animator starts. The state is already Hidden before the first frame.
        anim->controller = ComboController();
        anim->skeletonPlayer = [this](std::string_view name, bool) { played.emplace_back(name); };
        h->EndBuild();
    }
};

TEST(AnimatorTest, BoolsAndTriggersDriveTransitions) {
    Fixture f;
    EXPECT_EQ(f.anim->currentStateName(), "Hidden");
    f.anim->SetTrigger("bounce"); // not tested from Hidden: stays set
    f.h.Frame();
    EXPECT_EQ(f.anim->currentStateName(), "Hidden");

    f.anim->SetBool("display", true);
    // One frame takes one transition. Both "display" and the waiting "bounce" are set, yet this
    // frame ends in Shown and Bounce follows in the next.
    f.h.Frame();
    EXPECT_EQ(f.anim->currentStateName(), "Shown");
    f.h.Frame(); // the pending trigger is taken now, and consumed
    EXPECT_EQ(f.anim->currentStateName(), "Bounce");
    f.h.Seconds(0.45);
    EXPECT_EQ(f.anim->currentStateName(), "Bounce");
    f.h.Seconds(0.1); // past its 0.5 s length
    EXPECT_EQ(f.anim->currentStateName(), "Shown");
    f.h.Frames(5);
    EXPECT_EQ(f.anim->currentStateName(), "Shown"); // trigger was consumed: no second bounce

    f.anim->SetBool("display", false);
    f.h.Frame();
    EXPECT_EQ(f.anim->currentStateName(), "Hidden");
    // One entry per state entered, the default state included: Hidden, Shown, Bounce, Shown,
    // Hidden.
    EXPECT_EQ(f.played,
              (std::vector<std::string>{"idle", "caminata", "salto", "caminata", "idle"}));
}

TEST(AnimatorTest, AnyStateTransitionWinsAndDoesNotRepeat) {
    Fixture f;
    f.anim->SetBool("display", true);
    // From Hidden both the transition to Shown and the one to Hit are now open, so the result
    // depends on which is checked first.
    f.anim->SetTrigger("hit");
    f.h.Frame(); // any-state transitions are checked first
    EXPECT_EQ(f.anim->currentStateName(), "Hit");
    f.h.Frame();
    EXPECT_EQ(f.anim->currentStateName(), "Hit"); // consumed; no re-entry each frame
    f.h.Seconds(0.3);
    // Hit ends after 0.25 s and leads to Hidden, but "display" is still true and leads on to
    // Shown. The check therefore asks just that Hit is over.
    EXPECT_NE(f.anim->currentStateName(), "Hit");
}

TEST(AnimatorTest, ReactivationRestartsAtTheDefaultState) {
    Fixture f;
    f.anim->SetBool("display", true);
    f.h.Frame();
    ASSERT_EQ(f.anim->currentStateName(), "Shown");
    f.anim->gameObject()->SetActive(false);
    f.anim->gameObject()->SetActive(true);
    // No frame runs after reactivation: the reset to the default state is immediate, and it clears
    // the parameters too.
    EXPECT_EQ(f.anim->currentStateName(), "Hidden");
    EXPECT_FALSE(f.anim->GetBool("display"));
}

TEST(AnimatorTest, UnknownNamesWarnAndChangeNothing) {
    Fixture f;
    // On a running animator a wrong name or a wrong kind of parameter is ignored without an
    // exception. Building a controller is stricter and throws, also for a Float used as a plain
    // condition.
    f.anim->SetTrigger("nope");
    f.anim->SetBool("bounce", true); // a trigger, not a bool
    f.anim->Play("Nowhere");
    f.h.Frame();
    EXPECT_EQ(f.anim->currentStateName(), "Hidden");
    AnimatorController c;
    c.AddState(State("A"));
    EXPECT_THROW(c.AddTransition("A", "B"), engine::GameError);
    EXPECT_THROW(c.AddTransition("A", "A").When("missing"), engine::GameError);
    c.AddParameter("speed", ParameterKind::Float);
    EXPECT_THROW(c.AddTransition("A", "A").When("speed"), engine::GameError);
}

TEST(AnimatorTest, PropertyClipAnimatesChildScaleAndColour) {
    gmtest::Harness h;
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = "pop";
    clip->length = 1.0f;
    // The path names a child of the animator's object. Scale goes from 0 to 2 in one second, so
    // 0.25 s gives 0.5 and 0.75 s gives 1.5.
    clip->tracks.push_back({"label", engine::AnimatedProperty::Scale, {{0, 0}, {1, 2}}});
    // The final true makes the track stepped. Interpolated, alpha would be 0.5 at 0.25 s; stepped,
    // it is still 1 there and drops to 0 at the key at 0.5 s.
    clip->tracks.push_back({"label", engine::AnimatedProperty::ColorA, {{0, 1}, {0.5f, 0}}, true});
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("show", ParameterKind::Trigger);
    c->AddState(State("Idle"));
    AnimatorState pop = State("Pop");
    pop.clip = clip;
    c->AddState(pop);
    c->AddTransition("Idle", "Pop").When("show");

    h->BeginBuild();
    auto* root = h->CreateObject("popup");
    auto* label = h->CreateObject("label", root->transform());
    auto* sprite = label->AddComponent<engine::SpriteRenderer>();
    auto* anim = root->AddComponent<Animator>();
    anim->controller = c;
    anim->useUnscaledTime = true; // popups animate while the game is frozen
    h->EndBuild();

    // Scaled time now stands still, so progress in the clip can come only from useUnscaledTime.
    h->time().timeScale = 0;
    anim->SetTrigger("show");
    h.Frame();
    ASSERT_TRUE(anim->IsInState("Pop"));
    h.Seconds(0.25);
    EXPECT_NEAR(label->transform()->localScale().x, 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 1.0f); // stepped: holds until 0.5
    h.Seconds(0.5);
    EXPECT_NEAR(label->transform()->localScale().y, 1.5f, 0.05f);
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.0f);
}

} // namespace
