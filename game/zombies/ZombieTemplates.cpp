/*
 * Builds complete zombie objects from the data of their kind and registers one builder per pooled
 * kind with the engine. Registration checks the art first, then leaves the engine a lambda that
 * holds the shared data and calls BuildZombie. That assembles root, body, feet and AI, and adds a
 * health bar or a transform effect only where the kind calls for it. The root carries
 * EnemyAI::PoolScale, so sizes from the data are multiplied by its inverse before they are used
 * beneath it. Looks and sounds are drawn from the engine's random source, so reordering the draws
 * changes what a given seed produces.
 */
#include "game/zombies/ZombieTemplates.h"

#include "engine/Error.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonCache.h"
#include "engine/skeleton/SkeletonData.h"
#include "game/colour/ColorSwaper.h"
#include "game/sound/ClipLibrary.h"
#include "game/zombies/EnemyAI.h"

#include <array>

namespace game {

namespace {

// Indexed by the numeric value of EnemyTypes, so the order here has to follow that enum.
constexpr std::array<const char*, PooledEnemyKinds> Names = {"Enemy Basic", "Enemy Fast",
                                                             "Enemy Big", "Enemy Ultra"};

// Falls back to layer 0 when there is no physics module or the lookup gives a negative number, so
// SetLayer never gets a negative layer from here.
int Layer(engine::Engine& e, std::string_view name) {
    auto* physics = engine::PhysicsModule::Of(e);
    return physics ? std::max(0, physics->NameToLayer(name)) : 0;
}

// One clip of a sound or of a group of sounds, drawn per zombie; none for an empty name or
// before the sounds are loaded.
engine::ClipRef Clip(engine::Engine& e, const std::string& name) {
    if (name.empty())
        return {};
    ClipLibrary& lib = ClipLibrary::Shared();
    if (!lib.loaded() || !lib.Has(name))
        return {};
    std::vector<engine::ClipRef> group = lib.GetGroup(name);
    if (group.empty())
        return {};
    // The index relies on Range leaving out its upper end: a group of three clips gives 0, 1 or 2.
    return group[static_cast<size_t>(e.random().Range(0, static_cast<int>(group.size())))];
}

// The static is filled on the first call, and the zombies built later share that one controller,
// so a change to it after building would show on all of them.
std::shared_ptr<const engine::AnimatorController> TransformController() {
    static std::shared_ptr<const engine::AnimatorController> controller = [] {
        auto c = std::make_shared<engine::AnimatorController>();
        c->AddParameter("transform", engine::ParameterKind::Trigger);
        engine::AnimatorState idle;
        idle.name = "Idle";
        c->AddState(idle);
        auto clip = std::make_shared<engine::AnimationClip>();
        clip->name = "transform";
        clip->length = 0.7f;
        engine::PropertyTrack scale;
        scale.property = engine::AnimatedProperty::Scale;
        // Keys are time and value: over 0.7 s the star grows from 0.3 to 2.2 times its size, while
        // its alpha jumps to 0.95 by 0.1 s and has faded out at the end.
        scale.keys = {{0, 0.3f}, {0.25f, 1.5f}, {0.7f, 2.2f}};
        engine::PropertyTrack alpha;
        alpha.property = engine::AnimatedProperty::ColorA;
        alpha.keys = {{0, 0.0f}, {0.1f, 0.95f}, {0.7f, 0.0f}};
        clip->tracks = {scale, alpha};
        engine::AnimatorState pop;
        pop.name = "Pop";
        pop.clip = clip;
        pop.length = clip->length;
        c->AddState(pop);
        c->AddTransition("", "Pop").When("transform").ToSelf();
        return c;
    }();
    return controller;
}

// Hangs a dark backing and a red fill above the zombie, then gives the AI the bar object and the
// fill's renderer.
void AddHpBar(engine::Engine& e, engine::GameObject* root, EnemyAI* ai, const EnemyKindData& k) {
    // Undoes the root's scale. With a PoolScale.x of 0.5, for instance, inv is 2, and a bar meant
    // to be 1 wide is built 2 wide and shows as 1.
    const float inv = 1.0f / EnemyAI::PoolScale.x;
    engine::GameObject* bar = e.CreateObject("HpBar", root->transform());
    bar->transform()->SetLocalPosition({0, k.hpBarHeight * inv, 0});
    const float w = k.hpBarWidth * inv, h = 0.16f * inv;
    auto* back = bar->AddComponent<engine::ShapeRenderer>();
    back->sortingLayer = engine::SortingLayer::Foreground;
    // The backing is 0.1 larger than the fill both ways, leaving a rim of 0.05 all round; a corner
    // radius of half its height makes the ends fully round.
    back->AddRoundedBox({0, 0}, {w + 0.1f * inv, h + 0.1f * inv}, (h + 0.1f * inv) / 2,
                        engine::Paint::Solid(engine::Color::FromRGB(0x1c1233)));
    engine::GameObject* fill = e.CreateObject("Fill", bar->transform());
    // The fill's origin sits at the bar's left end and its shapes are centred w / 2 to the right
    // of it, so scaling this object along x shortens the bar towards the left instead of towards
    // its middle.
    fill->transform()->SetLocalPosition({-w / 2, 0, 0});
    auto* f = fill->AddComponent<engine::ShapeRenderer>();
    f->sortingLayer = engine::SortingLayer::Foreground;
    f->sortingOrder = 1;
    f->AddRoundedBox({w / 2, 0}, {w, h}, h / 2,
                     engine::Paint::Linear({0, h / 2}, {0, -h / 2},
                                           engine::Color::FromRGB(0xff6b5a),
                                           engine::Color::FromRGB(0xc8231b)));
    // A pale gloss strip from 0.03 h to 0.33 h above the centre line, which keeps it inside the
    // fill's upper half.
    f->AddRoundedBox({w / 2, h * 0.18f}, {w * 0.96f, h * 0.3f}, h * 0.15f,
                     engine::Paint::Solid(engine::Color(1, 1, 1, 0.28f)));
    ai->HpBar = bar;
    ai->hpBarSpriterenderer = f;
}

// Only prepares the effect: a star that bursts when the controller's "transform" trigger fires,
// and a glow that acts on the body's skeleton rather than on the star.
void AddTransformEffect(engine::Engine& e, engine::GameObject* root, EnemyAI* ai,
                        engine::SkeletonAnimation* body, const EnemyKindData& k) {
    const float inv = 1.0f / EnemyAI::PoolScale.x;
    engine::GameObject* fx = e.CreateObject("Transform", root->transform());
    fx->transform()->SetLocalPosition({0, k.colliderSize.y * 0.55f * inv, 0});
    auto* ring = fx->AddComponent<engine::ShapeRenderer>();
    ring->sortingLayer = engine::SortingLayer::Foreground;
    const float r = k.colliderSize.y * 0.45f * inv;
    std::array<engine::Vector2, 20> star{};
    for (size_t i = 0; i < star.size(); ++i) {
        // Twenty corners stand 18 degrees apart and alternate between the full radius and 0.55 of
        // it, which draws a star of ten points: corner 0 at r, corner 1 at 0.55 r, corner 2 at r
        // again.
        const float a = static_cast<float>(i) * engine::PI * 2 / static_cast<float>(star.size());
        const float rr = (i % 2 == 0) ? r : r * 0.55f;
        star[i] = {std::cos(a) * rr, std::sin(a) * rr};
    }
    ring->AddPolygon(star, engine::Paint::Solid(engine::Color::FromRGB(0xb6ff3b, 0.55f)));
    ring->AddEllipse({0, 0}, {r * 0.5f, r * 0.5f},
                     engine::Paint::Solid(engine::Color::FromRGB(0xeaffb0, 0.7f)));
    // Starts fully transparent; the clip's alpha track is what brings the star into view.
    ring->color = engine::Color(1, 1, 1, 0);
    auto* anim = fx->AddComponent<engine::Animator>();
    anim->controller = TransformController();
    // The super zombie glows: its skeleton's tint pulses while it lives.
    auto* glow = fx->AddComponent<ColorSwaper>();
    glow->rend = body;
    glow->loop = true;
    glow->updateTime = 0.04f;
    glow->timePerSwap = 0.35f;
    glow->Colors = {engine::Color(0.55f, 1.0f, 0.1f, 0.45f),
                    engine::Color(0.2f, 0.45f, 0.0f, 0.05f)};
    // Switched off last, once its components are set up, so a newly built zombie shows neither
    // star nor glow.
    fx->SetActive(false);
    ai->transformAnimationObject = fx;
}

} // namespace

// A kind outside the pooled range gives an empty string instead of an index beyond Names.
std::string ZombieTemplateName(EnemyTypes kind) {
    const int i = static_cast<int>(kind);
    return i >= 0 && i < PooledEnemyKinds ? Names[static_cast<size_t>(i)] : std::string();
}

// The kind needs at least one skin and one tint, because both are picked by index without a check
// for an empty list.
engine::GameObject* BuildZombie(engine::Engine& e, const EnemyKindData& k) {
    const float inv = 1.0f / EnemyAI::PoolScale.x;
    engine::Random& rnd = e.random();

    engine::GameObject* root = e.CreateObject("Enemy");
    root->SetTag(std::string(TagName(Tags::Enemy)));
    root->SetLayer(Layer(e, "Enemies"));
    root->transform()->SetLocalScale(EnemyAI::PoolScale);

    auto* rb = root->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(1);
    rb->SetAngularDrag(2);
    rb->SetSleepingAllowed(false);
    // The offset of half the height puts the box's lower edge on the root's origin: a box 2 high
    // is centred at 1 and spans 0 to 2. The feet box below is placed the same way.
    root->AddComponent<engine::BoxCollider2D>(k.colliderSize * inv,
                                              engine::Vector2{0, k.colliderSize.y * inv / 2}, true);

    engine::GameObject* bodyObj = e.CreateObject("Body", root->transform());
    bodyObj->transform()->SetLocalScale({k.bodyScale, k.bodyScale, 1});
    auto* body = bodyObj->AddComponent<engine::SkeletonAnimation>();
    body->Initialize(k.skeleton);
    body->sortingLayer = engine::SortingLayer::Enemies;
    // One of 50 orders within the layer, so that overlapping bodies seldom tie over which is drawn
    // in front.
    body->sortingOrder = rnd.Range(0, 50);
    body->skeleton().SetSkin(
        k.skins[static_cast<size_t>(rnd.Range(0, static_cast<int>(k.skins.size())))]);
    // Has to follow SetSkin, so that the setup pose is taken with the chosen skin.
    body->skeleton().SetSlotsToSetupPose();
    body->color = k.tints[static_cast<size_t>(rnd.Range(0, static_cast<int>(k.tints.size())))];

    // A separate child because a layer belongs to the whole object: the feet need "DeadBody" while
    // the root's box stays on "Enemies".
    engine::GameObject* feet = e.CreateObject("Feet", root->transform());
    feet->SetLayer(Layer(e, "DeadBody"));
    auto* feetBox = feet->AddComponent<engine::BoxCollider2D>(
        k.feetSize * inv, engine::Vector2{0, k.feetSize.y * inv / 2}, false);
    feetBox->SetFriction(0);

    // The kind's values are filled in after AddComponent returns, so nothing EnemyAI does during
    // that call can see them.
    auto* ai = root->AddComponent<EnemyAI>();
    ai->EnemyType = k.type;
    ai->StartingHealth = k.StartingHealth;
    ai->StartingHealthVariation = k.StartingHealthVariation;
    ai->SpeedBase = k.SpeedBase;
    ai->SpeedVariation = k.SpeedVariation;
    ai->DamageProvoked = k.DamageProvoked;
    ai->RepeatDamageTime = k.RepeatDamageTime;
    ai->ExperienceDrop = k.ExperienceDrop;
    ai->amountOfBrainsToDrop = k.amountOfBrainsToDrop;
    ai->bossEnemy = k.bossEnemy;
    ai->SpecialZombieProbability = k.SpecialZombieProbability;
    ai->SpecialZombieHealth = k.SpecialZombieHealth;
    ai->SpecialZombieDamage = k.SpecialZombieDamage;
    ai->SpecialZombieExperienceDrop = k.SpecialZombieExperienceDrop;
    ai->fallingDamage = k.fallingDamage;
    ai->specialSkin = k.specialSkin;
    ai->specialScale = k.specialScale;
    // An empty name in the data leaves the default EnemyAI already has in that field.
    auto name = [](std::string& field, const std::string& value) {
        if (!value.empty())
            field = value;
    };
    // The kind's names stand in the set its kind uses (SetBigAnimations copies B/U in).
    std::string* set[5] = {&ai->WalkingAnimation, &ai->DeathAnimation, &ai->AttackAnimation,
                           &ai->HurtAnimation, &ai->IdleAnimation};
    // Only the pointers in set are redirected here. The five entries must keep the same order in
    // each array, since the assignments below go by index: walk, death, attack, hurt, idle.
    if (k.type == EnemyTypes::Big) {
        std::string* b[5] = {&ai->BWalkingAnimation, &ai->BDeathAnimation, &ai->BAttackAnimation,
                             &ai->BHurtAnimation, &ai->BIdleAnimation};
        std::copy(b, b + 5, set);
    } else if (k.type == EnemyTypes::Ultra) {
        std::string* u[5] = {&ai->UWalkingAnimation, &ai->UDeathAnimation, &ai->UAttackAnimation,
                             &ai->UHurtAnimation, &ai->UIdleAnimation};
        std::copy(u, u + 5, set);
    }
    name(*set[0], k.WalkingAnimation);
    name(*set[1], k.DeathAnimation);
    name(*set[2], k.AttackAnimation);
    name(*set[3], k.HurtAnimation);
    name(*set[4], k.IdleAnimation);
    // Drawn once, while the zombie is built. If the clip library is not loaded by then, these
    // fields receive empty clips.
    ai->DieSound = Clip(e, k.DieSound);
    ai->GotHitSound = Clip(e, k.GotHitSound);
    ai->Attacking = Clip(e, k.Attacking);
    ai->Attacking2 = Clip(e, k.Attacking2);
    ai->Walking = Clip(e, k.Walking);
    ai->Walking2 = Clip(e, k.Walking2);
    ai->enemyBody = bodyObj;
    // A width of zero or less means the kind has no bar, and the AI's bar pointers stay as they
    // were.
    if (k.hpBarWidth > 0)
        AddHpBar(e, root, ai, k);
    if (k.type == EnemyTypes::Basic)
        AddTransformEffect(e, root, ai, body, k);
    // The names of the kind's set are copied in now, so that spawning never allocates them.
    ai->SetBigAnimations();
    return root;
}

void RegisterZombieTemplates(engine::Engine& e, std::shared_ptr<const EnemiesData> data) {
    for (int i = 0; i < PooledEnemyKinds; ++i) {
        const EnemyTypes kind = static_cast<EnemyTypes>(i);
        // The pools build zombies at the run's start; their art is read now, so a bad file
        // stops the scene before its first frame instead of inside it.
        const EnemyKindData& k = data->Of(kind);
        const std::string file = "skeletons/" + k.skeleton + ".json";
        auto skeleton = engine::SkeletonCache::Get(e.AssetPath(file));
        // Empty skin names are let through unchecked; a name the skeleton lacks throws, and kinds
        // handled earlier in the loop remain registered.
        for (const std::string& skin : k.skins)
            if (!skin.empty() && !skeleton->FindSkin(skin))
                throw engine::DataError("enemies.json: skins: \"" + skin + "\" is not a skin of " +
                                        file);
        // Captures the shared pointer by value, so the data lives as long as the registered
        // builder, and looks the kind up again at each build.
        e.RegisterTemplate(Names[static_cast<size_t>(i)], [data, kind](engine::Engine& en) {
            return BuildZombie(en, data->Of(kind));
        });
    }
    // A static of EnemyAI, so it holds for all zombies at once; it is reached only when every kind
    // has passed the checks above.
    EnemyAI::DiamondsToDropEnemyUltra = data->DiamondsToDropEnemyUltra;
}

} // namespace game
