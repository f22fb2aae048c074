/*
 * Builds animator state machines in code from keyframe clips, states and transitions. Clip, Track
 * and State are shorthands that fill the engine's structures, and each controller function
 * combines them into one graph. The names of parameters, states and child paths are a contract
 * with the code that sets or watches them and with the objects being animated, so a rename here
 * must be made there too.
 */
#include "game/hud/HudAnimators.h"

#include "game/hud/ContinueCountdown.h"

#include <string>

namespace game::hud {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::AnimatorController;
using engine::AnimatorState;
using engine::ParameterKind;
using engine::PropertyTrack;

namespace {

std::shared_ptr<const AnimationClip> Clip(std::string name, float length, bool loop,
                                          std::vector<PropertyTrack> tracks) {
    auto c = std::make_shared<AnimationClip>();
    c->name = std::move(name);
    c->length = length;
    c->loop = loop;
    c->tracks = std::move(tracks);
    return c;
}

// keys are pairs of time in seconds and value. The tracks of Active pass stepped as true, because
// an on/off value has nothing in between to blend through.
PropertyTrack Track(std::string path, AnimatedProperty p, std::vector<PropertyTrack::Key> keys,
                    bool stepped = false) {
    PropertyTrack t;
    t.path = std::move(path);
    t.property = p;
    t.keys = std::move(keys);
    t.stepped = stepped;
    return t;
}

AnimatorState State(std::string name, std::shared_ptr<const AnimationClip> clip = nullptr) {
    AnimatorState s;
    s.name = std::move(name);
    s.clip = std::move(clip);
    // Exit times are measured in lengths of the state, so the state takes over its clip's length;
    // without a clip the default length stays.
    if (s.clip)
        s.length = s.clip->length;
    return s;
}

} // namespace

std::shared_ptr<const AnimatorController> BumpController(const char* trigger, float scale) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter(trigger, ParameterKind::Trigger);
    c->AddState(
        State("Idle", Clip("Idle", 0.1f, false, {Track("", AnimatedProperty::Scale, {{0, 1}})})));
    // The scale overshoots, dips to 0.94 and ends on exactly 1, the value Idle holds, so the
    // return to Idle shows no jump.
    c->AddState(State("Bump", Clip("Bump", 0.28f, false,
                                   {Track("", AnimatedProperty::Scale,
                                          {{0, 1}, {0.08f, scale}, {0.18f, 0.94f}, {0.28f, 1}})})));
    // ToSelf lets a trigger that arrives during a bump start the bump over.
    c->AddTransition("", "Bump").When(trigger).ToSelf();
    c->AddTransition("Bump", "Idle").AfterExitTime(1.0f);
    return c;
}

// The way in is Hidden, Show, Visible; Bounce is a side trip from Visible, and Hide leads back to
// Hidden. Show ends at scale 1 and rotation -6, which is where Visible and Bounce begin and end,
// so these clips join without a jump. Keep those end values equal when tuning one of them.
std::shared_ptr<const AnimatorController> ComboController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("display", ParameterKind::Bool);
    c->AddParameter("bounce", ParameterKind::Trigger);
    c->AddState(State("Hidden", Clip("Hidden", 0.1f, false,
                                     {Track("Body", AnimatedProperty::Active, {{0, 0}}, true)})));
    c->AddState(
        State("Show", Clip("Show", 0.32f, false,
                           {Track("Body", AnimatedProperty::Active, {{0, 1}}, true),
                            Track("Body", AnimatedProperty::Scale,
                                  {{0, 0.2f}, {0.16f, 1.3f}, {0.25f, 0.92f}, {0.32f, 1}}),
                            Track("Body", AnimatedProperty::Rotation, {{0, -14}, {0.32f, -6}})})));
    c->AddState(State(
        "Visible",
        Clip("Visible", 1.6f, true,
             {Track("Body", AnimatedProperty::Active, {{0, 1}}, true),
              Track("Body", AnimatedProperty::Scale, {{0, 1}, {0.8f, 1.05f}, {1.6f, 1}}),
              Track("Body", AnimatedProperty::Rotation, {{0, -6}, {0.8f, -3}, {1.6f, -6}})})));
    c->AddState(State("Bounce", Clip("Bounce", 0.22f, false,
                                     {Track("Body", AnimatedProperty::Active, {{0, 1}}, true),
                                      Track("Body", AnimatedProperty::Scale,
                                            {{0, 1}, {0.07f, 1.32f}, {0.15f, 0.95f}, {0.22f, 1}}),
                                      Track("Body", AnimatedProperty::Rotation,
                                            {{0, -6}, {0.07f, 2}, {0.22f, -6}})})));
    // The switch-off key lies at 0.15 s, just inside the 0.16 s clip, so the body is turned off
    // before the state is left, when it has almost shrunk away.
    c->AddState(
        State("Hide", Clip("Hide", 0.16f, false,
                           {Track("Body", AnimatedProperty::Scale, {{0, 1}, {0.16f, 0}}),
                            Track("Body", AnimatedProperty::Active, {{0, 1}, {0.15f, 0}}, true)})));
    c->AddTransition("Hidden", "Show").When("display");
    c->AddTransition("Show", "Visible").AfterExitTime(1.0f);
    // Show has no such transition, so a bounce does not cut the opening pop short.
    c->AddTransition("Visible", "Bounce").When("bounce");
    // Quick increments restart a running bounce instead of waiting for it to end.
    c->AddTransition("Bounce", "Bounce").When("bounce");
    // Show, Visible and Bounce each need their own way to Hide, so that a lost combo closes the
    // display at once, even in the middle of a pop.
    c->AddTransition("Show", "Hide").WhenNot("display");
    c->AddTransition("Visible", "Hide").WhenNot("display");
    c->AddTransition("Bounce", "Hide").WhenNot("display");
    c->AddTransition("Bounce", "Visible").AfterExitTime(1.0f);
    // A new combo during the shrink pops up directly, without passing through Hidden.
    c->AddTransition("Hide", "Show").When("display");
    c->AddTransition("Hide", "Hidden").AfterExitTime(1.0f);
    return c;
}

