#include "scenes/GameScene.h"

#include "engine/Hash.h"
#include "engine/Input.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widgets.h"
#include "game/attacks/SuperAttacksController.h"
#include "game/battlefield/BackgroundManager.h"
#include "game/battlefield/Battlefield.h"
#include "game/battlefield/BloodRenderer.h"
#include "game/battlefield/TrailManager.h"
#include "game/bot/MrBoterino.h"
#include "game/colour/ColorSwapData.h"
#include "game/colour/ColorSwapperPool.h"
#include "game/hud/ButtonFade.h"
#include "game/hud/RunHud.h"
#include "game/hud/StoryLevelIndicator.h"
#include "game/hud/UIController.h"
#include "game/pickups/PickupArt.h"
#include "game/pickups/PickupsData.h"
#include "game/pickups/PoolOfPickups.h"
#include "game/player/ArmsTemplates.h"
#include "game/player/PickButton.h"
#include "game/player/PlayerBehaviour.h"
#include "game/popups/CollectCoinsPopupController.h"
#include "game/popups/InterstitialGameLoad.h"
#include "game/run/GameController.h"
#include "game/save/SaveData.h"
#include "game/save/SessionData.h"
#include "game/sound/ClipLibrary.h"
#include "game/sound/SoundClips.h"
#include "game/sound/SoundController.h"
#include "game/weapons/ArmsData.h"
#include "game/weapons/WeaponController.h"
#include "game/zombies/EnemyAI.h"
#include "game/zombies/EnemyData.h"
#include "game/zombies/EnemySpawn.h"
#include "game/zombies/ZombieFlipFix.h"
#include "game/zombies/ZombieTemplates.h"
#include "scenes/DevPanel.h"
#include "scenes/GameSceneSpecials.h"
#include "scenes/Launch.h"
#include "scenes/Services.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace scenes {

using namespace engine;
using game::EnemiesData;
using game::SpawnerData;

