/*
 * Runs a state machine that drives frame animations, a skeleton and keyed properties of objects.
 * AnimatorController is the description, built by name, with mistakes thrown as GameError;
 * Animator holds the running part: parameter values, current state and time. Rebind resets that
 * part and enters the default state, then each Update advances time, takes at most one transition
 * and writes the clip's values. Things are linked by index, so values_ and targets_ must keep the
 * order of the controller's parameters and states.
 */
#include "engine/render/Animator.h"

#include "engine/ColorTarget.h"
#include "engine/Engine.h"
#include "engine/Error.h"
#include "engine/Log.h"

#include <cmath>

namespace engine {

// --- clips ---

float PropertyTrack::Evaluate(float t) const {
    if (keys.empty())
        return 0;
    if (t <= keys.front().time)
        return keys.front().value;
    // Keys must be sorted by time. With keys (0, 10) and (1, 20), t = 0.25 gives 10 + 10 * 0.25 /
    // 1 = 12.5; a time at or past the last key gives that key's value.
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key& a = keys[i - 1];
        const Key& b = keys[i];
        if (t < b.time) {
            if (stepped)
                return a.value;
            const float span = b.time - a.time;
            return span > 0 ? a.value + (b.value - a.value) * (t - a.time) / span : b.value;
        }
    }
    return keys.back().value;
}

// Tries the clip, then the frames, then the state's own length, and falls back to 1, so the result
// is above zero and normalizedTime can divide by it.
float AnimatorState::Length() const {
    if (clip && clip->length > 0)
        return clip->length;
    if (frames) {
        float d = frames->TotalDuration();
        if (d > 0)
            return d;
    }
    return length > 0 ? length : 1.0f;
}

// --- controller ---

int AnimatorController::AddParameter(std::string name, ParameterKind kind, float defaultValue) {
    if (FindParameter(name) >= 0)
        throw GameError("Animator parameter '" + name + "' defined twice");
    parameters_.push_back({std::move(name), kind, defaultValue});
    return static_cast<int>(parameters_.size() - 1);
}

int AnimatorController::AddState(AnimatorState state) {
    if (FindState(state.name) >= 0)
        throw GameError("Animator state '" + state.name + "' defined twice");
    states_.push_back(std::move(state));
    return static_cast<int>(states_.size() - 1);
}

// Both states must have been added before. An empty from is stored as -1, meaning any state;
// FindState also returns -1 for an unknown name, so the string itself tells the two cases apart.
AnimatorController::TransitionBuilder AnimatorController::AddTransition(std::string_view from,
                                                                        std::string_view to) {
    AnimatorTransition t;
    t.from = from.empty() ? -1 : FindState(from);
    t.to = FindState(to);
    if (!from.empty() && t.from < 0)
        throw GameError("Animator transition from unknown state '" + std::string(from) + "'");
    if (t.to < 0)
        throw GameError("Animator transition to unknown state '" + std::string(to) + "'");
    transitions_.push_back(std::move(t));
    // The builder works by index, since a pointer into transitions_ would dangle once a later
    // addition makes the vector grow.
    return TransitionBuilder(*this, transitions_.size() - 1);
}

int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name)
            return static_cast<int>(i);
    return -1;
}

AnimatorController::TransitionBuilder&
AnimatorController::TransitionBuilder::Add(std::string_view parameter, ConditionMode mode,
                                           float v) {
    int p = c_.FindParameter(parameter);
    if (p < 0)
        throw GameError("Animator transition tests unknown parameter '" + std::string(parameter) +
                        "'");
    const ParameterKind kind = c_.parameters_[static_cast<size_t>(p)].kind;
    // A trigger can be tested only for being set, a bool for either value. Order tests take Float
    // or Int, and equality takes Int alone.
    const bool ok =
        (mode == ConditionMode::If && kind != ParameterKind::Float && kind != ParameterKind::Int) ||
        (mode == ConditionMode::IfNot && kind == ParameterKind::Bool) ||
        ((mode == ConditionMode::Greater || mode == ConditionMode::Less) &&
         (kind == ParameterKind::Float || kind == ParameterKind::Int)) ||
        ((mode == ConditionMode::Equals || mode == ConditionMode::NotEqual) &&
         kind == ParameterKind::Int);
    if (!ok)
        throw GameError("Animator condition does not fit parameter '" + std::string(parameter) +
                        "'");
    c_.transitions_[i_].conditions.push_back({p, mode, v});
    return *this;
}

