#pragma once
// Drawings of the battlefield effects, built once at load: the blood spot's frames (a burst
// of droplets that spreads into a splat with drips and fades), a bullet trail's streak, and a
// muzzle flash for weapons that want one.
#include "engine/render/FrameAnimation.h"
#include "engine/render/Shapes.h"
#include "game/battlefield/EffectsSettings.h"

#include <memory>

namespace game::EffectArt {

// EffectsSettings::BloodFrames frames with the settings' durations; a splash that throws to
// +x (a mirrored spot throws to −x).
std::shared_ptr<engine::FrameAnimation> BloodSpot(const EffectsSettings::Blood& blood);
// A streak from the head at the origin back along −x.
std::shared_ptr<engine::ShapeMesh> TrailStreak(const EffectsSettings::Trails& trails);
// Four frames of a muzzle flash pointing along +x, 0.03 s each.
std::shared_ptr<engine::FrameAnimation> MuzzleFlash();

} // namespace game::EffectArt
