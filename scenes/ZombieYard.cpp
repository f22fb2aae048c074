#include "scenes/ZombieYard.h"

#include "engine/Data.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Widgets.h"
#include "game/enemies/BackgroundManager.h"
#include "game/enemies/Battlefield.h"
#include "game/enemies/BloodRenderer.h"
#include "game/enemies/EnemyAI.h"
#include "game/enemies/EnemyBossHealthBarScript.h"
#include "game/enemies/EnemyData.h"
#include "game/enemies/EnemySpawn.h"
#include "game/enemies/IShooter.h"
#include "game/enemies/ParticleController.h"
#include "game/enemies/TrailManager.h"
#include "game/enemies/ZombieFlipFix.h"
#include "game/enemies/ZombieTemplates.h"
#include "game/player/ColorSwapData.h"
#include "game/player/ColorSwapperPool.h"
#include "game/player/PickupArt.h"
#include "game/player/PickupsData.h"
#include "game/player/PoolOfPickups.h"
#include "game/run/GameController.h"
#include "game/shared/IPickupCase.h"
#include "game/shared/IRunHud.h"
#include "game/shared/IRunPlayer.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace scenes {

using namespace engine;
using namespace game;

namespace {

// The yard's practice values (assets/data/zombieyard.json).
struct YardSettings {
    float normalTimeDuration = 10, hordeTimeDuration = 8, bossFightTimeDuration = 10;
    float quietTime = 5, SpawnDelay = 1.2f, SpawnDelayInHorde = 0.5f, SpawnFatSinceLevel = 0;
    float floorY = -2.4f, wallX = 8.7f, limitX = 8.3f, flipFixX = 9.7f;
    float fireInterval = 0.16f, damage = 24, range = 12, walkSpeed = 1.2f, patrol = 2.5f;

    static YardSettings Load(const std::filesystem::path& path) {
        DataFile file = DataFile::Load(path);
        DataObject root = file.Root();
        YardSettings s;
        DataObject sp = root.Object("spawner");
        s.normalTimeDuration = sp.Float("normalTimeDuration", 0, 3600);
        s.hordeTimeDuration = sp.Float("hordeTimeDuration", 0, 3600);
        s.bossFightTimeDuration = sp.Float("bossFightTimeDuration", 0, 3600);
        s.quietTime = sp.Float("quietTime", 0, 3600);
        s.SpawnDelay = sp.Float("SpawnDelay", 0, 600);
        s.SpawnDelayInHorde = sp.Float("SpawnDelayInHorde", 0, 600);
        s.SpawnFatSinceLevel = sp.Float("SpawnFatSinceLevel", 0, 1000);
        sp.Finish();
        DataObject st = root.Object("street");
        s.floorY = st.Float("floorY", -50, 50);
        s.wallX = st.Float("wallX", 1, 100);
        s.limitX = st.Float("limitX", 1, 100);
        s.flipFixX = st.Float("flipFixX", 1, 100);
        st.Finish();
        DataObject g = root.Object("standIn");
        s.fireInterval = g.Float("fireInterval", 0.02f, 10);
        s.damage = g.Float("damage", 0, 10000);
        s.range = g.Float("range", 0.5f, 100);
        s.walkSpeed = g.Float("walkSpeed", 0, 20);
        s.patrol = g.Float("patrol", 0, 20);
        g.Finish();
        root.Finish();
        return s;
    }
};

int Layer(Engine& e, std::string_view name) {
    auto* physics = PhysicsModule::Of(e);
    return physics ? std::max(0, physics->NameToLayer(name)) : 0;
}

// ------------------------------------------------------------------ the stand-in gunner

// A practice target in place of the player character: it patrols the middle of the street,
// turns to the nearest zombie, shoots it with a hit-scan uzi through EnemyAI::TakeDamage,
// collects what it touches and shrugs off the bites (its health comes back when low).
class YardGunner : public Component, public IRunPlayer, public IShooter {
public:
    YardSettings settings;
    float hp = 100, maxHp = 100;
    bool lookingLeft = false;
    TrailManager* trails = nullptr;
    ParticleController* particles = nullptr;

