/*
 * Gives a test one ready-made scene and the means to step through it. Street's constructor loads
 * the data, applies the tuners, registers the scene and loads it, which runs Build; one more frame
 * starts the run. After that a test drives the clock with Frames, Seconds and Until and reads the
 * components through Street's public pointers. The Fake types answer the game's interfaces with
 * fixed values or with plain fields that a test can set and inspect. Tuning belongs in Options,
 * because the components have already received their settings when the constructor returns.
 */
#pragma once
// A small game street for the zombie and pickup tests: the physics module, a floor tagged
// "Floor" at y = -2.4, the player's limits, a recording stand-in player, the run controller
// with a session and a progress record, and (as asked) the spawner with the real zombie
// templates, the fader pool and the pickups pool with the real case templates. Designer values
// come from the shipped data files; each test may tune them before the street is built.
#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/ui/Image.h"
#include "game/colour/ColorSwapData.h"
#include "game/colour/ColorSwapperPool.h"
#include "game/pickups/PickupArt.h"
#include "game/pickups/PickupsData.h"
#include "game/pickups/PoolOfPickups.h"
#include "game/run/GameController.h"
#include "game/shared/ICharacters.h"
#include "game/shared/IRunHud.h"
#include "game/shared/IRunPlayer.h"
#include "game/shared/IWeapon.h"
#include "game/zombies/EnemyAI.h"
#include "game/zombies/EnemyBossHealthBarScript.h"
#include "game/zombies/EnemyData.h"
#include "game/zombies/EnemySpawn.h"
#include "game/zombies/ZombieTemplates.h"
#include "tests/support/Harness.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace street {

using namespace game;

constexpr float FloorY = -2.4f;
// The frame length that tests reckon with in their tolerances. Nothing here passes it to the
// harness, so the two have to agree.
constexpr float Dt = 1.0f / 60.0f;

struct Hit {
    double time;
    float damage;
    WeaponTypes source;
};

// The player: a kinematic box on layer "Player" tagged "Player" that records what hurts it.
struct FakePlayer : engine::Component, IRunPlayer {
    // In order of arrival and not cleared here; isUndamaged and CountFrom both work from this
    // list.
    std::vector<Hit> hits;
    // Set these from a test to choose what the game sees through isNearDeath and isTransformed.
    bool nearDeath = false, transformed = false;
    GameEvent<CounterChangeEventArgs> ammo;
    GameEvent<PickupButtonChangeEventArgs> pick;
    void MoveLeft(Sender, const ButtonEventArgs&) override {}
    void MoveRight(Sender, const ButtonEventArgs&) override {}
    void Fire(Sender, const ButtonEventArgs&) override {}
    void PickItem(Sender, const ButtonEventArgs&) override {}
    GameEvent<CounterChangeEventArgs>& OnAmmoChanged() override { return ammo; }
    GameEvent<PickupButtonChangeEventArgs>& OnPickupButtonStateChange() override { return pick; }
    void SetSpeed() override {}
    bool isNearDeath() const override { return nearDeath; }
    bool isUndamaged() const override { return hits.empty(); }
    // Fixed at 100 whatever has hit the player, so damage never ends a run by itself.
    float health() const override { return 100; }
    float MaxHealth() const override { return 100; }
    void SetHealth(float) override {}
    engine::Component* skeleton() override { return nullptr; }
    void SetForceDeath(bool) override {}
    IWeapon* GetWeapon() override { return nullptr; }
    void SetAllToSexyState() override {}
    bool isTransformed() const override { return transformed; }
    void TakeDamage(engine::Vector2, float damage, WeaponTypes source) override {
        // Stamped with game time, so a test can measure the gaps between hits.
        hits.push_back({engine().time().time, damage, source});
    }
    void Heal(float) override {}
    void SetWeapon(IWeapon*) override {}
    int CountFrom(WeaponTypes source) const {
        int n = 0;
        for (const Hit& h : hits)
            n += h.source == source ? 1 : 0;
        return n;
    }
};

