#include "scenes/ZombieYard.h"

#include "engine/Data.h"
#include "engine/Input.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Widgets.h"
#include "game/battlefield/BackgroundManager.h"
#include "game/battlefield/Battlefield.h"
#include "game/battlefield/BloodRenderer.h"
#include "game/battlefield/TrailManager.h"
#include "game/bot/MrBoterino.h"
#include "game/colour/ColorSwapData.h"
#include "game/colour/ColorSwapperPool.h"
#include "game/hud/RunHud.h"
#include "game/pickups/PickupArt.h"
#include "game/pickups/PickupsData.h"
#include "game/pickups/PoolOfPickups.h"
#include "game/player/ArmsTemplates.h"
#include "game/player/PlayerBehaviour.h"
#include "game/run/GameController.h"
#include "game/sound/ClipLibrary.h"
#include "game/sound/SoundController.h"
#include "game/weapons/WeaponController.h"
#include "game/zombies/EnemyAI.h"
#include "game/zombies/EnemyBossHealthBarScript.h"
#include "game/zombies/EnemyData.h"
#include "game/zombies/EnemySpawn.h"
#include "game/zombies/ZombieFlipFix.h"
#include "game/zombies/ZombieTemplates.h"

#include <algorithm>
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
    float floorY = -2.370101f, wallX = 8.7f, limitX = 8.3f, flipFixX = 9.7f;
    // The practice player: the weapon it holds, and the share of its health below which the
    // yard heals it (the practice never ends).
    int weapon = static_cast<int>(WeaponTypes::Uzi);
    float healBelow = 0.4f;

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
        s.wallX = st.Float("wallX", 1, 100);
        s.limitX = st.Float("limitX", 1, 100);
        s.flipFixX = st.Float("flipFixX", 1, 100);
        st.Finish();
        DataObject g = root.Object("practice");
        s.weapon = g.Int("weapon", 0, WeaponCount - 1);
        s.healBelow = g.Float("healBelow", 0, 1);
        g.Finish();
        root.Finish();
        return s;
    }
};

int Layer(Engine& e, std::string_view name) {
    auto* physics = PhysicsModule::Of(e);
    return physics ? std::max(0, physics->NameToLayer(name)) : 0;
}

// ------------------------------------------------------------------ the practice player

// Keeps the practice going: the player holds the yard's weapon with ammunition to spare, and
// is healed whenever its health falls low.
class YardMedic : public Component {
public:
    PlayerBehaviour* player = nullptr;
    WeaponController* weapons = nullptr;
    YardSettings settings;

    void Start() override { Arm(); }
    void Update() override {
        if (!player)
            return;
        IRunPlayer* p = player;
        if (p->health() < p->MaxHealth() * settings.healBelow)
            p->SetHealth(p->MaxHealth());
        IWeapon* w = p->GetWeapon();
        if (!w || static_cast<int>(w->StatsType()) != settings.weapon)
            Arm();
        else if (w->StatsAmmo() > 0)
            w->SetAmmo(w->StatsAmmo());
    }

private:
    void Arm() {
        if (player && weapons)
            if (IWeapon* w = weapons->GetWeapon(settings.weapon))
                player->SetWeapon(w);
    }
};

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
    // Each figure's room in the row: the boss is much wider than the walkers.
    auto room = [](EnemyTypes t) {
        return t == EnemyTypes::Ultra ? 3.6f : (t == EnemyTypes::Big ? 1.9f : 1.45f);
    };
    float rowWidth = 0;
    for (const EnemyKindData& k : data.kinds)
        rowWidth +=
            room(k.type) * static_cast<float>(k.skins.size() + (k.specialSkin.empty() ? 0 : 1));
    // The camera frames the whole row (the boss's spikes and fists included) at 16:9, with the
    // feet where they stand in the yard.
    const float halfWidth = rowWidth * 0.5f + 0.8f;
    const float orthographicSize = std::max(3.9f, halfWidth * 9.0f / 16.0f);
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, yard.floorY + orthographicSize * 0.56f, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = orthographicSize;
    camera->backgroundColor = Color::FromRGB(0x2a2f45);
    camera->extendBeyondCanvas = true;
    const std::string want = which;
    const char* at = std::getenv("GRAVEMIRE_YARD_TIME");
    float left = -rowWidth * 0.5f;
    for (const EnemyKindData& k : data.kinds) {
        std::vector<std::string> skins = k.skins;
        if (!k.specialSkin.empty())
            skins.push_back(k.specialSkin);
        for (const std::string& skin : skins) {
            GameObject* z = BuildZombie(e, k);
            z->transform()->SetPosition({left + room(k.type) * 0.5f, yard.floorY, 0});
            if (auto* ai = z->GetComponent<EnemyAI>()) {
                ai->SetEnabled(false);
                // Standing still for the art: no life bar over the big ones.
                if (ai->HpBar)
                    ai->HpBar->SetActive(false);
            }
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
            left += room(k.type);
        }
    }
    StaticBox(e, "Floor", "Floor", "Floor", {0, yard.floorY - 1}, {60, 2});
}

} // namespace