    // --- IRunPlayer ---
    void MoveLeft(Sender, const ButtonEventArgs&) override {}
    void MoveRight(Sender, const ButtonEventArgs&) override {}
    void Fire(Sender, const ButtonEventArgs&) override {}
    void PickItem(Sender, const ButtonEventArgs&) override {}
    GameEvent<CounterChangeEventArgs>& OnAmmoChanged() override { return ammo_; }
    GameEvent<PickupButtonChangeEventArgs>& OnPickupButtonStateChange() override { return pickup_; }
    void SetSpeed() override {}
    bool isNearDeath() const override { return hp < 20; }
    bool isUndamaged() const override { return hp >= maxHp; }
    float health() const override { return hp; }
    float MaxHealth() const override { return maxHp; }
    void SetHealth(float h) override { hp = h; }
    Component* skeleton() override { return anim_; }
    void SetForceDeath(bool) override {}
    IWeapon* GetWeapon() override { return nullptr; }
    void SetAllToSexyState() override {}
    void TakeDamage(Vector2, float damage, WeaponTypes) override {
        hp -= damage;
        hurtFlash_ = 0.15f;
        if (hp < 25)
            hp = maxHp;
    }
    void Heal(float q) override { hp = std::min(maxHp, hp + maxHp * q / 100); }
    void SetWeapon(IWeapon*) override {}

    // --- IShooter ---
    bool LooksLeft() const override { return lookingLeft; }
    WeaponTypes CurrentWeaponType() const override { return WeaponTypes::Uzi; }
    float CurrentWeaponRange() const override { return settings.range; }
    Vector3 ShooterPosition() const override { return transform()->position(); }

    void Start() override {
        anim_ = GetComponentInChildren<SkeletonAnimation>();
        if (anim_ && anim_->valid())
            anim_->SetAnimation(0, "quieto", true);
        mask_ = 1u << static_cast<uint32_t>(Layer(engine(), "Enemies"));
    }

    void Update() override {
        const float dt = engine().time().deltaTime;
        EnemyAI* target = Nearest();
        Vector3 p = transform()->position();
        if (target)
            lookingLeft = target->transform()->position().x < p.x;
        // Patrol between two spots; stand still while a zombie is close.
        const bool close = target && std::fabs(target->transform()->position().x - p.x) < 1.6f;
        if (!close) {
            if (std::fabs(goal_ - p.x) < 0.05f) {
                goal_ = engine().random().Range(-settings.patrol, settings.patrol);
            }
            const float step = settings.walkSpeed * dt;
            p.x += std::clamp(goal_ - p.x, -step, step);
            transform()->SetPosition(p);
        }
        if (anim_ && anim_->valid()) {
            anim_->skeleton().flipX = lookingLeft;
            const bool walking = !close && std::fabs(goal_ - p.x) > 0.05f;
            if (walking != walking_) {
                anim_->SetAnimation(0, walking ? "caminata" : "quieto", true);
                walking_ = walking;
            }
            hurtFlash_ = std::max(0.0f, hurtFlash_ - dt);
            anim_->tint = hurtFlash_ > 0 ? Color(1, 0.2f, 0.2f, 0.5f) : Color::clear();
        }
        cooldown_ -= dt;
        if (target && cooldown_ <= 0) {
            cooldown_ = settings.fireInterval;
            Shoot();
        }
    }

    // Touch pickups: health, brains and diamonds at once, weapon cases once landed.
    void OnTriggerEnter2D(Collider* other) override { Touch(other); }
    void OnTriggerStay2D(Collider* other) override { Touch(other); }

private:
    EnemyAI* Nearest() const {
        EnemySpawn* spawner = EnemySpawn::Get();
        if (!spawner)
            return nullptr;
        const float x = transform()->position().x;
        EnemyAI* best = nullptr;
        float bestD = 1e9f;
        Transform* t = spawner->transform();
        for (int i = 0; i < t->childCount(); ++i) {
            GameObject* z = t->GetChild(i)->gameObject();
            if (!z->activeSelf())
                continue;
            auto* ai = z->GetComponent<EnemyAI>();
            const float zx = z->transform()->position().x;
            if (!ai || ai->IsDying() || std::fabs(zx) > settings.limitX + 0.5f)
                continue;
            const float d = std::fabs(zx - x);
            if (d < bestD) {
                bestD = d;
                best = ai;
            }
        }
        return best;
    }

