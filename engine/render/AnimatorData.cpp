/*
 * Turns a designer data object into an AnimatorController through the controller's own build
 * calls. Parameters are added first, then states, then the default, then transitions, because
 * later parts refer to earlier ones by name. Small helpers turn names into enum values and build a
 * state's clip. A bad value is reported through Fail on the data object that holds it, so the
 * error points at the data rather than at the builder. Each object is closed with Finish once its
 * last key has been read.
 */
#include "engine/render/AnimatorData.h"

#include "engine/Error.h"

#include <string>

namespace engine {

namespace {

// Bound for times, speeds and values. Whole numbers up to a million are exact in a float and fit
// an int, so the cast made for "equals" cannot overflow.
constexpr float kBig = 1e6f;

// Matching is exact and case-sensitive. There is no return after Fail, so this relies on Fail not
// returning; the same holds in PropertyFrom.
ParameterKind KindFrom(const DataObject& params, const std::string& key) {
    const std::string k = params.String(key);
    if (k == "Trigger")
        return ParameterKind::Trigger;
    if (k == "Bool")
        return ParameterKind::Bool;
    if (k == "Float")
        return ParameterKind::Float;
    if (k == "Int")
        return ParameterKind::Int;
    params.Fail(key, "expected \"Trigger\", \"Bool\", \"Float\" or \"Int\"");
}

// The position in kNames is cast straight to the enum, so the table must keep the order of
// AnimatedProperty. "Rotation" is found at index 5, which is AnimatedProperty::Rotation. A new
// enumerator needs its name inserted at the same place.
AnimatedProperty PropertyFrom(const DataObject& track) {
    static constexpr const char* kNames[] = {"PositionX", "PositionY", "ScaleX", "ScaleY",
                                             "Scale",     "Rotation",  "ColorR", "ColorG",
                                             "ColorB",    "ColorA",    "Active"};
    const std::string s = track.String("property");
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (s == kNames[i])
            return static_cast<AnimatedProperty>(i);
    track.Fail("property", "expected an animated property name (PositionX, Scale, ColorA, ...)");
}

std::shared_ptr<AnimationClip> ClipFrom(const DataObject& c, const std::string& name) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    // The minimum keeps the length above zero, so a normalised time can be computed by dividing by
    // it.
    clip->length = c.Float("length", 0.001f, kBig);
    clip->loop = c.Bool("loop", false);
    if (c.Has("tracks")) {
        DataObject tracks = c.Array("tracks");
        for (size_t i = 0; i < tracks.Size(); ++i) {
            DataObject t = tracks.At(i);
            PropertyTrack tr;
            tr.path = t.String("path", "");
            tr.property = PropertyFrom(t);
            tr.stepped = t.Bool("stepped", false);
            DataObject keys = t.Array("keys");
            // A track with no keys would have no value to give, so it is refused here.
            if (keys.Size() == 0)
                t.Fail("keys", "expected at least one [time, value] key");
            for (size_t k = 0; k < keys.Size(); ++k) {
                DataObject key = keys.At(k);
                if (!key.IsArray() || key.Size() != 2)
                    key.Fail({}, "expected [time, value]");
                const float time = key.At(0).AsFloat(0, kBig);
                // Equal times pass and only a step backwards fails: 0.5 followed by 0.5 is
                // accepted, 0.5 followed by 0.4 is not. Key times are not compared with the clip's
                // length.
                if (!tr.keys.empty() && time < tr.keys.back().time)
                    key.Fail({}, "expected keys in time order");
                tr.keys.push_back({time, key.At(1).AsFloat(-kBig, kBig)});
            }
            t.Finish();
            clip->tracks.push_back(std::move(tr));
        }
    }
    c.Finish();
    return clip;
}

} // namespace