AnimatorController::TransitionBuilder&
AnimatorController::TransitionBuilder::When(std::string_view parameter) {
    return Add(parameter, ConditionMode::If, 0);
}
AnimatorController::TransitionBuilder&
AnimatorController::TransitionBuilder::WhenNot(std::string_view parameter) {
    return Add(parameter, ConditionMode::IfNot, 0);
}
AnimatorController::TransitionBuilder&
AnimatorController::TransitionBuilder::WhenGreater(std::string_view parameter, float v) {
    return Add(parameter, ConditionMode::Greater, v);
}
AnimatorController::TransitionBuilder&
AnimatorController::TransitionBuilder::WhenLess(std::string_view parameter, float v) {
    return Add(parameter, ConditionMode::Less, v);
}
AnimatorController::TransitionBuilder&
AnimatorController::TransitionBuilder::WhenEquals(std::string_view parameter, int v) {
    return Add(parameter, ConditionMode::Equals, static_cast<float>(v));
}
AnimatorController::TransitionBuilder&
AnimatorController::TransitionBuilder::AfterExitTime(float normalized) {
    // Counted in state lengths without wrapping, so 2 waits until the state has run for twice its
    // length.
    c_.transitions_[i_].hasExitTime = true;
    c_.transitions_[i_].exitTime = normalized;
    return *this;
}
AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::ToSelf(bool allow) {
    // Update reads this for any-state transitions only; one that names its own state as the source
    // is not held back by it.
    c_.transitions_[i_].canTransitionToSelf = allow;
    return *this;
}

// --- animator ---

void Animator::Awake() {
    Rebind();
}

void Animator::OnEnable() {
    // The first activation was bound by Awake; later ones start over.
    if (rebindOnEnable_)
        Rebind();
    rebindOnEnable_ = false;
}

void Animator::OnDisable() {
    rebindOnEnable_ = true;
}

// Catches a controller assigned or swapped after Awake. It compares the pointer only, so a
// controller should be complete before it is bound.
void Animator::EnsureBound() {
    if (controller && resolvedFor_ != controller.get())
        Rebind();
}

void Animator::Rebind() {
    values_.clear();
    state_ = -1;
    time_ = 0;
    if (!controller)
        return;
    if (resolvedFor_ != controller.get())
        ResolveTargets();
    if (controller->states().empty())
        return;
    for (const auto& p : controller->parameters())
        values_.push_back(p.defaultValue);
    int s = controller->defaultState;
    if (s < 0 || s >= static_cast<int>(controller->states().size()))
        s = 0;
    // Comes last: Enter writes the first pose through targets_ and raises stateEntered, whose
    // handlers may already read or set parameters.
    Enter(s, 0);
}

void Animator::ResolveTargets() {
    resolvedFor_ = controller.get();
    targets_.clear();
    for (const AnimatorState& st : controller->states()) {
        // Added for states without a clip too, so that targets_ lines up with states().
        targets_.emplace_back();
        if (!st.clip)
            continue;
        for (const PropertyTrack& tr : st.clip->tracks) {
            Transform* t = transform();
            std::string_view rest = tr.path;
            // Walks down one child at a time: "Body/Arm" finds Body, then Arm under it. An empty
            // path skips the loop and leaves the animator's own object.
            while (t && !rest.empty()) {
                size_t slash = rest.find('/');
                t = t->Find(rest.substr(0, slash));
                rest =
                    slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            }
            if (!t)
                Log::Warning("Animator on '%s': no child '%s' for clip '%s'",
                             gameObject()->name().c_str(), tr.path.c_str(), st.clip->name.c_str());
            // Null keeps the list aligned with the clip's tracks, and ApplyClip passes over it.
            targets_.back().push_back(t ? t->gameObject() : nullptr);
        }
    }
}

int Animator::Param(std::string_view name, ParameterKind kind, const char* op) const {
    if (!controller)
        return -1;
    int p = controller->FindParameter(name);
    // The size test covers parameters that have no value yet, as before the first binding or when
    // the controller has no states.
    if (p < 0 || controller->parameters()[static_cast<size_t>(p)].kind != kind ||
        p >= static_cast<int>(values_.size())) {
        Log::Warning("Animator on '%s': %s: no such parameter '%.*s'", gameObject()->name().c_str(),
                     op, static_cast<int>(name.size()), name.data());
        return -1;
    }
    return p;
}

