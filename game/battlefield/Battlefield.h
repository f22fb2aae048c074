#pragma once
// Builds the battlefield effects of a game scene: the background manager with one template
// per BackgroundTypes member (and the chosen one shown), the blood renderer with its pooled
// animators, the four muzzle particle systems and their smoke, and the trail pool. Values come
// from assets/data/effects.json and assets/data/backgrounds.json; a bad file throws
// engine::DataError naming the file and the key, before anything is created. Call it from a
// scene builder. The backdrop is drawn for a camera centred at (0, 2.5) with orthographic
// size 5, the street surface at y = 0 (see BackdropArt.h).
#include "engine/Engine.h"
#include "game/battlefield/BackgroundSettings.h"
#include "game/battlefield/EffectsSettings.h"
#include "game/shared/Enums.h"

namespace game {

class BackgroundManager;
class BloodRenderer;
class IShooter;
class ParticleController;
class TrailManager;

struct BattlefieldOptions {
    // The object whose children are the weapons' muzzle points (WeaponTypes order).
    engine::GameObject* playerSkeleton = nullptr;
    // Who shoots; none: the run controller's player.
    IShooter* shooter = nullptr;
};

struct Battlefield {
    BackgroundManager* background = nullptr;
    BloodRenderer* blood = nullptr;
    ParticleController* particles = nullptr;
    TrailManager* trails = nullptr;
};

// Template names: "Background <member name>", "UsableAnimator", "Trail".
std::string BackgroundTemplateName(BackgroundTypes type);

// Reads both data files from the engine's assets.
Battlefield BuildBattlefield(engine::Engine& e, BackgroundTypes type,
                             const BattlefieldOptions& options = {});
// The same from settings already read.
Battlefield BuildBattlefield(engine::Engine& e, BackgroundTypes type,
                             const EffectsSettings& effects, const BackgroundSettings& backgrounds,
                             const BattlefieldOptions& options = {});

} // namespace game