namespace {

// The street's designer values: the zombies walk at the spawner's height, so the floor, the
// player, the backdrop and the camera are placed from it.
struct StreetLayout {
    float floorY = -2.370101f;
    float wallX = 8.7f;    // inner face of each wall
    float limitX = 8.3f;   // "PlayerLimitLeft" / "PlayerLimitRight"
    float flipFixX = 9.7f; // where zombies coming in from off screen turn to face the street
    float playerX = 0;
};

int LayerOf(Engine& e, std::string_view name) {
    if (PhysicsModule* p = PhysicsModule::Of(e))
        return std::max(0, p->NameToLayer(name));
    return 0;
}

// The progress store and the session live on persistent objects; a game scene that the
// program starts in makes them and hands the session the command line's run.
void EnsureServices(Engine& e) {
    const PersistentServices services = EnsurePersistentServices(e);
    if (!services.sessionCreated)
        return;
    game::SessionData* session = services.session;
    const LaunchOptions& launch = Launch();
    if (launch.mode == "story") {
        const StoryPick pick = PickStoryLevel(launch.level < 1 ? 1 : launch.level);
        session->gameType = game::GameTypes::Story;
        session->ActualStoryLevel = pick.level;
        session->ActualArea = pick.area;
        session->ActualLevelTotalProgress = pick.totalProgress;
    } else {
        session->gameType = game::GameTypes::Endless;
    }
}

void BuildCamera(Engine& e, const StreetLayout& street) {
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, street.floorY + 2.5f, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = Color::FromRGB(0x05060c);
    // A phone wider than 16:9 sees more of the street at its sides, not black bars.
    camera->extendBeyondCanvas = true;
}

GameObject* StaticBox(Engine& e, const char* name, std::string_view tag, const char* layer,
                      Vector2 center, Vector2 size, bool trigger = false) {
    GameObject* o = e.CreateObject(name);
    o->SetTag(std::string(tag));
    o->SetLayer(LayerOf(e, layer));
    o->transform()->SetPosition({center.x, center.y, 0});
    o->AddComponent<BoxCollider2D>(size, Vector2{}, trigger);
    return o;
}

struct Street {
    Transform* limitLeft = nullptr;
    Transform* limitRight = nullptr;
};

// The floor under the whole street and a wall at each end of the player's walk. The walls are
// on the player's layer: they stop the player and let zombies (whose feet are dead-body
// colliders), projectiles and casings through.
Street BuildStreet(Engine& e, const StreetLayout& s) {
    const std::string_view floorTag = game::TagName(game::Tags::Floor);
    const std::string_view wallTag = game::TagName(game::Tags::Wall);
    StaticBox(e, "Floor", floorTag, "Floor", {0, s.floorY - 1}, {60, 2});
    StaticBox(e, "WallLeft", wallTag, "Player", {-s.wallX - 0.25f, s.floorY + 3}, {0.5f, 6});
    StaticBox(e, "WallRight", wallTag, "Player", {s.wallX + 0.25f, s.floorY + 3}, {0.5f, 6});
    Street out;
    GameObject* left = e.CreateObject("PlayerLimitLeft");
    left->transform()->SetPosition({-s.limitX, s.floorY, 0});
    GameObject* right = e.CreateObject("PlayerLimitRight");
    right->transform()->SetPosition({s.limitX, s.floorY, 0});
    out.limitLeft = left->transform();
    out.limitRight = right->transform();
    for (float side : {-1.0f, 1.0f}) {
        GameObject* fix = StaticBox(e, "ZombieFlipFix", "Untagged", "Default",
                                    {side * s.flipFixX, s.floorY + 1}, {0.4f, 2}, true);
        fix->AddComponent<game::ZombieFlipFix>();
    }
    return out;
}

// The run controller plays the game-over music itself; in a window the clip is rendered in the
// background, so it is handed over once the sound controller has it.
class GameOverMusicLink : public Component {
public:
    game::GameController* controller = nullptr;
    game::SoundController* sound = nullptr;
    void Update() override {
        if (controller && sound && sound->GameOverMusic)
            controller->GameOverMusic = sound->GameOverMusic;
        if (!controller || !sound || controller->GameOverMusic)
            SetEnabled(false);
    }
};

} // namespace

StoryPick PickStoryLevel(int levelOneBased) {
    const int index = std::clamp(levelOneBased, 1, kStoryLevels) - 1;
    StoryPick p;
    p.level = index;
    p.area = index / kLevelsPerArea;
    p.totalProgress = static_cast<float>(index) / static_cast<float>(kStoryLevels);
    return p;
}

// ------------------------------------------------------------------ RunReport

int RunReport::kills() const {
    return controller ? controller->Zombieskilled() : 0;
}

void RunReport::Start() {
    deadSeen_.reserve(256);
    childIds_.reserve(256);
    childAis_.reserve(256);
    if (!controller)
        controller = game::GameController::Get();
    if (game::SaveData* store = game::SaveData::Instance(); store && store->HasData())
        diamondsAtStart = store->Data().diamonds;
    if (controller)
        deathHandler_ = controller->OnPlayerDeath.Add(
            [this](game::Sender, const game::EventArgs&) { OnPlayerDeath(); });
}

void RunReport::LateUpdate() {
    if (!spawner)
        return;
    if (spawner->initialized && !ended) {
        if (spawner->stateIndex != lastPhase) {
            lastPhase = spawner->stateIndex;
            ++phasesReached;
        }
        if (spawner->bossFight && !bossSeen_)
            ++bossesReached;
        bossSeen_ = spawner->bossFight;
    }
    Transform* t = spawner->transform();
    const auto n = static_cast<size_t>(t->childCount());
    if (deadSeen_.size() < n) {
        deadSeen_.resize(n, 0);
        childIds_.resize(n, 0);
        childAis_.resize(n, nullptr);
    }
    for (size_t i = 0; i < n; ++i) {
        GameObject* child = t->GetChild(static_cast<int>(i))->gameObject();
        if (childIds_[i] != child->id()) {
            childIds_[i] = child->id();
            childAis_[i] = child->GetComponent<game::EnemyAI>();
        }
        game::EnemyAI* ai = childAis_[i];
        if (!ai)
            continue;
        const bool dead = ai->isDead();
        if (dead && !deadSeen_[i]) {
            const auto kind = static_cast<size_t>(ai->EnemyType);
            if (kind < killsByKind.size())
                ++killsByKind[kind];
            const auto source = static_cast<size_t>(ai->LastDamageCausedBy);
            if (source < killsBySource.size())
                ++killsBySource[source];
        }
        deadSeen_[i] = dead ? 1 : 0;
    }
}