void BuildZombieYard(Engine& e) {
    YardSettings yard = YardSettings::Load(e.AssetPath("data/zombieyard.json"));
    auto enemies =
        std::make_shared<const EnemiesData>(EnemiesData::Load(e.AssetPath("data/enemies.json")));
    SpawnerData spawnerData = SpawnerData::Load(e.AssetPath("data/spawner.json"));
    const PickupsSettings pickups = PickupsSettings::Load(e.AssetPath("data/pickups.json"));
    const ColorSwapSettings faders = ColorSwapSettings::Load(e.AssetPath("data/faders.json"));
    // The street lies where the zombies walk.
    yard.floorY = spawnerData.DefaultEnemyY;
    spawnerData.normalTimeDuration = yard.normalTimeDuration;
    spawnerData.hordeTimeDuration = yard.hordeTimeDuration;
    spawnerData.bossFightTimeDuration = yard.bossFightTimeDuration;
    spawnerData.quietTime = yard.quietTime;
    spawnerData.SpawnDelay = yard.SpawnDelay;
    spawnerData.SpawnDelayInHorde = yard.SpawnDelayInHorde;
    spawnerData.SpawnFatSinceLevel = yard.SpawnFatSinceLevel;

    // The sounds render in the background from here on; the zombie templates take theirs.
    ClipLibrary::For(e);
    RegisterZombieTemplates(e, enemies);
    RegisterPickupTemplates(e, pickups);
    if (const char* gallery = std::getenv("GRAVEMIRE_YARD_GALLERY"); gallery && *gallery) {
        BuildGallery(e, yard, *enemies, gallery);
        return;
    }

    ArmsTemplates::Register(e);

    // The backdrop is drawn with its walking surface at y = 0; the game's street lies at the
    // floor's height, so camera and backdrop move down together.
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, yard.floorY + 2.5f, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = Color::FromRGB(0x05060c);
    // A phone wider than 16:9 sees more of the yard at its sides, as in the game scene.
    camera->extendBeyondCanvas = true;

    // Floor, walls, the player's limits and the flip fixes at the street's ends.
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

    // The run controller, the player with its weapons, and the battlefield.
    GameObject* gco = e.CreateObject(std::string(GameController::TAG));
    gco->SetTag(std::string(GameController::TAG));
    gco->AddComponent<AudioSource>();
    auto* gc = gco->AddComponent<GameController>();
    ArmsTemplates::AddProjectilePool(gco);
    WeaponController* weapons = ArmsTemplates::CreateWeaponController(e);
    weapons->gameObject()->SetActive(false);
    ArmsTemplates::CreateCasingPool(e);
    const ArmsTemplates::PlayerParts parts = ArmsTemplates::CreatePlayer(e, {0, yard.floorY, 0});
    PlayerBehaviour* player = parts.player;
    weapons->LaserOfDeathRay = parts.deathRay;
    player->FireKey = Key::Unknown;
    player->LeftKey = Key::Unknown;
    player->RightKey = Key::Unknown;
    player->PickKey = Key::Unknown;
    gc->Player = player;
    gc->GoWeaponController = weapons->gameObject();

    BattlefieldOptions opts;
    opts.playerSkeleton = parts.rightMuzzles;
    Battlefield field = BuildBattlefield(e, BackgroundTypes::Normal, opts);
    if (field.background) {
        field.background->transform()->SetPosition({0, yard.floorY, 0});
        gc->BackgroundController = field.background;
    }
    if (field.blood)
        gc->BloodRendererObject = field.blood->gameObject();
    if (field.trails)
        weapons->TrailManager = field.trails->gameObject();

    GameObject* sound = e.CreateObject("SoundController");
    auto* soundController = sound->AddComponent<SoundController>();
    ClipLibrary::For(e).Dress(*soundController);
    gc->SoundController = soundController;

    // Faders, pickups and the zombies.
    e.CreateObject("ColorSwapperPool")->AddComponent<ColorSwapperPool>()->Apply(faders);
    GameObject* pickupsObj = e.CreateObject("PoolOfPickups");
    pickupsObj->SetActive(false);
    auto* pool = pickupsObj->AddComponent<PoolOfPickups>();
    pool->Apply(pickups);
    pool->LeftLimit = left->transform();
    pool->RightLimit = right->transform();
    gc->GoPoolOfPicups = pickupsObj;

    GameObject* spawnerObj = e.CreateObject("EnemySpawn");
    auto* spawner = spawnerObj->AddComponent<EnemySpawn>();
    spawner->SpawnPositionA = e.CreateObject("SpawnPositionA")->transform();
    spawner->SpawnPositionB = e.CreateObject("SpawnPositionB")->transform();
    spawner->Apply(spawnerData);
    spawner->EnemyPrefab.clear();
    for (int i = 0; i < PooledEnemyKinds; ++i)
        spawner->EnemyPrefab.push_back(ZombieTemplateName(static_cast<EnemyTypes>(i)));
    gc->enemySpawn = spawner;

    // The run's HUD, with the phase announcements and the boss's bar.
    hud::RunHud h = hud::BuildRunHud(e);
    hud::WireRunHud(*gc, h);
    spawner->HugeWaveText = h.announcement;

    // The bot plays; the medic keeps the practice going.
    auto* bot = e.CreateObject("MrBoterino")->AddComponent<MrBoterino>();
    bot->player = player;
    bot->spawner = spawner;
    bot->leftLimit = -yard.limitX + 0.6f;
    bot->rightLimit = yard.limitX - 0.6f;
    auto* medic = e.CreateObject("YardMedic")->AddComponent<YardMedic>();
    medic->player = player;
    medic->weapons = weapons;
    medic->settings = yard;
}

} // namespace scenes
