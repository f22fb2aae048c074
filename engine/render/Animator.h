#pragma once
// Small designer state machines. An AnimatorController (shared, built once) lists parameters
// (triggers, bools, floats, ints), states and transitions; an Animator component runs one on
// its object. A state's motion may be any of: a property clip (keyed position, scale,
// rotation, colour or activity of the object or a named child), a sprite-frame animation
// (played on the object's FrameAnimator) and a skeleton animation name (handed to
// skeletonPlayer, e.g. a lambda calling SkeletonAnimation::SetAnimation).
//
// Each Update: time advances by the frame time × speed × the state's speed; the first
// transition whose conditions hold is taken (transitions from any state first, then those of
// the current state, each in the order added); at most one transition per frame. A trigger
// stays set until a transition that tests it is taken. Transitions are immediate.
// Re-enabling the component returns it to the default state with default parameters.
#include "engine/Delegate.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/render/FrameAnimation.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AnimatedProperty : uint8_t {
    PositionX, // local
    PositionY,
    ScaleX,
    ScaleY,
    Scale, // x and y together
    Rotation,
    ColorR, // through the target's IColorTarget
    ColorG,
    ColorB,
    ColorA,
    Active, // value > 0.5
};

struct PropertyTrack {
    std::string path; // child names from the animator's object, "a/b"; "" for the object
    AnimatedProperty property = AnimatedProperty::PositionX;
    struct Key {
        float time;
        float value;
    };
    std::vector<Key> keys; // by time
    bool stepped = false;  // hold each key's value until the next instead of interpolating
    float Evaluate(float t) const;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<PropertyTrack> tracks;
};

struct AnimatorState {
    std::string name;
    float speed = 1.0f;
    std::shared_ptr<const AnimationClip> clip;
    std::shared_ptr<const FrameAnimation> frames;
    std::string skeletonAnimation; // told to skeletonPlayer on entering the state
    bool skeletonLoop = true;
    // Length for exit times: the clip's, else the frame animation's, else this.
    float length = 1.0f;
    float Length() const;
};

enum class ParameterKind : uint8_t { Trigger, Bool, Float, Int };
enum class ConditionMode : uint8_t {
    If,    // trigger set, or bool true
    IfNot, // bool false
    Greater,
    Less,
    Equals, // ints
    NotEqual,
};

struct AnimatorCondition {
    int parameter = -1;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int from = -1; // -1: any state
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;            // normalised time of the source state (1 = its length)
    bool canTransitionToSelf = false; // any-state transitions only
};

class AnimatorController {
public:
    struct Parameter {
        std::string name;
        ParameterKind kind;
        float defaultValue;
    };

    // Build-time API (allocates). Names must be unique; a bad reference throws GameError.
    int AddParameter(std::string name, ParameterKind kind, float defaultValue = 0);
    int AddState(AnimatorState state); // the first state added is the default
    // from "" means any state. Returns the transition for adding conditions:
    //   c.AddTransition("Idle", "Show").When("show");
    class TransitionBuilder;
    TransitionBuilder AddTransition(std::string_view from, std::string_view to);

    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    int defaultState = 0;

    const std::vector<Parameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }

    class TransitionBuilder {
    public:
        // Trigger or bool true.
        TransitionBuilder& When(std::string_view parameter);
        TransitionBuilder& WhenNot(std::string_view parameter);
        TransitionBuilder& WhenGreater(std::string_view parameter, float v);
        TransitionBuilder& WhenLess(std::string_view parameter, float v);
        TransitionBuilder& WhenEquals(std::string_view parameter, int v);
        TransitionBuilder& AfterExitTime(float normalized = 1.0f);
        TransitionBuilder& ToSelf(bool allow = true);

    private:
        friend class AnimatorController;
        TransitionBuilder(AnimatorController& c, size_t i) : c_(c), i_(i) {}
        TransitionBuilder& Add(std::string_view parameter, ConditionMode mode, float v);
        AnimatorController& c_;
        size_t i_;
    };

private:
    std::vector<Parameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
};

class Animator : public Component {
public:
    std::shared_ptr<const AnimatorController> controller;
    float speed = 1.0f;
    // Advance on unscaled time (popups animating while the game is frozen at time scale 0).
    bool useUnscaledTime = false;
    // Called on entering a state that names a skeleton animation.
    Delegate<void(std::string_view animation, bool loop)> skeletonPlayer;
    // Raised on entering a state (also the default one), with its name.
    Event<std::string_view> stateEntered;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Once per frame: advance, take at most one transition, apply the state's clip.
    void Update() override;

    // Parameters by name. An unknown name or a parameter of another kind logs a warning and
    // changes nothing.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetBool(std::string_view name, bool v);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int v);
    int GetInteger(std::string_view name) const;

    // Jumps to a state now (unknown: warning, nothing changes).
    void Play(std::string_view state, float normalizedTime = 0);
    bool IsInState(std::string_view name) const;
    std::string_view currentStateName() const;
    int currentState() const { return state_; }
    // Time in the current state over its length (grows past 1 while the state lasts).
    float normalizedTime() const;

    // Restarts at the default state with default parameters.
    void Rebind();

private:
    int Param(std::string_view name, ParameterKind kind, const char* op) const;
    bool Holds(const AnimatorTransition& t) const;
    void Enter(int state, float time);
    void ApplyClip();
    void ResolveTargets();
    void EnsureBound(); // a controller assigned or replaced after Awake

    std::vector<float> values_;
    int state_ = -1;
    float time_ = 0;
    bool rebindOnEnable_ = false;
    const AnimatorController* resolvedFor_ = nullptr;
    // Per state, per clip track: the object it drives (nullptr when the path is missing).
    std::vector<std::vector<GameObject*>> targets_;
};

} // namespace engine
