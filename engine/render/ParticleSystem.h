#pragma once
// A simple particle system. Particles live in a pool sized once (maxParticles, at Awake or
// SetCapacity); emission past the pool's size is dropped, never allocated. Emission comes
// from a rate over time, timed bursts within each cycle of `duration`, and Emit(n).
// Particles are squares, circles or a sprite mesh, coloured startColor × colour over life
// × the material, sized startSize × size over life.
// Set the fields inside a build batch (scene or template builder): Awake sizes the pool and
// honours playOnAwake with the values it finds.
#include "engine/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shapes.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {

struct MinMax {
    float min = 0, max = 0;
    constexpr MinMax() = default;
    constexpr MinMax(float v) : min(v), max(v) {}
    constexpr MinMax(float lo, float hi) : min(lo), max(hi) {}
};

// Up to four colour keys over normalised life (0..1), linearly interpolated.
struct ColorOverLife {
    struct Key {
        float time;
        Color color;
    };
    std::array<Key, 4> keys{{{0, Color::white()}, {1, Color::white()}}};
    int count = 2;
    Color Evaluate(float t) const;
};

class ParticleSystem : public Renderer {
public:
    enum class Shape : uint8_t { Square, Circle, Mesh };
    struct Burst {
        float time = 0; // seconds into each cycle
        int count = 10;
    };

    // --- main ---
    int maxParticles = 256;
    float duration = 1.0f; // one emission cycle
    bool looping = true;
    bool playOnAwake = true;
    bool worldSpace = true; // false: particles move with the object
    bool useUnscaledTime = false;
    MinMax startLifetime{1.0f};
    MinMax startSpeed{2.0f};
    MinMax startSize{0.1f};
    MinMax startRotation{0.0f};   // degrees
    MinMax angularVelocity{0.0f}; // degrees per second
    Color startColor = Color::white();
    Color startColor2 = Color::white(); // a random mix of the two per particle
    float gravityModifier = 0.0f;       // × 9.81 units/s² downward
    float drag = 0.0f;                  // fraction of speed lost per second
    // --- emission ---
    float rateOverTime = 10.0f; // particles per second while emitting
    std::vector<Burst> bursts;  // set at build time
    // --- shape of the emitter (local units, degrees) ---
    float direction = 90.0f; // centre of the emission cone; 90 = up
    float spread = 360.0f;   // full width of the cone
    float radius = 0.0f;     // particles start within this distance of the origin
    // --- over life ---
    ColorOverLife colorOverLife;
    float sizeOverLifeStart = 1.0f, sizeOverLifeEnd = 1.0f; // multipliers, linear
    // --- drawing ---
    Shape shape = Shape::Square;
    std::shared_ptr<const ShapeMesh> mesh; // Shape::Mesh: a unit-sized mesh scaled by size

    // Pool size; allocates, so call at build time. Clears live particles.
    void SetCapacity(int n);
    int capacity() const { return static_cast<int>(pool_.size()); }

    void Awake() override;
    // Once per frame: emits and moves particles on scaled (or unscaled) time.
    void Update() override;
    // Render phase.
    void Draw(DrawList& out) override;

    // Starts a cycle from its beginning (bursts at time 0 fire on the next Update).
    void Play();
    // Stops emitting; live particles play out unless clear.
    void Stop(bool clear = false);
    void Clear() { alive_ = 0; }
    // Emits n particles now (those that fit in the pool); returns how many were emitted.
    int Emit(int n);

    bool isEmitting() const { return emitting_; }
    // Emitting, or particles still alive.
    bool isPlaying() const { return emitting_ || alive_ > 0; }
    int particleCount() const { return alive_; }
    float time() const { return cycleTime_; }
    // Particles refused because the pool was full, since the last Play.
    int droppedCount() const { return dropped_; }

private:
    struct Particle {
        Vector2 position; // world units (worldSpace) or the object's local units
        Vector2 velocity;
        float rotation, angularVelocity;
        float size;
        float age, lifetime;
        Color color;
    };
    void EmitOne(const Affine2& xf);
    float Pick(MinMax m) { return m.min + (m.max - m.min) * rng_.value(); }

    std::vector<Particle> pool_;
    int alive_ = 0;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float rateAccumulator_ = 0;
    int dropped_ = 0;
    Random rng_;
};

} // namespace engine