// The value stays 1 until a transition that tests the trigger is taken, ResetTrigger clears it or
// a rebind restores the default. Setting it twice before that counts once.
void Animator::SetTrigger(std::string_view name) {
    EnsureBound();
    int p = Param(name, ParameterKind::Trigger, "SetTrigger");
    if (p >= 0)
        values_[static_cast<size_t>(p)] = 1;
}
void Animator::ResetTrigger(std::string_view name) {
    EnsureBound();
    int p = Param(name, ParameterKind::Trigger, "ResetTrigger");
    if (p >= 0)
        values_[static_cast<size_t>(p)] = 0;
}
void Animator::SetBool(std::string_view name, bool v) {
    EnsureBound();
    int p = Param(name, ParameterKind::Bool, "SetBool");
    if (p >= 0)
        values_[static_cast<size_t>(p)] = v ? 1.0f : 0.0f;
}
bool Animator::GetBool(std::string_view name) const {
    int p = Param(name, ParameterKind::Bool, "GetBool");
    return p >= 0 && values_[static_cast<size_t>(p)] != 0;
}
void Animator::SetFloat(std::string_view name, float v) {
    EnsureBound();
    int p = Param(name, ParameterKind::Float, "SetFloat");
    if (p >= 0)
        values_[static_cast<size_t>(p)] = v;
}
float Animator::GetFloat(std::string_view name) const {
    int p = Param(name, ParameterKind::Float, "GetFloat");
    return p >= 0 ? values_[static_cast<size_t>(p)] : 0.0f;
}
void Animator::SetInteger(std::string_view name, int v) {
    EnsureBound();
    int p = Param(name, ParameterKind::Int, "SetInteger");
    // All kinds share one float vector, so whole numbers beyond 16777216 may be rounded.
    if (p >= 0)
        values_[static_cast<size_t>(p)] = static_cast<float>(v);
}
int Animator::GetInteger(std::string_view name) const {
    int p = Param(name, ParameterKind::Int, "GetInteger");
    return p >= 0 ? static_cast<int>(values_[static_cast<size_t>(p)]) : 0;
}

// normalized is a share of the state's length: 0.5 in a state of length 2 starts at time 1. An
// unknown name leaves the current state running.
void Animator::Play(std::string_view name, float normalized) {
    int s = controller ? controller->FindState(name) : -1;
    if (s < 0) {
        Log::Warning("Animator on '%s': Play: no such state '%.*s'", gameObject()->name().c_str(),
                     static_cast<int>(name.size()), name.data());
        return;
    }
    // Binding here enters the default state first, so stateEntered can be raised for that one
    // before the state asked for.
    EnsureBound();
    Enter(s, normalized * controller->states()[static_cast<size_t>(s)].Length());
}

bool Animator::IsInState(std::string_view name) const {
    return currentStateName() == name;
}

std::string_view Animator::currentStateName() const {
    if (!controller || state_ < 0)
        return {};
    return controller->states()[static_cast<size_t>(state_)].name;
}

float Animator::normalizedTime() const {
    if (!controller || state_ < 0)
        return 0;
    return time_ / controller->states()[static_cast<size_t>(state_)].Length();
}