    void Shoot() {
        const Vector3 p = transform()->position();
        const Vector2 origin{p.x, p.y + 1.15f};
        const Vector2 dir{lookingLeft ? -1.0f : 1.0f, 0};
        const int n = Physics2D::RaycastAll(origin, dir, settings.range, hits_, mask_);
        for (int i = 0; i < n; ++i) {
            GameObject* o = hits_[static_cast<size_t>(i)].gameObject();
            auto* ai = o ? o->GetComponent<EnemyAI>() : nullptr;
            if (!ai || ai->IsDying() || o->name() != "Enemy")
                continue;
            ai->TakeDamage(hits_[static_cast<size_t>(i)].point, settings.damage, WeaponTypes::Uzi);
            break;
        }
        if (trails)
            trails->ShootTrail(true);
        if (particles)
            particles->ShootPartilce({lookingLeft ? -0.2f : 0.2f, 0, 0}, 6);
    }

    void Touch(Collider* other) {
        GameObject* o = other ? other->gameObject() : nullptr;
        auto* c = o ? o->GetComponent<IPickupCase>() : nullptr;
        GameController* gc = GameController::Get();
        if (!c || !gc || !o->activeInHierarchy())
            return;
        switch (c->Type()) {
        case PickupTypes::Health:
            if (hp >= maxHp)
                return;
            Heal(c->Health());
            break;
        case PickupTypes::Brain:
            gc->OnBrainPickup();
            break;
        case PickupTypes::Diamond:
            gc->OnDiamondPickup(c->Diamond());
            break;
        case PickupTypes::Weapon:
            if (!c->PickupEnabled())
                return;
            gc->OnBoxPickup();
            break;
        case PickupTypes::Character:
            return;
        }
        c->freePickup();
    }

    SkeletonAnimation* anim_ = nullptr;
    GameEvent<CounterChangeEventArgs> ammo_;
    GameEvent<PickupButtonChangeEventArgs> pickup_;
    std::array<RaycastHit, 16> hits_{};
    uint32_t mask_ = 0;
    float goal_ = 0;
    float cooldown_ = 0.5f;
    float hurtFlash_ = 0;
    bool walking_ = false;
};

// ------------------------------------------------------------------ the HUD

class YardCounter : public Component, public ICounter {
public:
    ui::Text* text = nullptr;
    const char* label = "";
    void UpdateCounter(Sender, const CounterChangeEventArgs& e) override {
        if (text)
            text->SetFormat("%s %d", label, static_cast<int>(e.value));
    }
};

class YardHud : public Component, public IRunHud {
public:
    YardCounter* kills = nullptr;
    YardCounter* brains = nullptr;
    GameObject* bossBar = nullptr;

    ICounter* GetKillCounter() override { return kills; }
    ICounter* GetAmmoCounter() override { return nullptr; }
    IPickButton* GetPickupButton() override { return nullptr; }
    IComboDisplay* GetComboGroup() override { return nullptr; }
    GameObject* GetSuperAttacksButton() override { return nullptr; }
    GameObject* GetEnemyBossHealthBar() override { return bossBar; }
    void ShowGameOverPanel(GameTypes, bool, int, int, float, float) override {}