void RunReport::OnDestroy() {
    if (controller && deathHandler_)
        controller->OnPlayerDeath.Remove(static_cast<HandlerId>(deathHandler_));
    deathHandler_ = 0;
}

void RunReport::OnPlayerDeath() {
    if (ended)
        return;
    ended = true;
    endedAt = engine().time().timeSinceLevelLoad;
    // The run controller raises the same event for a win; only a lost run leaves the player dead.
    won = !(controller && controller->Player && controller->Player->IsDead());
    if (won && controller && controller->Player) {
        const float hp = controller->Player->health(), max = controller->Player->MaxHealth();
        stars = game::UIController::RateStoryLevel(true, kills(), controller->BrainsPickedUp(), hp,
                                                   max);
        healthAtEnd = max > 0 ? hp / max : 0;
    }
}

void RunReport::AddToSummary(nlohmann::json& s) const {
    nlohmann::json byKind = nlohmann::json::object();
    static constexpr const char* kKinds[] = {"Basic", "Fast", "Big", "Ultra", "Special"};
    for (size_t i = 0; i < killsByKind.size(); ++i)
        byKind[kKinds[i]] = killsByKind[i];
    byKind["total"] = kills();
    s["kills"] = byKind;
    static_assert(std::tuple_size_v<decltype(killsBySource)> ==
                  static_cast<size_t>(game::WeaponTypes::GameGod) + 1);
    nlohmann::json bySource = nlohmann::json::object();
    for (size_t i = 0; i < killsBySource.size(); ++i)
        if (killsBySource[i] > 0)
            bySource[std::string(game::ArmsData::WeaponTypeName(
                static_cast<game::WeaponTypes>(i)))] = killsBySource[i];
    s["kills_by_source"] = bySource;
    if (const game::SuperAttacksController* sac = game::SuperAttacksController::Get()) {
        s["special_attacks"] = sac->specialAttacksUsed;
        s["air_strikes"] = sac->airstrikesLaunched;
    }
    s["experience"] = controller ? controller->Experience() : 0;
    s["experience_gained"] = controller ? controller->Experiencegained() : 0;
    s["level"] = controller ? controller->ActualLevel() : 1;
    s["brains"] = controller ? controller->BrainsPickedUp() : 0;
    if (const game::PoolOfPickups* pool = game::PoolOfPickups::Get())
        s["brains_dropped"] = pool->brainsDropped;
    const auto* player =
        controller ? dynamic_cast<const game::PlayerBehaviour*>(controller->Player) : nullptr;
    s["revives"] = player ? player->revives : 0;
    int diamonds = 0;
    if (game::SaveData* store = game::SaveData::Instance(); store && store->HasData())
        diamonds = store->Data().diamonds - diamondsAtStart;
    s["diamonds"] = diamonds;
    s["result"] = std::string(result());
    const double lasted = ended ? endedAt : engine().time().timeSinceLevelLoad;
    s["survival_seconds"] = std::round(lasted * 1000.0) / 1000.0;
    static constexpr const char* kPhases[] = {"normal", "horde", "boss", "quiet"};
    s["phases_reached"] = phasesReached;
    s["phase"] = lastPhase >= 0 && lastPhase < 4 ? kPhases[lastPhase] : "none";
    s["bosses_reached"] = bossesReached;
    game::SessionData* session = game::SessionData::Instance();
    const bool story = session && session->gameType == game::GameTypes::Story;
    s["mode"] = story ? "story" : "endless";
    if (story) {
        s["story_level"] = session->ActualStoryLevel + 1;
        s["stars"] = stars;
        s["health_at_end"] = std::round(healthAtEnd * 1000.0) / 1000.0;
    }
}