std::shared_ptr<const AnimatorController> ContinueController() {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("StartCountDown", ParameterKind::Trigger);
    c->AddState(State("Idle", Clip("Idle", 0.1f, false,
                                   {Track("Content", AnimatedProperty::Active, {{0, 0}}, true)})));
    // One second per loop; the countdown reads the state's time, so the number and the badge's
    // pulse change together.
    c->AddState(
        State("Counting", Clip("Counting", 1.0f, true,
                               {Track("Content", AnimatedProperty::Active, {{0, 1}}, true),
                                Track("Content/Card/CountBadge", AnimatedProperty::Scale,
                                      {{0, 1.28f}, {0.18f, 0.94f}, {0.3f, 1}, {1.0f, 1}})})));
    // It moves nothing: entering it is the signal, since ContinueCountdown::OnState waits for this
    // name.
    c->AddState(State("TimeOut", Clip("TimeOut", 0.1f, false, {})));
    c->AddTransition("Idle", "Counting").When("StartCountDown");
    // Counting is 1 s long, so this is 10 + 0.35 = 10.35 s. The number reaches 0 at 10 s and can
    // be read for about a third of a second before the offer is declined.
    c->AddTransition("Counting", "TimeOut").AfterExitTime(ContinueSeconds + 0.35f);
    return c;
}

// The first and last keys are both 1, so the loop has no seam. With the default values the scale
// peaks at 1.06 after 0.55 s and is back at 1 after 1.1 s.
std::shared_ptr<const AnimatorController> PulseController(float amount, float period) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState(State("Pulse", Clip("Pulse", period, true,
                                    {Track("", AnimatedProperty::Scale,
                                           {{0, 1}, {period * 0.5f, 1 + amount}, {period, 1}})})));
    return c;
}

} // namespace game::hud

namespace game::hud {

std::shared_ptr<const AnimatorController> AnnouncementController() {
    // Built on the first call and shared by later ones, whereas the other functions here make a
    // new controller on each call.
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto c = std::make_shared<AnimatorController>();
        c->AddParameter("show", ParameterKind::Trigger);
        c->AddState(State("Hidden", Clip("Hidden", 0.1f, false,
                                         {Track("", AnimatedProperty::ColorA, {{0, 0}})})));
        // Slammed flat onto its band, springing up to size; held; folded flat and gone. It never
        // tilts: a tilted banner this wide would reach out of its band.
        c->AddState(State("Show", Clip("Show", 2.4f, false,
                                       {Track("", AnimatedProperty::ColorA,
                                              {{0, 0}, {0.12f, 1}, {2.05f, 1}, {2.4f, 0}}),
                                        Track("", AnimatedProperty::ScaleX,
                                              {{0, 1.15f},
                                               {0.16f, 0.94f},
                                               {0.3f, 1.03f},
                                               {0.42f, 1},
                                               {2.05f, 1},
                                               {2.4f, 1.1f}}),
                                        Track("", AnimatedProperty::ScaleY,
                                              {{0, 0.2f},
                                               {0.16f, 1.07f},
                                               {0.3f, 0.97f},
                                               {0.42f, 1},
                                               {2.05f, 1},
                                               {2.4f, 0.1f}})})));
        c->AddTransition("", "Show").When("show").ToSelf();
        c->AddTransition("Show", "Hidden").AfterExitTime(1.0f);
        return c;
    }();
    return controller;
}

} // namespace game::hud
