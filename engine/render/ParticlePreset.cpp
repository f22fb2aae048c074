/*
 * Copies a JSON preset onto a ParticleSystem, checking values as the keys are read. Fields are
 * written one by one in place, so when a bad value throws, those set earlier keep their new
 * values. An absent key leaves its field as it was.
 */
#include "engine/render/ParticlePreset.h"

#include <string>

namespace engine {

namespace {

constexpr float kBig = 1e6f;

MinMax Range(const DataObject& o, std::string_view key, float lo, float hi, MinMax def) {
    if (!o.Has(key))
        return def;
    if (o.raw()[std::string(key)].is_number())
        return MinMax(o.Float(key, lo, hi));
    DataObject a = o.Array(key);
    if (a.Size() != 2)
        o.Fail(key, "expected a number or [min, max]");
    MinMax m(a.At(0).AsFloat(lo, hi), a.At(1).AsFloat(lo, hi));
    if (m.min > m.max)
        o.Fail(key, "expected min <= max");
    return m;
}

} // namespace

void ConfigureParticles(ParticleSystem& ps, const DataObject& o) {
    if (!o.IsObject())
        o.Fail({}, "expected an object");
    // The current value is passed as the default here and below, so a preset changes just the
    // fields it names.
    ps.maxParticles = o.Int("maxParticles", 0, 100000, ps.maxParticles);
    ps.duration = o.Float("duration", 0.001f, kBig, ps.duration);
    ps.looping = o.Bool("looping", ps.looping);
    ps.playOnAwake = o.Bool("playOnAwake", ps.playOnAwake);
    ps.worldSpace = o.Bool("worldSpace", ps.worldSpace);
    ps.useUnscaledTime = o.Bool("useUnscaledTime", ps.useUnscaledTime);
    // The lower bound stays above zero because Draw divides a particle's age by its lifetime.
    ps.startLifetime = Range(o, "startLifetime", 0.001f, kBig, ps.startLifetime);
    ps.startSpeed = Range(o, "startSpeed", -kBig, kBig, ps.startSpeed);
    ps.startSize = Range(o, "startSize", 0, kBig, ps.startSize);
    ps.startRotation = Range(o, "startRotation", -kBig, kBig, ps.startRotation);
    ps.angularVelocity = Range(o, "angularVelocity", -kBig, kBig, ps.angularVelocity);
    // Sets both ends of the random mix, so startColor alone gives one flat colour; startColor2
    // must be read afterwards or it would be overwritten.
    if (o.Has("startColor"))
        ps.startColor = ps.startColor2 = o.ColorValue("startColor");
    if (o.Has("startColor2"))
        ps.startColor2 = o.ColorValue("startColor2");
    ps.gravityModifier = o.Float("gravityModifier", -kBig, kBig, ps.gravityModifier);
    ps.drag = o.Float("drag", 0, kBig, ps.drag);
    ps.rateOverTime = o.Float("rateOverTime", 0, kBig, ps.rateOverTime);
    if (o.Has("bursts")) {
        DataObject a = o.Array("bursts");
        // The list replaces earlier bursts rather than adding to them, and an empty array removes
        // them all.
        ps.bursts.clear();
        for (size_t i = 0; i < a.Size(); ++i) {
            DataObject b = a.At(i);
            ps.bursts.push_back({b.Float("time", 0, kBig), b.Int("count", 0, 100000)});
            b.Finish();
        }
    }
    ps.direction = o.Float("direction", -kBig, kBig, ps.direction);
    ps.spread = o.Float("spread", 0, 360, ps.spread);
    ps.radius = o.Float("radius", 0, kBig, ps.radius);
    if (o.Has("colorOverLife")) {
        DataObject a = o.Array("colorOverLife");
        if (a.Size() < 1 || a.Size() > ps.colorOverLife.keys.size())
            o.Fail("colorOverLife", "expected 1 to 4 keys");
        float last = 0;
        for (size_t i = 0; i < a.Size(); ++i) {
            DataObject k = a.At(i);
            float t = k.Float("time", 0, 1);
            // Equal times pass: keys at 0, 0.5, 0.5 and 1 give a sudden colour change at 0.5.
            if (t < last)
                k.Fail("time", "expected keys in time order");
            last = t;
            ps.colorOverLife.keys[i] = {t, k.ColorValue("color")};
            k.Finish();
        }
        ps.colorOverLife.count = static_cast<int>(a.Size());
    }
    if (o.Has("sizeOverLife")) {
        DataObject a = o.Array("sizeOverLife");
        if (a.Size() != 2)
            o.Fail("sizeOverLife", "expected [start, end] multipliers");
        ps.sizeOverLifeStart = a.At(0).AsFloat(0, kBig);
        ps.sizeOverLifeEnd = a.At(1).AsFloat(0, kBig);
    }
    // Shape::Mesh cannot be chosen from data; it also needs the mesh pointer, which no key sets.
    if (o.Has("shape")) {
        std::string s = o.String("shape");
        if (s == "Square")
            ps.shape = ParticleSystem::Shape::Square;
        else if (s == "Circle")
            ps.shape = ParticleSystem::Shape::Circle;
        else
            o.Fail("shape", "expected \"Square\" or \"Circle\"");
    }
    if (o.Has("sortingLayer")) {
        std::string name = o.String("sortingLayer");
        if (!SortingLayerFromName(name, ps.sortingLayer))
            o.Fail("sortingLayer",
                   "expected one of Background, Default, Enemies, Pickups, Foreground, UI");
    }
    ps.sortingOrder = o.Int("sortingOrder", -32768, 32767, ps.sortingOrder);
    o.Finish();
}

} // namespace engine