// Serves as both the progress record and the session. The getters return references to the fields,
// so what the game writes can be read straight from them, and Save has nothing to do.
struct FakeStore : engine::Component, IProgressStore, ISessionData {
    int64_t exp = 0;
    int brainsV = 0, diamondsV = 0, skinV = 0, nearDeathV = 0, sprayV = 0, deathsV = 0, boxV = 0,
        bigV = 0, totalV = 0, recordV = 0;
    std::array<bool, WeaponCount> weapons{};
    std::array<bool, CharacterCount> characters{};
    // When false both unlock lists come back as empty spans, so code that indexes them has to
    // check the size first.
    bool keepsUnlocks = true;
    GameTypes type = GameTypes::Endless;
    int storyLevel = 1;
    float progress = 0;
    // The Pistol starts unlocked and the other weapons and characters start locked.
    FakeStore() { weapons[static_cast<size_t>(WeaponTypes::Pistol)] = true; }
    int64_t& experience() override { return exp; }
    int& brains() override { return brainsV; }
    int& diamonds() override { return diamondsV; }
    int& skin() override { return skinV; }
    int& nearDeathKills() override { return nearDeathV; }
    int& sprayKills() override { return sprayV; }
    int& deaths() override { return deathsV; }
    int& boxPickups() override { return boxV; }
    int& bigZombieKills() override { return bigV; }
    int& totalKills() override { return totalV; }
    int& oneRunKillRecord() override { return recordV; }
    std::span<bool> unLockedWeapons() override {
        // The span points into this component's own array, so writing through it changes the
        // record.
        return keepsUnlocks ? std::span<bool>(weapons) : std::span<bool>{};
    }
    std::span<bool> unlockedCharacters() override {
        return keepsUnlocks ? std::span<bool>(characters) : std::span<bool>{};
    }
    void Save() override {}
    void UnlockLevel(int) override {}
    float StoredSoundLevel() override { return 0; }
    float StoredMusicLevel() override { return 0; }
    void StoreSoundLevel(float) override {}
    void StoreMusicLevel(float) override {}
    GameTypes GetGameType() const override { return type; }
    int GetActualStoryLevel() const override { return storyLevel; }
    int GetActualArea() const override { return 0; }
    float GetActualLevelTotalProgress() const override { return progress; }
};

struct FakeWeapon : IWeapon {
    WeaponTypes type = WeaponTypes::Pistol;
    void SetAmmo(float) override {}
    float StatsAmmo() const override { return 10; }
    WeaponTypes StatsType() const override { return type; }
};

struct FakeWeapons : engine::Component, IWeaponController {
    std::array<FakeWeapon, WeaponCount> list;
    // Gives each weapon the type equal to its index, so that GetWeapon(i) returns the weapon of
    // type i.
    FakeWeapons() {
        for (int i = 0; i < WeaponCount; ++i)
            list[static_cast<size_t>(i)].type = static_cast<WeaponTypes>(i);
    }
    void Initialize() override {}
    void UpdateWeapons() override {}
    IWeapon* GetWeapon(int i) override {
        // An index outside the list gives null; otherwise the pointer stays good as long as this
        // component lives.
        return i >= 0 && i < WeaponCount ? &list[static_cast<size_t>(i)] : nullptr;
    }
};

// Offers only the boss bar. The other getters return null, so the run has to work without those
// displays.
struct FakeHud : engine::Component, IRunHud {
    engine::GameObject* bossBar = nullptr;
    ICounter* GetKillCounter() override { return nullptr; }
    ICounter* GetAmmoCounter() override { return nullptr; }
    IPickButton* GetPickupButton() override { return nullptr; }
    IComboDisplay* GetComboGroup() override { return nullptr; }
    engine::GameObject* GetSuperAttacksButton() override { return nullptr; }
    engine::GameObject* GetEnemyBossHealthBar() override { return bossBar; }
    void ShowGameOverPanel(GameTypes, bool, int, int, float, float) override {}
};

// Hands out whatever is in stats. Street installs it as the global character controller for its
// own lifetime.
struct FakeCharacters : ICharacterController {
    CharacterStatsValues stats;
    CharacterStatsValues GetStatsOfSelectedCharacter() override { return stats; }
};

// Street applies its own switches first and calls the tuners after them, so a tuner has the last
// word, for example on shares that quietSpawner has set to zero.
struct Options {
    // Switching off one of these four leaves the matching pointers in Street null.
    bool spawner = true;
    bool pickups = false;
    bool faders = true;
    bool hud = true;
    // Zombies stand still on the phases: no ordinary spawn unless a test asks for one.
    bool quietSpawner = true;
    // Health and speed exactly as in the file (no random spread).
    bool exactDraws = true;
    // Point A lies at +spawnX and point B at -spawnX, replacing the positions in the file.
    float spawnX = 6;
    uint64_t seed = 7;
    // An empty function is skipped.
    std::function<void(EnemiesData&)> tuneEnemies;
    std::function<void(SpawnerData&)> tuneSpawner;
    std::function<void(PickupsSettings&)> tunePickups;
    std::function<void(FakeStore&)> tuneStore;
};