std::shared_ptr<AnimatorController> LoadAnimatorController(const DataObject& o) {
    if (!o.IsObject())
        o.Fail({}, "expected an object");
    auto c = std::make_shared<AnimatorController>();
    if (o.Has("parameters")) {
        DataObject params = o.Object("parameters");
        // No default is passed, so parameters start at 0: numbers at zero, bools false and
        // triggers clear.
        for (const std::string& key : params.Keys())
            c->AddParameter(key, KindFrom(params, key));
        params.Finish();
    }
    DataObject states = o.Array("states");
    // At least one state is required because defaultState stays 0 when "default" is absent, and
    // that index must exist.
    if (states.Size() == 0)
        o.Fail("states", "expected at least one state");
    for (size_t i = 0; i < states.Size(); ++i) {
        DataObject s = states.At(i);
        AnimatorState st;
        st.name = s.String("name");
        // Checked before AddState so that the error names this entry in the data.
        if (c->FindState(st.name) >= 0)
            s.Fail("name", "state defined twice");
        // Zero is allowed and holds the state's time still; negative speeds are refused.
        st.speed = s.Float("speed", 0, kBig, 1.0f);
        st.length = s.Float("length", 0.001f, kBig, 1.0f);
        st.skeletonAnimation = s.String("skeleton", "");
        st.skeletonLoop = s.Bool("skeletonLoop", true);
        // The clip takes the state's name, as the data gives it none of its own.
        if (s.Has("clip"))
            st.clip = ClipFrom(s.Object("clip"), st.name);
        s.Finish();
        c->AddState(std::move(st));
    }
    if (o.Has("default")) {
        const std::string d = o.String("default");
        // Looked up only after all states are added, so the default may be any of them, not just
        // the first.
        c->defaultState = c->FindState(d);
        if (c->defaultState < 0)
            o.Fail("default", "expected the name of a state");
    }
    if (o.Has("transitions")) {
        DataObject ts = o.Array("transitions");
        for (size_t i = 0; i < ts.Size(); ++i) {
            DataObject t = ts.At(i);
            const std::string from = t.String("from", "");
            const std::string to = t.String("to");
            // An empty name skips the lookup because it stands for any state. Both ends are
            // checked before AddTransition, so a wrong name is reported against its own key.
            if (!from.empty() && c->FindState(from) < 0)
                t.Fail("from", "expected a state name");
            if (c->FindState(to) < 0)
                t.Fail("to", "expected a state name");
            // The builder keeps a reference to the controller and the transition's index, so the
            // calls below keep adding to this same transition.
            auto b = c->AddTransition(from, to);
            // Conditions name parameters; the builder's GameError becomes a DataError here.
            auto names = [&](const char* key, auto add) {
                if (!t.Has(key))
                    return;
                DataObject a = t.Array(key);
                for (size_t k = 0; k < a.Size(); ++k) {
                    const std::string p = a.At(k).AsString();
                    try {
                        add(p);
                    } catch (const GameError&) {
                        a.At(k).Fail({}, "parameter '" + p + "' is unknown or of the wrong kind");
                    }
                }
            };
            // Counterpart of names for conditions that carry a number: the key is the parameter
            // and the value its threshold. {"speed": 2} under "greater" becomes
            // WhenGreater("speed", 2).
            auto values = [&](const char* key, auto add) {
                if (!t.Has(key))
                    return;
                DataObject m = t.Object(key);
                for (const std::string& p : m.Keys()) {
                    const float v = m.Float(p, -kBig, kBig);
                    try {
                        add(p, v);
                    } catch (const GameError&) {
                        m.Fail(p, "parameter is unknown or of the wrong kind");
                    }
                }
                m.Finish();
            };
            names("when", [&](const std::string& p) { b.When(p); });
            names("whenNot", [&](const std::string& p) { b.WhenNot(p); });
            values("greater", [&](const std::string& p, float v) { b.WhenGreater(p, v); });
            values("less", [&](const std::string& p, float v) { b.WhenLess(p, v); });
            values("equals",
                   [&](const std::string& p, float v) { b.WhenEquals(p, static_cast<int>(v)); });
            if (t.Has("exitTime"))
                b.AfterExitTime(t.Float("exitTime", 0, kBig));
            b.ToSelf(t.Bool("toSelf", false));
            // The transition just added is the last one, so back() reads what the builder has
            // collected. This has to follow the condition and exit time calls. An empty "when"
            // array adds no condition, so it does not satisfy the check by itself.
            const auto& tr = c->transitions().back();
            if (!tr.hasExitTime && tr.conditions.empty())
                t.Fail({}, "a transition needs a condition or an exit time");
            t.Finish();
        }
    }
    o.Finish();
    return c;
}

} // namespace engine
