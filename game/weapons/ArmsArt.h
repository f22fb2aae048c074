#pragma once
// The vector drawings of what the weapons throw out: projectiles (drawn pointing left, the
// unturned launch direction), their trails and impact animations, shell casings, muzzle
// flashes and the death ray's beam. Built once per process and shared (immutable).
#include "engine/render/FrameAnimation.h"
#include "engine/render/Shapes.h"
#include "game/weapons/ArmsData.h"

#include <memory>
#include <string_view>

namespace engine {
class ParticleSystem;
}

namespace game::ArmsArt {

// "bubble", "grenade", "rocket", "invisible", "special/<look>" (momia, zombie, dracula, lobo,
// esqueleto, frankenstein); an unknown look draws a plain ball.
std::shared_ptr<const engine::ShapeMesh> ProjectileMesh(std::string_view look);
// The impact of a projectile, drawn at a radius of about 0.5 (the projectile scales it).
std::shared_ptr<const engine::FrameAnimation> ImpactAnimation(std::string_view look, bool explodes);
// Sets a trail particle system (emitting in world space while the projectile flies).
void ConfigureTrail(engine::ParticleSystem& ps, std::string_view look);
// A brass pistol casing or a red shotgun shell, about 0.09 long.
std::shared_ptr<const engine::ShapeMesh> CasingMesh(bool shell);
// The muzzle animation of a style, pointing along +x; its last frame is empty.
std::shared_ptr<const engine::FrameAnimation> MuzzleAnimation(MuzzleStyle style);
// The death ray's beam: from x = 0 to x = length along +x, about 0.3 thick.
std::shared_ptr<const engine::ShapeMesh> BeamMesh(float length);

} // namespace game::ArmsArt