class Street {
public:
    // opts_ is declared before h_ and so is ready when the seed is read from it; swapping the two
    // members would read it too early.
    explicit Street(Options o = {}) : opts_(std::move(o)), h_(opts_.seed) {
        // Has to come before the scene is loaded, because Build looks up layers and adds
        // colliders.
        engine::PhysicsModule::Install(h_.engine());
        EnemiesData enemies = EnemiesData::Load(h_->AssetPath("data/enemies.json"));
        if (opts_.exactDraws)
            for (EnemyKindData& k : enemies.kinds) {
                k.StartingHealthVariation = 0;
                k.SpeedVariation = 0;
                // Also keeps a Basic from turning into a Special by chance.
                k.SpecialZombieProbability = 0;
            }
        if (opts_.tuneEnemies)
            opts_.tuneEnemies(enemies);
        // The tuned values are copied into a shared constant object, which the templates receive
        // in Build.
        data = std::make_shared<const EnemiesData>(enemies);
        spawnerData = SpawnerData::Load(h_->AssetPath("data/spawner.json"));
        spawnerData.SpawnPositionA = {opts_.spawnX, FloorY};
        spawnerData.SpawnPositionB = {-opts_.spawnX, FloorY};
        // Zero shares leave the rolls nothing to pick, but the phases still run and the boss still
        // comes.
        if (opts_.quietSpawner)
            spawnerData.chance = spawnerData.chanceHorde = {0, 0, 0, 0};
        if (opts_.tuneSpawner)
            opts_.tuneSpawner(spawnerData);
        pickupSettings = PickupsSettings::Load(h_->AssetPath("data/pickups.json"));
        if (opts_.tunePickups)
            opts_.tunePickups(pickupSettings);
        // Set before the scene loads so that components can already ask for the stats while they
        // start.
        ICharacterController::SetInstance(&characters);
        // The builder keeps a pointer to this Street, which is one reason copying is forbidden
        // below.
        h_->RegisterScene("Street", [this](engine::Engine& e) { Build(e); });
        h_->LoadSceneNow("Street");
        h_.Frame(); // the run starts: pools filled, phase machine running
    }
    // Clears the global pointer before the member it points to is destroyed; otherwise the next
    // test could reach a dead object.
    ~Street() { ICharacterController::SetInstance(nullptr); }
    Street(const Street&) = delete;
    Street& operator=(const Street&) = delete;

    engine::Engine& engine() { return h_.engine(); }
    gmtest::Harness& h() { return h_; }
    void Frames(int n) { h_.Frames(n); }
    // Frames until at least seconds of game time have passed.
    void Seconds(double s) {
        // The tiny allowance absorbs rounding, so a sum of frame times that lands a hair short
        // doesn't cost an extra frame.
        const double end = h_->time().time + s - 1e-9;
        while (h_->time().time < end)
            h_.Frame();
    }
    double Now() { return h_->time().time; }

    // Takes a zombie of the kind out of its pool the way the phases do; returns it.
    EnemyAI* Spawn(EnemyTypes kind) {
        auto& pool = spawner->enemyPool[static_cast<size_t>(kind)];
        // The front of the pool has to be noted before SpawnEnemy, which takes it out.
        engine::GameObject* next = pool.empty() ? nullptr : pool.front();
        spawner->SpawnEnemy(static_cast<int>(kind));
        if (!next) {
            // The pool grew: the zombie out is the newest active one of its kind.
            for (int i = spawner->transform()->childCount() - 1; i >= 0; --i) {
                engine::GameObject* z = spawner->transform()->GetChild(i)->gameObject();
                auto* ai = z->GetComponent<EnemyAI>();
                if (z->activeSelf() && ai && !ai->inPool && ai->EnemyType == kind)
                    return ai;
            }
            return nullptr;
        }
        return next->GetComponent<EnemyAI>();
    }
    // A zombie moved to x on the street (the facing follows on its next frame).
    static void Place(EnemyAI* z, float x) {
        // Only x changes; height and depth stay as they were.
        engine::Vector3 p = z->transform()->position();
        p.x = x;
        z->transform()->SetPosition(p);
    }
    void MovePlayer(float x) { player->transform()->SetPosition({x, FloorY, 0}); }
    // Frames until pred holds, at most maxSeconds; returns whether it held.
    template <class P> bool Until(P pred, double maxSeconds = 30) {
        // The limit counts game time, so it can't run out while that clock stands still.
        const double end = h_->time().time + maxSeconds;
        // Tested before the first frame, so a condition that already holds uses up no time.
        while (!pred()) {
            if (h_->time().time > end)
                return false;
            h_.Frame();
        }
        return true;
    }

    std::shared_ptr<const EnemiesData> data;
    SpawnerData spawnerData;
    PickupsSettings pickupSettings;
    FakeCharacters characters;

    // Filled in by Build. The engine owns the objects, and those switched off in Options stay
    // null.
    GameController* gc = nullptr;
    FakePlayer* player = nullptr;
    FakeStore* store = nullptr;
    FakeHud* hud = nullptr;
    FakeWeapons* weapons = nullptr;
    EnemySpawn* spawner = nullptr;
    PoolOfPickups* pickups = nullptr;
    ColorSwapperPool* faders = nullptr;
    EnemyBossHealthBarScript* bossBar = nullptr;
    engine::ui::Image* bossFill = nullptr;

private:
    static int Layer(engine::Engine& e, std::string_view n) {
        // A name that gives a negative number falls back to layer 0.
        return std::max(0, engine::PhysicsModule::Of(e)->NameToLayer(n));
    }

