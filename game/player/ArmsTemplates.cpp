/*
 * Builds the player and his weapons, projectiles, casings and explosions in code, from the values
 * in ArmsDesign and the drawings of ArmsArt. Register stores one factory per template name, and
 * the controller and pools made further down receive those names rather than objects, so Register
 * has to run before they instantiate anything. CreatePlayer does not go through a template: it
 * assembles the whole character in one build and returns the parts other code needs. The weapon
 * and projectile enums double as array indexes throughout.
 */
#include "game/player/ArmsTemplates.h"

#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/FrameAnimation.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/actions/Pooleable.h"
#include "game/player/EyeBlink.h"
#include "game/player/PlayerAnimations.h"
#include "game/player/PlayerBehaviour.h"
#include "game/player/PlayerOutline.h"
#include "game/weapons/ArmsArt.h"
#include "game/weapons/ArmsData.h"
#include "game/weapons/BoneFollower.h"
#include "game/weapons/BoneSwitcher.h"
#include "game/weapons/Casing.h"
#include "game/weapons/CasingPool.h"
#include "game/weapons/DeathRayBeam.h"
#include "game/weapons/Projectile.h"
#include "game/weapons/ProjectilePool.h"
#include "game/weapons/SprayCOl.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponStats.h"

namespace game::ArmsTemplates {

namespace {

// The player is drawn as one group above every zombie (whose bodies are on the Enemies layer
// and whose life bars and effects sit low on Foreground): rim, character, beam, muzzle flashes.
constexpr int kPlayerRimOrder = 99;
// These orders share the Foreground layer, so only their sequence matters: the rim at 99 lies
// behind the character, while the beam at 109 and the flashes at 110 lie in front. Projectiles at
// 6 and explosions at 8 stay beneath the whole group.
constexpr int kPlayerOrder = 100;
constexpr int kPlayerBeamOrder = 109;
constexpr int kPlayerMuzzleOrder = 110;

// Callers keep the returned pointer in a local because the references they take into the design
// are valid only while it lives.
std::shared_ptr<const ArmsDesign> Design(engine::Engine& e) {
    return ArmsData::Load(e.assetsDir());
}

// Falls back to layer 0 when there is no physics module or the name is unknown, so a negative
// index never reaches SetLayer.
int LayerOr(engine::Engine& e, std::string_view name) {
    if (engine::PhysicsModule* p = engine::PhysicsModule::Of(e)) {
        const int l = p->NameToLayer(name);
        return l < 0 ? 0 : l;
    }
    return 0;
}

// The type indexes the design array without a check, so it must be below WeaponCount, as in
// Register's loop. The weapon has no sprite of its own here; its muzzle frames are stored on the
// Weapon component.
engine::GameObject* BuildWeapon(engine::Engine& e, WeaponTypes type) {
    const auto design = Design(e);
    const WeaponDesign& d = design->weapons[static_cast<size_t>(type)];
    engine::GameObject* go =
        e.CreateObject("Weapon " + std::string(ArmsData::WeaponTypeName(type)));
    go->SetTag(std::string(TagName(Tags::Weapon)));
    go->AddComponent<WeaponStats>()->Configure(type, d);
    auto* w = go->AddComponent<Weapon>();
    w->FireSound1 = d.FireSound1;
    w->FireSound2 = d.FireSound2;
    w->shootAnimation.animation = ArmsArt::MuzzleAnimation(d.shootAnimation);
    w->shootAnimation.scale = d.shootAnimationScale;
    w->Volume = d.Volume;
    w->ProjectileType = d.projectileType;
    w->EnemyLayerMask = d.EnemyLayerMask;
    w->RaycastBased = d.RaycastBased;
    w->plusCassingRightOffset = d.plusCassingRightOffset;
    w->cassingLaunchPoint = d.cassingLaunchPoint;
    return go;
}

// The index selects the design entry and names the object. The trail and the explosion are
// children, so they move with the projectile.
engine::GameObject* BuildProjectile(engine::Engine& e, int index) {
    const auto design = Design(e);
    const ProjectileDesign& d = design->projectiles[static_cast<size_t>(index)];
    engine::GameObject* go = e.CreateObject("Projectile " + std::to_string(index));
    go->SetLayer(LayerOr(e, "Projectiles"));
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(d.gravityScale);
    rb->SetMass(d.mass);
    rb->SetAngularDrag(0.2f);
    go->AddComponent<engine::CircleCollider2D>(d.radius, engine::Vector2{}, true);
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Sprite::FromMesh(ArmsArt::ProjectileMesh(d.look));
    sprite->sortingLayer = engine::SortingLayer::Foreground;
    // Drawn below the impact, which uses order 8 on the same layer.
    sprite->sortingOrder = 6;
    auto* p = go->AddComponent<Projectile>();
    p->Type = d.Type;
    p->WeaponType = d.WeaponType;
    p->Targets = d.Targets;
    p->speed = d.speed;
    p->forceBased = d.forceBased;
    p->force = d.force;
    p->RaycastBased = d.RaycastBased;
    p->ExplosionRange = d.ExplosionRange;
    p->ExplosionY = d.ExplosionY;
    p->DurationAfterImpact = d.DurationAfterImpact;
    p->Life = d.Life;
    p->LifeDuration = d.LifeDuration;
    p->rotationSpeed = d.rotationSpeed;
    p->explosionSound = d.explosionSound;

    engine::GameObject* trail = e.CreateObject("Trail", go->transform());
    ArmsArt::ConfigureTrail(*trail->AddComponent<engine::ParticleSystem>(), d.look);
    p->Trail = trail;

    engine::GameObject* boom = e.CreateObject("Explosion", go->transform());
    auto* boomSprite = boom->AddComponent<engine::SpriteRenderer>();
    boomSprite->sortingLayer = engine::SortingLayer::Foreground;
    boomSprite->sortingOrder = 8;
    auto* anim = boom->AddComponent<engine::FrameAnimator>();
    anim->animation = ArmsArt::ImpactAnimation(d.look, d.RaycastBased);
    anim->target = boomSprite;
    // Built inactive, so no impact shows until something activates the object through
    // explosionAnimation.
    boom->SetActive(false);
    p->explosionAnimation = boom;
    return go;
}

engine::GameObject* BuildCasing(engine::Engine& e) {
    const auto design = Design(e);
    const CasingDesign& d = design->player.casing;
    engine::GameObject* go = e.CreateObject("Casing");
    go->SetLayer(LayerOr(e, "Casings"));
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    rb->SetMass(d.mass);
    rb->SetAngularDrag(0.6f);
    auto* box = go->AddComponent<engine::BoxCollider2D>(d.size);
    box->SetBounciness(d.bounciness);
    box->SetFriction(0.6f);
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    // Starts with the pistol look. Both looks are stored on the Casing below, so one template can
    // serve pistol and shotgun.
    sprite->sprite = engine::Sprite::FromMesh(ArmsArt::CasingMesh(false));
    sprite->sortingLayer = engine::SortingLayer::Default;
    sprite->sortingOrder = 40;
    auto* c = go->AddComponent<Casing>();
    c->Ejectforce = d.Ejectforce;
    c->offsetX = d.offsetX;
    c->offsetY = d.offsetY;
    c->casingPistolSound = d.casingPistolSound;
    c->casingShotgunSound = d.casingShotgunSound;
    c->shellLook = ArmsArt::CasingMesh(true);
    c->pistolLook = ArmsArt::CasingMesh(false);
    return go;
}

engine::GameObject* BuildExplosion(engine::Engine& e) {
    const auto design = Design(e);
    engine::GameObject* go = e.CreateObject("Explosion");
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->sortingLayer = engine::SortingLayer::Foreground;
    sprite->sortingOrder = 8;
    auto* anim = go->AddComponent<engine::FrameAnimator>();
    anim->animation = ArmsArt::ImpactAnimation("grenade", true);
    anim->target = sprite;
    // The animation needs no separate start call when the explosion wakes.
    anim->playOnAwake = true;
    // The design's scale is multiplied by 4 in width and height: 0.5 gives 2 by 2, with depth left
    // at 1.
    go->transform()->SetLocalScale({design->explosionScale * 4, design->explosionScale * 4, 1});
    go->AddComponent<GameScripts::Utilities::Pooleable>();
    return go;
}

// Makes an object that follows one bone at the weapon's own offset. The animator gets its target
// sprite but no animation here; BuildWeapon keeps those frames on the weapon.
engine::GameObject* Muzzle(engine::Engine& e, engine::Transform* parent, const std::string& name,
                           engine::SkeletonAnimation* skeleton, std::string_view bone,
                           engine::Vector2 offset) {
    engine::GameObject* go = e.CreateObject(name, parent);
    auto* follow = go->AddComponent<BoneFollower>();
    follow->skeleton = skeleton;
    follow->boneName = std::string(bone);
    follow->offset = offset;
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    sprite->sortingLayer = engine::SortingLayer::Foreground;
    sprite->sortingOrder = kPlayerMuzzleOrder;
    go->AddComponent<engine::FrameAnimator>()->target = sprite;
    return go;
}

} // namespace

void Register(engine::Engine& e) {
    Design(e); // a bad file fails here, before anything is built
    // The loop value is captured by copy because the factory runs after the loop has ended; a
    // reference would no longer be valid by then.
    for (int i = 0; i < WeaponCount; ++i)
        e.RegisterTemplate(WeaponTemplate(static_cast<WeaponTypes>(i)), [i](engine::Engine& en) {
            return BuildWeapon(en, static_cast<WeaponTypes>(i));
        });
    // Index 0 gets no template. AddProjectilePool starts at 1 as well, and the two loops must keep
    // the same range.
    for (int i = 1; i < ProjectilePoolCount; ++i)
        e.RegisterTemplate(ProjectileTemplate(i),
                           [i](engine::Engine& en) { return BuildProjectile(en, i); });
    e.RegisterTemplate(CasingTemplate, [](engine::Engine& en) { return BuildCasing(en); });
    e.RegisterTemplate(ExplosionTemplate, [](engine::Engine& en) { return BuildExplosion(en); });
}

PlayerParts CreatePlayer(engine::Engine& e, engine::Vector3 position) {
    const auto design = Design(e);
    const PlayerDesign& d = design->player;
    PlayerParts parts;
    // Everything up to EndBuild is one build. PlayerBehaviour is added before the muzzle bones it
    // refers to exist, so its fields are complete only near the end, and new parts belong inside
    // this pair.
    e.BeginBuild();
    engine::GameObject* go = e.CreateObject("Player");
    go->SetTag(std::string(TagName(Tags::Player)));
    go->SetLayer(LayerOr(e, "Player"));
    go->transform()->SetPosition(position);
    go->transform()->SetLocalScale({d.scale, d.scale, 1});

    auto* skel = go->AddComponent<engine::SkeletonAnimation>();
    skel->Initialize("player");
    skel->sortingLayer = engine::SortingLayer::Foreground;
    skel->sortingOrder = kPlayerOrder;
    // A warm rim around him, and a pool of light at his feet under the zombies walking by.
    engine::GameObject* rimGo = e.CreateObject("Rim", go->transform());
    auto* rim = rimGo->AddComponent<PlayerOutline>();
    rim->skeleton = skel;
    rim->sortingLayer = engine::SortingLayer::Foreground;
    rim->sortingOrder = kPlayerRimOrder;
    engine::GameObject* markerGo = e.CreateObject("GroundMarker", go->transform());
    auto* marker = markerGo->AddComponent<engine::ShapeRenderer>();
    marker->sortingLayer = engine::SortingLayer::Default;
    marker->sortingOrder = 45;
    {
        // Cancels the root's scale so the light keeps its size in the world: at scale 0.5, inv is
        // 2, and 0.78 becomes 1.56 locally and 0.78 again once scaled. A scale of zero or less
        // uses 1 and avoids the division.
        const float inv = d.scale > 0 ? 1.0f / d.scale : 1.0f;
        // Takes the rim's own colour, so the two match; the rim must therefore be created first.
        const engine::Color glow = rim->rim;
        marker->AddEllipse({0, 0.02f * inv}, {0.78f * inv, 0.2f * inv},
                           engine::Paint::Solid(glow.WithAlpha(0.16f)));
        // A smaller, stronger ellipse over the wide faint one makes the light fall off towards its
        // edge.
        marker->AddEllipse({0, 0.02f * inv}, {0.5f * inv, 0.13f * inv},
                           engine::Paint::Solid(glow.WithAlpha(0.3f)));
    }
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    // With no gravity and no rotation, he stays upright and does not fall by himself. Sleeping is
    // turned off so the body remains simulated while he stands still.
    rb->SetGravityScale(0);
    rb->SetFixedRotation(true);
    rb->SetMass(4);
    rb->SetSleepingAllowed(false);
    // Two boxes sit on the same object. Only this one is handed to the player as bodyCollider, so
    // keep its pointer apart from the reach box added next.
    auto* bodyBox = go->AddComponent<engine::BoxCollider2D>(d.bodySize, d.bodyOffset);
    bodyBox->SetFriction(0);
    go->AddComponent<engine::BoxCollider2D>(d.reachSize, d.reachOffset, true);
    auto* audio = go->AddComponent<engine::AudioSource>();

    auto* p = go->AddComponent<PlayerBehaviour>();
    p->Speed = d.Speed;
    p->health = d.health;
    p->MaxHealth = d.MaxHealth;
    p->NearDeathValue = d.NearDeathValue;
    p->DefaultWeapon = d.DefaultWeapon;
    p->isDummyPlayer = d.isDummyPlayer;
    p->DieSound = d.DieSound;
    p->GrabPickupSound = d.GrabPickupSound;
    p->ReloadSound = d.ReloadSound;
    p->rewardedContinuePlacement = d.rewardedContinuePlacement;
    p->fallbackAudio = audio;
    p->bodyCollider = bodyBox;

    auto* blink = go->AddComponent<EyeBlink>();
    blink->LeftAttachment = d.eyeBlink.LeftAttachment;
    blink->RightAttachment = d.eyeBlink.RightAttachment;
    blink->FrameDuration = d.eyeBlink.FrameDuration;
    blink->Delay = d.eyeBlink.Delay;
    blink->Skeleton = skel;

    // Muzzle points: the right hand's weapon bone for every weapon, the left hand's for the
    // double pistol's second gun.
    engine::GameObject* right = e.CreateObject("RightShootBones", go->transform());
    engine::GameObject* left = e.CreateObject("LeftShootBones", go->transform());
    auto* rightBones = right->AddComponent<BoneSwitcher>();
    auto* leftBones = left->AddComponent<BoneSwitcher>();
    // Each pass adds one entry to both lists, so a position in Bones equals the WeaponTypes value.
    // Skipping a weapon would shift the later ones and break the Spray lookup below.
    for (int i = 0; i < WeaponCount; ++i) {
        const WeaponDesign& w = design->weapons[static_cast<size_t>(i)];
        const std::string name(ArmsData::WeaponTypeName(static_cast<WeaponTypes>(i)));
        rightBones->Bones.push_back(
            Muzzle(e, right->transform(), name, skel, "huesoArmaDerecha", w.muzzleRight));
        leftBones->Bones.push_back(
            Muzzle(e, left->transform(), name, skel, "huesoArmaIzquierda", w.muzzleLeft));
    }
    p->RightShootBones = rightBones;
    p->LeftShootBones = leftBones;

    engine::GameObject* cone = e.CreateObject("SprayCone", go->transform());
    // Uses the character's layer, so the cone follows the same layer rules as his body.
    cone->SetLayer(go->layer());
    cone->transform()->SetLocalPosition({d.sprayX, d.sprayY, 0});
    // No body of its own: the cone rides on the character's body, as a child collider does.
    auto* coneBox = cone->AddComponent<engine::BoxCollider2D>(d.spraySize, engine::Vector2{}, true);
    // The cone's collider starts disabled and touches nothing until it is switched on.
    coneBox->SetEnabled(false);
    auto* spray = cone->AddComponent<SprayCOl>();
    spray->player = p;
    spray->offsetX = d.sprayX;
    // Needs the filled Bones list, so it has to stay after the muzzle loop.
    spray->sprayBone = rightBones->Bones[static_cast<size_t>(WeaponTypes::Spray)];

    // The beam starts at the death ray's muzzle in the setup pose.
    engine::Skeleton& s = skel->skeleton();
    // The pose must be reset and the world transforms updated before the bone is read; otherwise
    // the muzzle would come from stale values.
    s.SetToSetupPose();
    s.UpdateWorldTransform();
    // Used only when the skeleton has no such bone.
    engine::Vector2 muzzle{0.9f, 1.2f};
    if (const engine::Bone* b = s.FindBone(PlayerAnimations::RightWeaponBone))
        muzzle = b->LocalToWorld(
            design->weapons[static_cast<size_t>(WeaponTypes::Desintegrator)].muzzleRight);
    engine::GameObject* ray = e.CreateObject("LaserOfDeathRay", go->transform());
    // The muzzle position is split in two: the parent takes the height and the beam takes the
    // forward distance. With the fallback of 0.9 and 1.2, the ray sits at (0, 1.2) and the beam at
    // (0.9, 0) inside it, so turning the ray pivots about the character's centre line.
    ray->transform()->SetLocalPosition({0, muzzle.y, 0});
    engine::GameObject* beam = e.CreateObject("Beam", ray->transform());
    beam->transform()->SetLocalPosition({muzzle.x, 0, 0});
    const float rangeMax =
        design->weapons[static_cast<size_t>(WeaponTypes::Desintegrator)].rangeMax;
    auto* beamSprite = beam->AddComponent<engine::SpriteRenderer>();
    // The mesh is made from the weapon's own rangeMax, so changing the range in the design also
    // changes the drawn beam.
    beamSprite->sprite = engine::Sprite::FromMesh(ArmsArt::BeamMesh(rangeMax));
    beamSprite->sortingLayer = engine::SortingLayer::Foreground;
    beamSprite->sortingOrder = kPlayerBeamOrder;
    beam->AddComponent<DeathRayBeam>();
    e.EndBuild();

    parts.player = p;
    parts.deathRay = ray;
    parts.rightMuzzles = right;
    return parts;
}

WeaponController* CreateWeaponController(engine::Engine& e) {
    const auto design = Design(e);
    engine::GameObject* go = e.CreateObject("WeaponController");
    auto* wc = go->AddComponent<WeaponController>();
    // Fills the slots in WeaponTypes order with names only; no weapon is created here.
    for (int i = 0; i < WeaponCount; ++i)
        wc->WeaponTemplates[static_cast<size_t>(i)] = WeaponTemplate(static_cast<WeaponTypes>(i));
    // The controller's own object serves as the parent for the explosions.
    wc->ExplosionPoolParent = go;
    wc->explosionTemplate = ExplosionTemplate;
    wc->ExplosionPoolSize = design->ExplosionPoolSize;
    return wc;
}

CasingPool* CreateCasingPool(engine::Engine& e) {
    const auto design = Design(e);
    engine::GameObject* go = e.CreateObject("CasingPool");
    go->SetTag(std::string(CasingPool::TAG));
    auto* pool = go->AddComponent<CasingPool>();
    pool->casing = CasingTemplate;
    pool->MaxCasings = design->player.casing.MaxCasings;
    // Set right here, so the pool can be reached through instance as soon as this function
    // returns.
    CasingPool::instance = pool;
    return pool;
}

// The owner must not be null, since the engine is taken from it. Slot 0 of projectiles keeps its
// default, matching the templates that Register provides.
ProjectilePool* AddProjectilePool(engine::GameObject* owner) {
    const auto design = Design(owner->engine());
    auto* pool = owner->AddComponent<ProjectilePool>();
    for (int i = 1; i < ProjectilePoolCount; ++i)
        pool->projectiles[static_cast<size_t>(i)] = ProjectileTemplate(i);
    pool->MaxProjectilePerType = design->player.MaxProjectilePerType;
    return pool;
}

} // namespace game::ArmsTemplates