    void Start() override {
        if (GameController* gc = GameController::Get(); gc && brains)
            gc->OnBrainPickedUp.Add<&YardCounter::UpdateCounter>(brains);
    }
};

std::shared_ptr<const AnimatorController> ShowController() {
    static std::shared_ptr<const AnimatorController> c = [] {
        auto ctl = std::make_shared<AnimatorController>();
        ctl->AddParameter("show", ParameterKind::Trigger);
        AnimatorState hidden;
        hidden.name = "Hidden";
        auto off = std::make_shared<AnimationClip>();
        off->name = "hidden";
        PropertyTrack a0;
        a0.property = AnimatedProperty::ColorA;
        a0.keys = {{0, 0}};
        off->tracks = {a0};
        hidden.clip = off;
        ctl->AddState(hidden);
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "show";
        clip->length = 2.4f;
        PropertyTrack a;
        a.property = AnimatedProperty::ColorA;
        a.keys = {{0, 0}, {0.15f, 1}, {1.9f, 1}, {2.4f, 0}};
        clip->tracks = {a};
        AnimatorState show;
        show.name = "Show";
        show.clip = clip;
        show.length = clip->length;
        ctl->AddState(show);
        ctl->AddTransition("", "Show").When("show").ToSelf();
        ctl->AddTransition("Show", "Hidden").AfterExitTime(1.0f);
        return ctl;
    }();
    return c;
}

YardHud* BuildHud(Engine& e, GameObject*& waveText) {
    ui::Canvas* canvas = ui::CreateCanvas(e, "HUD", 10);
    auto* hud = canvas->gameObject()->AddComponent<YardHud>();

    ui::Image* plate = ui::CreateImage(e, canvas->transform(), "Counters", ui::Anchor::TopLeft,
                                       {24, 20}, {330, 96}, Color(0.11f, 0.07f, 0.2f, 0.72f));
    plate->outlineWidth = 3;
    plate->outlineColor = ui::Theme::Ink;
    ui::Text* k =
        ui::CreateText(e, plate->transform(), "Kills", ui::Anchor::TopLeft, {18, 8}, {300, 42},
                       "ZOMBIES 0", 34, ui::Fonts::Title, ui::Theme::TextLight, 3);
    k->alignment = ui::TextAlign::Left;
    hud->kills = k->gameObject()->AddComponent<YardCounter>();
    hud->kills->text = k;
    hud->kills->label = "ZOMBIES";
    ui::Text* b =
        ui::CreateText(e, plate->transform(), "Brains", ui::Anchor::TopLeft, {18, 50}, {300, 40},
                       "BRAINS 0", 30, ui::Fonts::Title, Color::FromRGB(0xff9cc0), 3);
    b->alignment = ui::TextAlign::Left;
    hud->brains = b->gameObject()->AddComponent<YardCounter>();
    hud->brains->text = b;
    hud->brains->label = "BRAINS";

    ui::RectTransform* boss =
        ui::CreateRect(e, canvas->transform(), "BossBar", ui::Anchor::Top, {0, 26}, {560, 70});
    ui::Text* name =
        ui::CreateText(e, boss->transform(), "Label", ui::Anchor::Top, {0, 0}, {560, 30},
                       "THE BUTCHER", 28, ui::Fonts::Title, ui::Theme::TextLight, 3);
    (void)name;
    ui::Image* fill = ui::CreateBar(e, boss->transform(), "Health", ui::Anchor::Top, {0, 34},
                                    {520, 30}, ui::Theme::Red);
    auto* script = boss->gameObject()->AddComponent<EnemyBossHealthBarScript>();
    script->slider = fill;
    script->Slider = boss->gameObject();
    boss->gameObject()->SetActive(false);
    hud->bossBar = boss->gameObject();

    ui::Text* wave =
        ui::CreateText(e, canvas->transform(), "HugeWaveText", ui::Anchor::Center, {0, -90},
                       {1100, 160}, "", 102, ui::Fonts::Title, ui::Theme::Yellow, 6);
    wave->shadowOffset = {0, 6};
    wave->color = Color(1, 1, 1, 0);
    wave->gameObject()->AddComponent<Animator>()->controller = ShowController();
    waveText = wave->gameObject();
    return hud;
}

// ------------------------------------------------------------------ the street

GameObject* StaticBox(Engine& e, const char* name, const char* tag, const char* layer,
                      Vector2 center, Vector2 size, bool trigger = false) {
    GameObject* o = e.CreateObject(name);
    o->SetTag(tag);
    o->SetLayer(Layer(e, layer));
    o->transform()->SetPosition({center.x, center.y, 0});
    o->AddComponent<BoxCollider2D>(size, Vector2{}, trigger);
    return o;
}

// GRAVEMIRE_YARD_GALLERY=<animation>: every kind and skin stands in a row playing that
// animation ("caminata" for the walks, "ataque", "daño", "muerte", ...; the big ones' names
// are mapped), frozen at GRAVEMIRE_YARD_TIME seconds when set, for looking at the art.
void BuildGallery(Engine& e, const YardSettings& yard, const EnemiesData& data, const char* which) {
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, yard.floorY + 2.2f, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 3.9f;
    camera->backgroundColor = Color::FromRGB(0x2a2f45);
    const std::string want = which;
    const char* at = std::getenv("GRAVEMIRE_YARD_TIME");
    float x = -6.4f;
    for (const EnemyKindData& k : data.kinds) {
        for (const std::string& skin : k.skins) {
            GameObject* z = BuildZombie(e, k);
            z->transform()->SetPosition({x, yard.floorY, 0});
            if (auto* ai = z->GetComponent<EnemyAI>())
                ai->SetEnabled(false);
            if (auto* rb = z->GetComponent<Rigidbody2D>())
                rb->SetEnabled(false);
            z->SetActive(true);
            auto* anim = z->GetComponentInChildren<SkeletonAnimation>();
            anim->skeleton().SetSkin(skin);
            anim->skeleton().SetSlotsToSetupPose();
            std::string name = want;
            const bool big = k.type == EnemyTypes::Big || k.type == EnemyTypes::Ultra;
            if (big && name == "caminata")
                name = "enemigo caminata";
            if (big && name == "muerte")
                name = "enemigo muerte";
            if (big && name == "ataque")
                name = k.type == EnemyTypes::Ultra ? "enemigo ataque ultra" : "enemigo ataque";
            if (big && name == "daño")
                name = k.type == EnemyTypes::Ultra ? "enemigo daño" : "enemigo daño ultra";
            if (k.type == EnemyTypes::Fast && name == "caminata")
                name = "corre";
            TrackEntry* t = anim->SetAnimation(0, name, true);
            if (t && at) {
                t->timeScale = 0;
                t->trackTime =
                    std::string_view(at) == "end" ? t->animation->duration - 0.01f : std::atof(at);
            }
            x += k.type == EnemyTypes::Ultra ? 2.8f : (k.type == EnemyTypes::Big ? 1.9f : 1.45f);
        }
    }
    StaticBox(e, "Floor", "Floor", "Floor", {0, yard.floorY - 1}, {60, 2});
}

} // namespace

