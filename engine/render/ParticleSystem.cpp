/*
 * Emits, moves and draws particles held in a fixed pool, where the first alive_ entries are the
 * live ones. Update ages and moves those, then turns elapsed time into bursts and rate emission,
 * both of which go through Emit and EmitOne. Draw rebuilds the geometry from the pool and changes
 * no particle. Awake and Emit both resize the pool when it no longer matches maxParticles.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/WorldAffine.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color ColorOverLife::Evaluate(float t) const {
    if (count <= 0)
        return Color::white();
    if (t <= keys[0].time)
        return keys[0].color;
    // Finds the first key at or after t and blends from the one before: keys at 0.2 and 0.6 with t
    // = 0.3 give a weight of 0.25. This relies on keys in time order; past the last key its colour
    // holds.
    for (int i = 1; i < count; ++i) {
        const Key& a = keys[static_cast<size_t>(i - 1)];
        const Key& b = keys[static_cast<size_t>(i)];
        if (t <= b.time) {
            const float span = b.time - a.time;
            return Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
        }
    }
    return keys[static_cast<size_t>(count - 1)].color;
}

void ParticleSystem::SetCapacity(int n) {
    maxParticles = std::max(0, n);
    pool_.assign(static_cast<size_t>(maxParticles), Particle{});
    alive_ = 0;
}

void ParticleSystem::Awake() {
    if (static_cast<int>(pool_.size()) != maxParticles)
        SetCapacity(maxParticles);
    // Its own stream, seeded from the run's: effects do not shift the game's random draws
    // as they come and go, and runs stay repeatable.
    rng_.Seed(engine().random().NextU32() ^ (gameObject()->id() * 0x9E3779B97F4A7C15ull));
    if (playOnAwake)
        Play();
}

void ParticleSystem::Play() {
    emitting_ = true;
    cycleTime_ = 0;
    rateAccumulator_ = 0;
    dropped_ = 0;
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear)
        alive_ = 0;
}

int ParticleSystem::Emit(int n) {
    if (n <= 0)
        return 0;
    // maxParticles changed after Awake (outside a build batch): resize once.
    if (static_cast<int>(pool_.size()) != maxParticles)
        SetCapacity(maxParticles);
    const Affine2 xf = WorldAffine(*transform());
    int done = 0;
    for (; done < n; ++done) {
        // With 250 alive in a pool of 256, Emit(10) makes 6, counts 4 as dropped and returns 6.
        if (alive_ >= static_cast<int>(pool_.size())) {
            dropped_ += n - done;
            break;
        }
        EmitOne(xf);
    }
    return done;
}

void ParticleSystem::EmitOne(const Affine2& xf) {
    Particle& p = pool_[static_cast<size_t>(alive_++)];
    const float angle = (direction + (rng_.value() - 0.5f) * spread) * Deg2Rad;
    Vector2 dir{std::cos(angle), std::sin(angle)};
    Vector2 offset{};
    if (radius > 0) {
        const float a = rng_.value() * 2.0f * PI;
        // The square root spreads starts evenly over the disc's area: a quarter of the draws land
        // within half the radius.
        const float r = radius * std::sqrt(rng_.value());
        offset = {std::cos(a) * r, std::sin(a) * r};
    }
    const float speed = Pick(startSpeed);
    if (worldSpace) {
        p.position = xf.Apply(offset);
        // Normalized after the transform, so the object can turn the direction without its scale
        // changing the speed.
        dir = xf.ApplyVector(dir).Normalized();
    } else {
        p.position = offset;
    }
    p.velocity = dir * speed;
    p.rotation = Pick(startRotation);
    p.angularVelocity = Pick(angularVelocity);
    p.size = Pick(startSize);
    p.age = 0;
    p.lifetime = std::max(1e-4f, Pick(startLifetime));
    p.color = Color::Lerp(startColor, startColor2, rng_.value());
}

void ParticleSystem::Update() {
    const Time& t = engine().time();
    const float dt = useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime;
    if (dt <= 0)
        return;

    const float g = 9.81f * gravityModifier;
    // Clamped at zero so that a long frame with strong drag stops a particle instead of reversing
    // it.
    const float keep = std::max(0.0f, 1.0f - drag * dt);
    for (int i = 0; i < alive_;) {
        Particle& p = pool_[static_cast<size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Fills the gap with the last live particle; i stays put because that one has not been
            // updated yet.
            p = pool_[static_cast<size_t>(--alive_)];
            continue;
        }
        p.velocity.y -= g * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
        p.rotation += p.angularVelocity * dt;
        ++i;
    }

    if (!emitting_)
        return;
    float from = cycleTime_;
    float to = cycleTime_ + dt;
    const float cycle = std::max(duration, 1e-3f);
    // Half-open, so a burst on the boundary between two updates fires once, in the later one.
    auto fireBursts = [&](float a, float b) {
        for (const Burst& burst : bursts)
            if (burst.time >= a && burst.time < b)
                Emit(burst.count);
    };
    float emitTime = dt;
    // With duration 1, cycleTime_ 0.9 and dt 0.3, this fires bursts in [0.9, 1) and leaves from =
    // 0 and to = 0.2 for the call below. A dt that spans several cycles passes through each. When
    // not looping, emitTime drops to 0.1, the part before the end.
    while (to >= cycle) {
        fireBursts(from, cycle);
        if (!looping) {
            emitTime -= to - cycle;
            emitting_ = false;
            break;
        }
        to -= cycle;
        from = 0;
    }
    if (emitting_)
        fireBursts(from, to);
    cycleTime_ = emitting_ ? to : cycle;

    // The fraction is kept between updates: 10 per second at 60 frames per second adds about 0.17
    // each time, so a particle appears about every sixth update.
    rateAccumulator_ += rateOverTime * std::max(0.0f, emitTime);
    const int n = static_cast<int>(rateAccumulator_);
    if (n > 0) {
        rateAccumulator_ -= static_cast<float>(n);
        Emit(n);
    }
}

// Opens no command itself, so the caller must have called Begin; AddTriangle counts into the last
// command.
void ParticleSystem::Draw(DrawList& out) {
    if (alive_ == 0)
        return;
    const Affine2 xf = worldSpace ? Affine2::Identity() : WorldAffine(*transform());
    const Color add = TintAdd(tint);
    constexpr int kCircleSegments = 10;
    for (int i = 0; i < alive_; ++i) {
        const Particle& p = pool_[static_cast<size_t>(i)];
        const float life = p.age / p.lifetime;
        const float size =
            p.size * (sizeOverLifeStart + (sizeOverLifeEnd - sizeOverLifeStart) * life);
        const Color c = p.color * colorOverLife.Evaluate(life);
        const Affine2 px = xf * Affine2::TRS(p.position, p.rotation, {size, size});
        // Shape::Mesh without a mesh falls through to the square.
        if (shape == Shape::Mesh && mesh) {
            Shapes::AppendMesh(out, *mesh, px, c * color, add);
            continue;
        }
        const Color vc = ApplyMaterial(c, color, tint);
        if (shape == Shape::Circle) {
            const uint32_t centre = out.AddVertex(px.Apply({0, 0}), vc);
            uint32_t first = 0, prev = 0;
            for (int s = 0; s < kCircleSegments; ++s) {
                const float a = 2.0f * PI * static_cast<float>(s) / kCircleSegments;
                const uint32_t v =
                    out.AddVertex(px.Apply({0.5f * std::cos(a), 0.5f * std::sin(a)}), vc);
                if (s == 0)
                    first = v;
                else
                    out.AddTriangle(centre, prev, v);
                prev = v;
            }
            out.AddTriangle(centre, prev, first);
            continue;
        }
        const uint32_t a = out.AddVertex(px.Apply({-0.5f, -0.5f}), vc);
        const uint32_t b = out.AddVertex(px.Apply({0.5f, -0.5f}), vc);
        const uint32_t d = out.AddVertex(px.Apply({0.5f, 0.5f}), vc);
        const uint32_t e = out.AddVertex(px.Apply({-0.5f, 0.5f}), vc);
        out.AddTriangle(a, b, d);
        out.AddTriangle(a, d, e);
    }
}

} // namespace engine
