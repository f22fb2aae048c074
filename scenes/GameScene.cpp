#include "scenes/GameScene.h"

#include "engine/Hash.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/Camera.h"
#include "engine/render/ShapeRenderer.h"
#include "game/run/GameController.h"
#include "game/run/SaveData.h"
#include "game/run/SessionData.h"
#include "game/run/SoundController.h"
#include "scenes/Launch.h"

#include <algorithm>
#include <string>

namespace scenes {

using namespace engine;

namespace {

// The street as the camera frames it: centred at (0, 2.5), 5 units up and down, the street's
// surface at y = 0. The walls stand just inside the screen's edges; zombies walk in from beyond.
constexpr Vector3 kCameraPosition{0, 2.5f, -10};
constexpr float kCameraSize = 5;
constexpr float kWallX = 8.6f;

int LayerOf(Engine& e, std::string_view name) {
    if (PhysicsModule* p = PhysicsModule::Of(e))
        return p->NameToLayer(name);
    return 0;
}

// The progress store and the session live on one object that survives scene changes; the
// first game scene of the process makes it and hands it the command line's run.
void EnsureServices(Engine& e) {
    if (game::SaveData::Instance() && game::SessionData::Instance())
        return;
    GameObject* services = e.CreateObject("GameServices");
    services->DontDestroyOnLoad();
    if (!game::SaveData::Instance())
        services->AddComponent<game::SaveData>();
    if (game::SessionData::Instance())
        return;
    auto* session = services->AddComponent<game::SessionData>();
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

void BuildCamera(Engine& e) {
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition(kCameraPosition);
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = kCameraSize;
    camera->backgroundColor = Color::FromRGB(0x05060c);
}

// Floor under the whole street and a wall at each end of the player's walk. The walls are on
// the player's layer: they stop the player and let zombies (whose feet are dead-body colliders),
// projectiles and casings through.
void BuildStreet(Engine& e) {
    GameObject* floor = e.CreateObject("Floor");
    floor->SetTag(std::string(game::TagName(game::Tags::Floor)));
    floor->SetLayer(LayerOf(e, "Floor"));
    floor->transform()->SetPosition({0, -1.5f, 0});
    floor->AddComponent<BoxCollider2D>(Vector2{60, 3});

    const int wallLayer = LayerOf(e, "Player");
    for (int side : {-1, 1}) {
        GameObject* wall = e.CreateObject(side < 0 ? "PlayerLimitLeft" : "PlayerLimitRight");
        wall->SetTag(std::string(game::TagName(game::Tags::Wall)));
        wall->SetLayer(wallLayer);
        wall->transform()->SetPosition({static_cast<float>(side) * (kWallX + 0.5f), 4, 0});
        wall->AddComponent<BoxCollider2D>(Vector2{1, 14});
    }
}

// A plain night street, drawn until the run's background is built by the battlefield.
void BuildPlainBackdrop(Engine& e) {
    GameObject* sky = e.CreateObject("Sky");
    auto* s = sky->AddComponent<ShapeRenderer>();
    s->sortingLayer = SortingLayer::Background;
    s->AddRoundedBox(
        {0, 3}, {20, 12}, 0,
        Paint::Linear({0, 9}, {0, -1}, Color::FromRGB(0x0d1024), Color::FromRGB(0x3b3560)));
    GameObject* moon = e.CreateObject("luna");
    moon->transform()->SetPosition({5.5f, 6, 0});
    auto* m = moon->AddComponent<ShapeRenderer>();
    m->sortingLayer = SortingLayer::Background;
    m->sortingOrder = 1;
    m->AddEllipse({0, 0}, {0.9f, 0.9f}, Paint::Solid(Color::FromRGB(0xf4ecc8)));
    m->AddEllipse({0, 0}, {1.4f, 1.4f}, Paint::Solid(Color::FromRGB(0xf4ecc8, 0.12f)));
    GameObject* street = e.CreateObject("Street");
    auto* st = street->AddComponent<ShapeRenderer>();
    st->sortingLayer = SortingLayer::Background;
    st->sortingOrder = 10;
    st->AddRoundedBox(
        {0, -1.25f}, {20, 2.5f}, 0,
        Paint::Linear({0, 0}, {0, -2.5f}, Color::FromRGB(0x3a3a48), Color::FromRGB(0x1e1e28)));
}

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
    if (!controller)
        controller = game::GameController::Get();
    if (game::SaveData* store = game::SaveData::Instance(); store && store->HasData())
        diamondsAtStart = store->Data().diamonds;
    if (controller)
        deathHandler_ = controller->OnPlayerDeath.Add(
            [this](game::Sender, const game::EventArgs&) { OnPlayerDeath(); });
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
    // The run controller raises the same event for a win; only a lost run leaves the player dead.
    won = !(controller && controller->Player && controller->Player->IsDead());
}

void RunReport::AddToSummary(nlohmann::json& s) const {
    nlohmann::json byKind = nlohmann::json::object();
    static constexpr const char* kKinds[] = {"Basic", "Fast", "Big", "Ultra", "Special"};
    for (size_t i = 0; i < killsByKind.size(); ++i)
        byKind[kKinds[i]] = killsByKind[i];
    byKind["total"] = kills();
    s["kills"] = byKind;
    s["experience"] = controller ? controller->Experience() : 0;
    s["experience_gained"] = controller ? controller->Experiencegained() : 0;
    s["level"] = controller ? controller->ActualLevel() : 1;
    s["brains"] = controller ? controller->BrainsPickedUp() : 0;
    int diamonds = 0;
    if (game::SaveData* store = game::SaveData::Instance(); store && store->HasData())
        diamonds = store->Data().diamonds - diamondsAtStart;
    s["diamonds"] = diamonds;
    s["result"] = std::string(result());
    game::SessionData* session = game::SessionData::Instance();
    const bool story = session && session->gameType == game::GameTypes::Story;
    s["mode"] = story ? "story" : "endless";
    if (story)
        s["story_level"] = session->ActualStoryLevel + 1;
}

void RunReport::HashState(Hasher& h) const {
    for (int k : killsByKind)
        h.I32(k);
    h.Bool(ended);
    h.Bool(won);
}

// ------------------------------------------------------------------ the scene

void BuildGameScene(Engine& e) {
    EnsureServices(e);
    BuildCamera(e);
    BuildPlainBackdrop(e);
    BuildStreet(e);

    GameObject* sound = e.CreateObject("SoundController");
    auto* soundController = sound->AddComponent<game::SoundController>();

    GameObject* gco = e.CreateObject(std::string(game::GameController::TAG));
    gco->SetTag(std::string(game::GameController::TAG));
    gco->AddComponent<AudioSource>();
    auto* gc = gco->AddComponent<game::GameController>();
    gc->SoundController = soundController;
    gco->AddComponent<RunReport>()->controller = gc;
}

} // namespace scenes