void BuildZombieYard(Engine& e) {
    const YardSettings yard = YardSettings::Load(e.AssetPath("data/zombieyard.json"));
    auto enemies =
        std::make_shared<const EnemiesData>(EnemiesData::Load(e.AssetPath("data/enemies.json")));
    SpawnerData spawnerData = SpawnerData::Load(e.AssetPath("data/spawner.json"));
    const PickupsSettings pickups = PickupsSettings::Load(e.AssetPath("data/pickups.json"));
    const ColorSwapSettings faders = ColorSwapSettings::Load(e.AssetPath("data/faders.json"));
    spawnerData.normalTimeDuration = yard.normalTimeDuration;
    spawnerData.hordeTimeDuration = yard.hordeTimeDuration;
    spawnerData.bossFightTimeDuration = yard.bossFightTimeDuration;
    spawnerData.quietTime = yard.quietTime;
    spawnerData.SpawnDelay = yard.SpawnDelay;
    spawnerData.SpawnDelayInHorde = yard.SpawnDelayInHorde;
    spawnerData.SpawnFatSinceLevel = yard.SpawnFatSinceLevel;

    RegisterZombieTemplates(e, enemies);
    RegisterPickupTemplates(e, pickups);
    if (const char* gallery = std::getenv("GRAVEMIRE_YARD_GALLERY"); gallery && *gallery) {
        BuildGallery(e, yard, *enemies, gallery);
        return;
    }

    // The backdrop is drawn with its walking surface at y = 0; the game's street lies at the
    // floor's height, so camera and backdrop move down together.
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, yard.floorY + 2.5f, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = Color::FromRGB(0x05060c);

    // The gunner first: the battlefield's effects follow it.
    GameObject* gunnerObj = e.CreateObject("Player");
    gunnerObj->SetTag(std::string(TagName(Tags::Player)));
    gunnerObj->SetLayer(Layer(e, "Player"));
    gunnerObj->transform()->SetPosition({0, yard.floorY, 0});
    gunnerObj->AddComponent<Rigidbody2D>(RigidbodyType2D::Kinematic);
    gunnerObj->AddComponent<BoxCollider2D>(Vector2{0.6f, 1.9f}, Vector2{0, 0.95f}, false);
    GameObject* look = e.CreateObject("Skeleton", gunnerObj->transform());
    auto* anim = look->AddComponent<SkeletonAnimation>();
    anim->Initialize("dummy");
    anim->sortingLayer = SortingLayer::Default;
    anim->sortingOrder = 50;
    auto* gunner = gunnerObj->AddComponent<YardGunner>();
    gunner->settings = yard;

    BattlefieldOptions opts;
    opts.shooter = gunner;
    Battlefield field = BuildBattlefield(e, BackgroundTypes::Normal, opts);
    if (field.background)
        field.background->transform()->SetPosition({0, yard.floorY, 0});
    gunner->trails = field.trails;
    gunner->particles = field.particles;

    // Floor, walls and limits.
    StaticBox(e, "Floor", "Floor", "Floor", {0, yard.floorY - 1}, {60, 2});
    StaticBox(e, "WallLeft", "Wall", "Player", {-yard.wallX - 0.25f, yard.floorY + 3}, {0.5f, 6});
    StaticBox(e, "WallRight", "Wall", "Player", {yard.wallX + 0.25f, yard.floorY + 3}, {0.5f, 6});
    GameObject* left = e.CreateObject("PlayerLimitLeft");
    left->transform()->SetPosition({-yard.limitX, yard.floorY, 0});
    GameObject* right = e.CreateObject("PlayerLimitRight");
    right->transform()->SetPosition({yard.limitX, yard.floorY, 0});
    for (float sx : {-1.0f, 1.0f}) {
        GameObject* fix = StaticBox(e, "ZombieFlipFix", "Untagged", "Default",
                                    {sx * yard.flipFixX, yard.floorY + 1}, {0.4f, 2}, true);
        fix->AddComponent<ZombieFlipFix>();
    }

    GameObject* waveText = nullptr;
    YardHud* hud = BuildHud(e, waveText);

    // The fader pool, the pickups and the spawner.
    GameObject* faderObj = e.CreateObject("ColorSwapperPool");
    faderObj->AddComponent<ColorSwapperPool>()->Apply(faders);

    GameObject* pickupsObj = e.CreateObject("PoolOfPickups");
    pickupsObj->SetActive(false);
    auto* pool = pickupsObj->AddComponent<PoolOfPickups>();
    pool->Apply(pickups);
    pool->LeftLimit = left->transform();
    pool->RightLimit = right->transform();

    GameObject* spawnerObj = e.CreateObject("EnemySpawn");
    auto* spawner = spawnerObj->AddComponent<EnemySpawn>();
    GameObject* a = e.CreateObject("SpawnPositionA");
    GameObject* b = e.CreateObject("SpawnPositionB");
    spawner->SpawnPositionA = a->transform();
    spawner->SpawnPositionB = b->transform();
    spawner->Apply(spawnerData);
    spawner->EnemyPrefab.clear();
    for (int i = 0; i < PooledEnemyKinds; ++i)
        spawner->EnemyPrefab.push_back(ZombieTemplateName(static_cast<EnemyTypes>(i)));
    spawner->HugeWaveText = waveText;

    GameObject* gcObj = e.CreateObject("GameController");
    gcObj->SetTag(std::string(GameController::TAG));
    auto* gc = gcObj->AddComponent<GameController>();
    gc->Player = gunner;
    gc->uiController = hud;
    gc->GoPoolOfPicups = pickupsObj;
    gc->enemySpawn = spawner;
    if (field.blood)
        gc->BloodRendererObject = field.blood->gameObject();
}

} // namespace scenes