    void Build(engine::Engine& e) {
        // The templates must be known before the spawner and the pickups pool ask for them by
        // name.
        RegisterZombieTemplates(e, data);
        RegisterPickupTemplates(e, pickupSettings);

        engine::GameObject* floor = e.CreateObject("Floor");
        floor->SetTag("Floor");
        floor->SetLayer(Layer(e, "Floor"));
        // The box is 2 high and centred 1 below FloorY, so its top surface lies exactly at FloorY.
        floor->transform()->SetPosition({0, FloorY - 1, 0});
        floor->AddComponent<engine::BoxCollider2D>(engine::Vector2{80, 2});
        engine::GameObject* left = e.CreateObject("PlayerLimitLeft");
        left->transform()->SetPosition({-8.3f, FloorY, 0});
        engine::GameObject* right = e.CreateObject("PlayerLimitRight");
        right->transform()->SetPosition({8.3f, FloorY, 0});

        engine::GameObject* p = e.CreateObject("Player");
        p->SetTag("Player");
        p->SetLayer(Layer(e, "Player"));
        p->transform()->SetPosition({0, FloorY, 0});
        // Kinematic, so neither gravity nor a push from a zombie moves the player; only MovePlayer
        // does.
        p->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
        // Half of 1.9 is 0.95, so with this offset the bottom of the box sits at the object's
        // position and the player stands on the floor.
        p->AddComponent<engine::BoxCollider2D>(engine::Vector2{0.6f, 1.9f},
                                               engine::Vector2{0, 0.95f});
        player = p->AddComponent<FakePlayer>();

        engine::GameObject* world = e.CreateObject("Run");
        store = world->AddComponent<FakeStore>();
        // Comes before the spawner and the controller exist, so they only ever see the tuned game
        // type, level and progress.
        if (opts_.tuneStore)
            opts_.tuneStore(*store);
        weapons = world->AddComponent<FakeWeapons>();
        if (opts_.hud) {
            hud = world->AddComponent<FakeHud>();
            engine::GameObject* bar = e.CreateObject("BossBar");
            bossFill = bar->AddComponent<engine::ui::Image>();
            bossBar = bar->AddComponent<EnemyBossHealthBarScript>();
            bossBar->slider = bossFill;
            bossBar->Slider = bar;
            // The bar starts hidden, as no boss is out yet.
            bar->SetActive(false);
            hud->bossBar = bar;
        }
        if (opts_.faders) {
            engine::GameObject* f = e.CreateObject("ColorSwapperPool");
            faders = f->AddComponent<ColorSwapperPool>();
            faders->Apply(ColorSwapSettings::Load(e.AssetPath("data/faders.json")));
        }
        engine::GameObject* pickupsObj = nullptr;
        if (opts_.pickups) {
            pickupsObj = e.CreateObject("PoolOfPickups");
            // Switched off before the component is added, so its settings and limits are in place
            // before it can start. Build doesn't switch it on again, only hands it to the
            // controller.
            pickupsObj->SetActive(false);
            pickups = pickupsObj->AddComponent<PoolOfPickups>();
            pickups->Apply(pickupSettings);
            pickups->LeftLimit = left->transform();
            pickups->RightLimit = right->transform();
        }
        if (opts_.spawner) {
            engine::GameObject* s = e.CreateObject("EnemySpawn");
            spawner = s->AddComponent<EnemySpawn>();
            spawner->SpawnPositionA = e.CreateObject("SpawnPositionA")->transform();
            spawner->SpawnPositionB = e.CreateObject("SpawnPositionB")->transform();
            spawner->Apply(spawnerData);
            // Replaces any names already there. The entry at position i must belong to kind i,
            // because SpawnEnemy picks by that number.
            spawner->EnemyPrefab.clear();
            for (int i = 0; i < PooledEnemyKinds; ++i)
                spawner->EnemyPrefab.push_back(ZombieTemplateName(static_cast<EnemyTypes>(i)));
        }
        // Created last, since it's given the player, the HUD, the pickups object and the spawner
        // made above.
        engine::GameObject* g = e.CreateObject("GameController");
        g->SetTag("GameController");
        gc = g->AddComponent<GameController>();
        gc->Player = player;
        gc->uiController = hud;
        gc->GoPoolOfPicups = pickupsObj;
        gc->enemySpawn = spawner;
    }

    // Must stay ahead of h_, whose constructor takes the seed from it.
    Options opts_;
    gmtest::Harness h_;
};

} // namespace street
