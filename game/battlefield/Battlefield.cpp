/*
 * Registers the templates that the battlefield creates by name, then builds the four manager
 * objects and copies the settings into them. The settings move into one Shared block that the
 * template functions hold, because they run again whenever a background, blood animator or trail
 * is instantiated. Registration comes first, since the build itself already instantiates the
 * chosen background and one trail. The returned struct holds plain pointers to components that
 * belong to the created objects.
 */
#include "game/battlefield/Battlefield.h"

#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticlePreset.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battlefield/BackdropArt.h"
#include "game/battlefield/BackgroundManager.h"
#include "game/battlefield/BloodRenderer.h"
#include "game/battlefield/EffectArt.h"
#include "game/battlefield/ParticleController.h"
#include "game/battlefield/ParticleSystemLayer.h"
#include "game/battlefield/TrailManager.h"
#include "game/battlefield/TrailScript.h"
#include "game/battlefield/UsableAnimation.h"

#include <memory>

namespace game {

using engine::GameObject;

// Used both to register a template and to fill BackgroundsPrefabs, so the two spellings can't
// drift apart.
std::string BackgroundTemplateName(BackgroundTypes type) {
    return "Background " + std::string(BackgroundTypeName(type));
}

namespace {

// What the template functions need after BuildBattlefield has returned: copies of the settings,
// and the one streak mesh that every trail sprite is made from.
struct Shared {
    EffectsSettings effects;
    BackgroundSettings backgrounds;
    std::shared_ptr<engine::ShapeMesh> trail;
};

// Each function captures the shared_ptr by value and so keeps the block alive for as long as it is
// registered itself. Capturing the caller's settings by reference would leave it dangling.
void RegisterTemplates(engine::Engine& e, const std::shared_ptr<const Shared>& shared) {
    for (int i = 0; i < CharacterCount; ++i) {
        const auto type = static_cast<BackgroundTypes>(i);
        e.RegisterTemplate(BackgroundTemplateName(type), [shared, type](engine::Engine& en) {
            return BuildBackdrop(en, shared->backgrounds, type);
        });
    }
    // BloodRenderer::MakeAnimator throws if this object has no UsableAnimation, and it switches
    // the SpriteRenderer off until a spot is played.
    e.RegisterTemplate("UsableAnimator", [shared](engine::Engine& en) {
        GameObject* go = en.CreateObject("UsableAnimator");
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->sortingLayer = shared->effects.blood.sortingLayer;
        sr->sortingOrder = shared->effects.blood.sortingOrder;
        go->AddComponent<UsableAnimation>();
        return go;
    });
    e.RegisterTemplate("Trail", [shared](engine::Engine& en) {
        GameObject* go = en.CreateObject("Trail");
        auto* sr = go->AddComponent<engine::SpriteRenderer>();
        sr->sprite = engine::Sprite::FromMesh(shared->trail);
        auto* body = go->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Dynamic);
        // Without gravity, drag or rotation, a trail keeps the speed and heading it is given until
        // something else acts on it.
        body->SetGravityScale(0);
        body->SetFixedRotation(true);
        body->SetDrag(0);
        go->AddComponent<TrailScript>()->offset = shared->effects.trails.offset;
        return go;
    });
}

} // namespace

Battlefield BuildBattlefield(engine::Engine& e, BackgroundTypes type,
                             const BattlefieldOptions& options) {
    // Both files are read while the arguments are evaluated, so a bad one throws before a template
    // is registered or an object created. If both are bad, either may be the one reported.
    return BuildBattlefield(e, type, EffectsSettings::Load(e.AssetPath("data/effects.json")),
                            BackgroundSettings::Load(e.AssetPath("data/backgrounds.json")),
                            options);
}

Battlefield BuildBattlefield(engine::Engine& e, BackgroundTypes type,
                             const EffectsSettings& effects, const BackgroundSettings& backgrounds,
                             const BattlefieldOptions& options) {
    auto shared = std::make_shared<Shared>(Shared{effects, backgrounds, nullptr});
    // The mesh has to be in place before a trail is instantiated, because the template passes it
    // straight to the sprite.
    shared->trail = EffectArt::TrailStreak(effects.trails);
    RegisterTemplates(e, shared);
    Battlefield out;

    e.BeginBuild();
    GameObject* bg = e.CreateObject("BackgroundManager");
    out.background = bg->AddComponent<BackgroundManager>();
    // Pushed in enum order, so the position in the list equals the BackgroundTypes value that
    // SetBackground uses as its index.
    for (int i = 0; i < CharacterCount; ++i)
        out.background->BackgroundsPrefabs.push_back(
            BackgroundTemplateName(static_cast<BackgroundTypes>(i)));
    out.background->SetBackground(type);

    GameObject* blood = e.CreateObject("BloodRenderer");
    out.blood = blood->AddComponent<BloodRenderer>();
    // BloodRenderer::Awake reads the enabled flag and both pool sizes to decide how many animators
    // to make, so they must be set before it runs.
    out.blood->SetEnabled(effects.blood.enabled);
    out.blood->MinPoolSize = effects.blood.MinPoolSize;
    out.blood->MaxPoolSize = effects.blood.MaxPoolSize;
    out.blood->spotBlood.animation = EffectArt::BloodSpot(effects.blood);
    out.blood->spotBlood.scale = effects.blood.scale;

    GameObject* fx = e.CreateObject("ParticleController");
    out.particles = fx->AddComponent<ParticleController>();
    out.particles->playerSkeleton = options.playerSkeleton;
    out.particles->shooter = options.shooter;
    out.particles->smokeShare = effects.smokeShare;
    // The children are made in settings order, so particles[i] is configured from preset i. The
    // smoke systems below follow the same rule but get no ParticleSystemLayer.
    for (size_t i = 0; i < effects.particles.size(); ++i) {
        GameObject* go = e.CreateObject("Muzzle particles " + std::to_string(i), fx->transform());
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        engine::ConfigureParticles(*ps, effects.particles[i]);
        go->AddComponent<ParticleSystemLayer>();
        out.particles->particles.push_back(ps);
    }
    for (size_t i = 0; i < effects.smoke.size(); ++i) {
        GameObject* go = e.CreateObject("Muzzle smoke " + std::to_string(i), fx->transform());
        auto* ps = go->AddComponent<engine::ParticleSystem>();
        engine::ConfigureParticles(*ps, effects.smoke[i]);
        out.particles->smoke.push_back(ps);
    }

    GameObject* tm = e.CreateObject("TrailManager");
    out.trails = tm->AddComponent<TrailManager>();
    out.trails->poolCount = effects.trails.poolCount;
    out.trails->force = effects.trails.force;
    out.trails->heightOffset = effects.trails.heightOffset;
    out.trails->playerSkeleton = options.playerSkeleton;
    out.trails->shooter = options.shooter;
    // One trail goes into the pool here whatever poolCount says, even when it is 0.
    out.trails->TrailsPool.push_back(e.Instantiate("Trail", {}, tm->transform()));
    e.EndBuild();
    return out;
}

} // namespace game
