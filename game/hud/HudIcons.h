#pragma once
// The HUD's icons: cartoon vector drawings (ink outline, gradient fill, a highlight) built once
// as shape meshes and shown by UI images as vector sprites. Each icon is drawn in a square box,
// so it keeps its proportions in a square image.
#include "engine/render/Sprite.h"

namespace game::hud {

enum class Icon {
    Heart,
    Skull,
    Brain,
    Bullet,
    Star,
    StarEmpty,
    ArrowLeft,
    ArrowRight,
    Crosshair,
    Crate,
    AcidCloud,
    Bolt,
    Pause,
    Play,
    Home,
    Speaker,
    Note,
    Diamond,
    Video,
    Share,
    BossSkull,
    Count
};

// The icon's sprite (meshes are built on first use and shared).
const engine::Sprite& IconSprite(Icon icon);

} // namespace game::hud