void RunReport::HashState(Hasher& h) const {
    for (int k : killsByKind)
        h.I32(k);
    for (int k : killsBySource)
        h.I32(k);
    h.Bool(ended);
    h.Bool(won);
}

// ------------------------------------------------------------------ the scene

void BuildGameScene(Engine& e) {
    const SpawnerData spawnerData = SpawnerData::Load(e.AssetPath("data/spawner.json"));
    auto enemies =
        std::make_shared<const EnemiesData>(EnemiesData::Load(e.AssetPath("data/enemies.json")));
    const game::PickupsSettings pickups =
        game::PickupsSettings::Load(e.AssetPath("data/pickups.json"));
    const game::ColorSwapSettings faders =
        game::ColorSwapSettings::Load(e.AssetPath("data/faders.json"));
    StreetLayout layout;
    layout.floorY = spawnerData.DefaultEnemyY;

    EnsureServices(e);
    // The game's sounds render in the background from here on; the templates take theirs.
    game::ClipLibrary& clips = game::ClipLibrary::For(e);
    game::ArmsTemplates::Register(e);
    game::RegisterZombieTemplates(e, enemies);
    game::RegisterPickupTemplates(e, pickups);

    BuildCamera(e, layout);
    const Street street = BuildStreet(e, layout);

    // The run controller's object: the projectiles, the sound of the run's end and the report.
    GameObject* gco = e.CreateObject(std::string(game::GameController::TAG));
    gco->SetTag(std::string(game::GameController::TAG));
    gco->AddComponent<AudioSource>();
    auto* gc = gco->AddComponent<game::GameController>();
    game::ArmsTemplates::AddProjectilePool(gco);
    BuildCharacters(e, *gc);

    // The player and its arms.
    game::WeaponController* weapons = game::ArmsTemplates::CreateWeaponController(e);
    weapons->gameObject()->SetActive(false);
    game::ArmsTemplates::CreateCasingPool(e);
    const game::ArmsTemplates::PlayerParts parts =
        game::ArmsTemplates::CreatePlayer(e, {layout.playerX, layout.floorY, 0});
    game::PlayerBehaviour* player = parts.player;
    weapons->LaserOfDeathRay = parts.deathRay;
    // The HUD's key mapping presses the buttons; the character's own desktop keys would fire
    // twice.
    player->FireKey = Key::Unknown;
    player->LeftKey = Key::Unknown;
    player->RightKey = Key::Unknown;
    player->PickKey = Key::Unknown;
    player->lookingLeft = false;
    gc->Player = player;
    gc->GoWeaponController = weapons->gameObject();

    // The night street of the run's background, with blood, muzzle bursts and tracers.
    game::BattlefieldOptions fieldOptions;
    fieldOptions.playerSkeleton = parts.rightMuzzles;
    const game::Battlefield field =
        game::BuildBattlefield(e, game::BackgroundTypes::Normal, fieldOptions);
    if (field.background) {
        field.background->transform()->SetPosition({0, layout.floorY, 0});
        gc->BackgroundController = field.background;
    }
    if (field.blood)
        gc->BloodRendererObject = field.blood->gameObject();
    if (field.trails)
        weapons->TrailManager = field.trails->gameObject();

    // Sound: the controller with the library's level musics and stingers. A window takes them
    // as they are rendered; a headless run waits for them, so that when a stinger first plays
    // never hangs on the machine's speed and runs repeat for their seed (so does a recorded run).
    GameObject* sound = e.CreateObject("SoundController");
    auto* soundController = sound->AddComponent<game::SoundController>();
    if (e.repeatable()) {
        clips.Dress(*soundController);
        gc->GameOverMusic = soundController->GameOverMusic;
    } else {
        sound->AddComponent<game::SoundClips>();
        auto* musicLink = sound->AddComponent<GameOverMusicLink>();
        musicLink->controller = gc;
        musicLink->sound = soundController;
    }
    gc->SoundController = soundController;

    // Faders, pickups and the zombies.
    e.CreateObject("ColorSwapperPool")->AddComponent<game::ColorSwapperPool>()->Apply(faders);
    GameObject* pickupsObject = e.CreateObject("PoolOfPickups");
    pickupsObject->SetActive(false);
    auto* pool = pickupsObject->AddComponent<game::PoolOfPickups>();
    pool->Apply(pickups);
    pool->LeftLimit = street.limitLeft;
    pool->RightLimit = street.limitRight;
    gc->GoPoolOfPicups = pickupsObject;

    GameObject* spawnerObject = e.CreateObject("EnemySpawn");
    auto* spawner = spawnerObject->AddComponent<game::EnemySpawn>();
    spawner->SpawnPositionA = e.CreateObject("SpawnPositionA")->transform();
    spawner->SpawnPositionB = e.CreateObject("SpawnPositionB")->transform();
    spawner->Apply(spawnerData);
    spawner->EnemyPrefab.clear();
    for (int i = 0; i < game::PooledEnemyKinds; ++i)
        spawner->EnemyPrefab.push_back(game::ZombieTemplateName(static_cast<game::EnemyTypes>(i)));
    gc->enemySpawn = spawner;

    // The HUD with its popups, wired to the run controller; the pick-up button follows the
    // player's reach.
    game::hud::RunHud hud = game::hud::BuildRunHud(e);
    game::hud::WireRunHud(*gc, hud);
    // Story runs show the level and how far its phases have gone; F1 opens the developer panel.
    if (hud.gameUI)
        game::StoryLevelIndicator::Build(e, hud.gameUI->transform(), spawner);
    if (hud.canvas)
        BuildDevPanel(e, hud.canvas->transform());
    // Adverts of the run: the banner off, the level-end interstitial and a rewarded video
    // loaded, the brains popup's "x2" paying double for a video.
    auto* adverts = e.CreateObject(std::string(game::AndroidMessages::PermissionTarget))
                        ->AddComponent<game::InterstitialGameLoad>();
    adverts->controller = gc;
    if (game::CollectCoinsPopupController* coins =
            hud.controller ? hud.controller->CollectCoinsPanel : nullptr) {
        adverts->txtBrainsPickedUp = coins->txtCoins;
        if (coins->btnCollectX2)
            coins->btnCollectX2->onClick.Add([adverts] { adverts->btnDoubleBrains_click(); });
    }
    // The street reaches the screen's edges on a wide phone, and so do the controls (inside
    // the safe area).
    if (hud.canvas)
        hud.canvas->fit = ui::CanvasFit::Screen;
    if (hud.pickupButton) {
        // The button is faded (its face, icon and caption) until the player reports a case in
        // reach.
        auto* pick = hud.pickupButton->AddComponent<game::PickButton>();
        pick->rend = hud.pickupFade;
        pick->but = hud.pickup;
        if (hud.controller)
            hud.controller->PickupButton = pick;
    }
    spawner->HugeWaveText = hud.announcement;

    BuildSuperAttacks(e, *gc, hud, layout.floorY);

    auto* report = gco->AddComponent<RunReport>();
    report->controller = gc;
    report->spawner = spawner;

    if (Launch().autoplay) {
        GameObject* bot = e.CreateObject("MrBoterino");
        auto* boterino = bot->AddComponent<game::MrBoterino>();
        boterino->player = player;
        boterino->spawner = spawner;
        boterino->leftLimit = -layout.limitX + 0.6f;
        boterino->rightLimit = layout.limitX - 0.6f;
    }
}

} // namespace scenes