// The exit time and every condition must pass together. A trigger set early therefore stays set
// while the exit time is awaited.
bool Animator::Holds(const AnimatorTransition& t) const {
    if (t.hasExitTime && normalizedTime() < t.exitTime)
        return false;
    if (!t.hasExitTime && t.conditions.empty())
        return false; // would fire every frame
    for (const AnimatorCondition& c : t.conditions) {
        const float v = values_[static_cast<size_t>(c.parameter)];
        bool ok = false;
        switch (c.mode) {
        case ConditionMode::If:
            ok = v != 0;
            break;
        case ConditionMode::IfNot:
            ok = v == 0;
            break;
        case ConditionMode::Greater:
            ok = v > c.threshold;
            break;
        case ConditionMode::Less:
            ok = v < c.threshold;
            break;
        case ConditionMode::Equals:
            ok = std::lround(v) == std::lround(c.threshold);
            break;
        case ConditionMode::NotEqual:
            ok = std::lround(v) != std::lround(c.threshold);
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

void Animator::Enter(int state, float time) {
    state_ = state;
    time_ = time;
    const AnimatorState& st = controller->states()[static_cast<size_t>(state)];
    if (st.frames)
        if (auto* fa = GetComponent<FrameAnimator>())
            fa->Play(st.frames, 0);
    if (!st.skeletonAnimation.empty() && skeletonPlayer)
        skeletonPlayer(st.skeletonAnimation, st.skeletonLoop);
    // Writes the new pose at once instead of leaving the old state's values in place until the
    // next Update.
    ApplyClip();
    // Raised after state, time and pose are set, so a handler sees the new state complete, even if
    // it calls Play in turn.
    stateEntered.Raise(st.name);
}

void Animator::Update() {
    EnsureBound();
    if (!controller || state_ < 0)
        return;
    const Time& t = engine().time();
    const AnimatorState& cur = controller->states()[static_cast<size_t>(state_)];
    // Time moves before transitions are tested, so an exit time reached in this frame counts at
    // once. A delta of 0.1 with speed 2 and state speed 0.5 adds 0.1.
    time_ += (useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * speed * cur.speed;

    const AnimatorTransition* taken = nullptr;
    // The first pass tries any-state transitions, the second those of the current state, so an
    // any-state one wins whenever it was added. Within a pass the first that holds is taken.
    for (int pass = 0; pass < 2 && !taken; ++pass)
        for (const AnimatorTransition& tr : controller->transitions()) {
            if (pass == 0 ? tr.from != -1 : tr.from != state_)
                continue;
            // Otherwise a condition that stays true, such as a set bool, would restart the state
            // every frame.
            if (pass == 0 && tr.to == state_ && !tr.canTransitionToSelf)
                continue;
            if (Holds(tr)) {
                taken = &tr;
                break;
            }
        }
    if (taken) {
        // Only the triggers of the transition taken are used up; others stay set for later.
        // Clearing comes before Enter, so that a trigger set by a stateEntered handler survives.
        for (const AnimatorCondition& c : taken->conditions)
            if (controller->parameters()[static_cast<size_t>(c.parameter)].kind ==
                ParameterKind::Trigger)
                values_[static_cast<size_t>(c.parameter)] = 0;
        Enter(taken->to, 0);
        return;
    }
    ApplyClip();
}

void Animator::ApplyClip() {
    const AnimatorState& st = controller->states()[static_cast<size_t>(state_)];
    // targets_ belongs to the controller it was resolved for; under another one the indexes would
    // not match.
    if (!st.clip || resolvedFor_ != controller.get())
        return;
    const AnimationClip& clip = *st.clip;
    float t = time_;
    // A loop of length 2 at time 5 is read at 1. A clip that does not loop runs past its end,
    // where Evaluate holds the last key.
    if (clip.loop && clip.length > 0)
        t = std::fmod(t, clip.length);
    const auto& targets = targets_[static_cast<size_t>(state_)];
    for (size_t i = 0; i < clip.tracks.size() && i < targets.size(); ++i) {
        GameObject* o = targets[i];
        if (!o)
            continue;
        const PropertyTrack& tr = clip.tracks[i];
        const float v = tr.Evaluate(t);
        Transform* x = o->transform();
        // Read afresh for each track, so that an X track and a Y track on one object combine
        // instead of undoing each other.
        Vector3 p = x->localPosition();
        Vector3 s = x->localScale();
        switch (tr.property) {
        case AnimatedProperty::PositionX:
            x->SetLocalPosition({v, p.y, p.z});
            break;
        case AnimatedProperty::PositionY:
            x->SetLocalPosition({p.x, v, p.z});
            break;
        case AnimatedProperty::ScaleX:
            x->SetLocalScale({v, s.y, s.z});
            break;
        case AnimatedProperty::ScaleY:
            x->SetLocalScale({s.x, v, s.z});
            break;
        case AnimatedProperty::Scale:
            x->SetLocalScale({v, v, s.z});
            break;
        case AnimatedProperty::Rotation:
            x->SetLocalRotation(v);
            break;
        case AnimatedProperty::Active:
            // The animator's own object is left alone, since switching it off would disable this
            // component as well. For others a ramp from 0 to 1 switches on just past the middle.
            if (o != gameObject())
                o->SetActive(v > 0.5f);
            break;
        default:
            // Each colour track changes one channel and writes the others back as read, so several
            // can share an object. An object without a colour target is passed over.
            if (auto* ct = o->GetComponent<IColorTarget>()) {
                Color c = ct->GetColor();
                if (tr.property == AnimatedProperty::ColorR)
                    c.r = v;
                if (tr.property == AnimatedProperty::ColorG)
                    c.g = v;
                if (tr.property == AnimatedProperty::ColorB)
                    c.b = v;
                if (tr.property == AnimatedProperty::ColorA)
                    c.a = v;
                ct->SetColor(c);
            }
            break;
        }
    }
}

} // namespace engine
