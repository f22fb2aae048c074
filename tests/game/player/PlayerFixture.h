/*
 * Builds a playable street inside a test engine and gives tests raw pointers to its parts, with
 * recording doubles behind the interfaces the game code calls. Constructing a Range registers a
 * scene whose callback runs Build, loads it and steps one frame, so a test begins with the run
 * already going. Tests then drive the player through calls such as Equip, Press and Seconds, add
 * targets or cases, and read what the doubles recorded. Store, Achievements and Popup are placed
 * in the street by Build, while Characters and Ads are plain objects that a test has to register
 * itself.
 */
#pragma once
// A small street for the player's scene tests: floor, walls, the run controller (with the
// projectile pool and a recording progress store), the weapon controller, the casing pool and
// the player, built from the real templates and designer data; plus targets that implement
// IEntity (the zombies' stand-ins) and pickup cases.
#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/player/ArmsTemplates.h"
#include "game/player/PlayerBehaviour.h"
#include "game/run/GameController.h"
#include "game/services/IAdsImplementation.h"
#include "game/shared/IAchievements.h"
#include "game/shared/ICharacters.h"
#include "game/shared/IPickupCase.h"
#include "game/shared/IProgressStore.h"
#include "game/shared/IRunHud.h"
#include "game/weapons/CasingPool.h"
#include "game/weapons/ProjectilePool.h"
#include "game/weapons/Weapon.h"
#include "game/weapons/WeaponController.h"
#include "game/weapons/WeaponStats.h"
#include "tests/support/Harness.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace playertest {

using namespace game;

// Keeps progress in memory and hands out references to it, so whatever the game writes through the
// interface shows at once in the public fields. Saving does nothing, so nothing carries over from
// one Range to the next.
class Store : public engine::Component, public IProgressStore {
public:
    int64_t exp = 0;
    // n1 to n7 back the counters in the order of the accessors below, from nearDeathKills to
    // oneRunKillRecord.
    int brainsV = 0, diamondsV = 0, skinV = 0, n1 = 0, n2 = 0, n3 = 0, n4 = 0, n5 = 0, n6 = 0,
        n7 = 0;
    // The braces zero both arrays, so each weapon starts at level 0 and locked as far as this
    // store is concerned.
    std::array<int, WeaponCount> levels{};
    std::array<bool, WeaponCount> unlocked{};
    int64_t& experience() override { return exp; }
    int& brains() override { return brainsV; }
    int& diamonds() override { return diamondsV; }
    int& skin() override { return skinV; }
    int& nearDeathKills() override { return n1; }
    int& sprayKills() override { return n2; }
    int& deaths() override { return n3; }
    int& boxPickups() override { return n4; }
    int& bigZombieKills() override { return n5; }
    int& totalKills() override { return n6; }
    int& oneRunKillRecord() override { return n7; }
    // Both spans view the arrays themselves, so writing through them changes the store, and they
    // must not be kept longer than this component.
    std::span<int> levelWeapons() override { return levels; }
    std::span<bool> unLockedWeapons() override { return unlocked; }
    void Save() override {}
    void UnlockLevel(int) override {}
    float StoredSoundLevel() override { return 1; }
    float StoredMusicLevel() override { return 1; }
    void StoreSoundLevel(float) override {}
    void StoreMusicLevel(float) override {}
};

// Records the code of each check in call order. The number that one overload carries is dropped,
// so a test can count checks but not see the progress passed with them.
class Achievements : public engine::Component, public IAchievements {
public:
    std::vector<AchievementCodes> checked;
    void CheckAchievement(AchievementCodes code, int) override { checked.push_back(code); }
    void CheckAchievement(AchievementCodes code) override { checked.push_back(code); }
    // Reports success before returning, so the caller's callback runs inside its own Load call.
    void Load(engine::Delegate<void(bool)> cb) override { cb(true); }
    int Count(AchievementCodes c) const {
        int n = 0;
        for (AchievementCodes x : checked)
            n += x == c;
        return n;
    }
};

// Hands out a copy of stats on each call. A test that edits stats is therefore seen only by code
// that asks again afterwards.
class Characters : public ICharacterController {
public:
    CharacterStatsValues stats;
    CharacterStatsValues GetStatsOfSelectedCharacter() override { return stats; }
};

// The continue offer: remembers the two actions until the test answers.
class Popup : public engine::Component, public IContinuePopup {
public:
    // Show overwrites both actions, so only the latest offer can be answered, and a test should
    // call closed or bought only once shown is above 0.
    int shown = 0;
    Action closed, bought;
    void Show(Action onPopupClosed, Action onContinueBuyed) override {
        ++shown;
        closed = onPopupClosed;
        bought = onContinueBuyed;
    }
};

// The rewarded advert: rewards (or cancels) at once.
class Ads : public IAdsImplementation {
public:
    // Chooses which of the two callbacks ShowRewarded runs. Either one runs before ShowRewarded
    // returns, so no frames are needed to finish an advert.
    bool reward = true;
    int shown = 0;
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitialOnExit(Callback cb) override { cb(); }
    void ShowInterstitialLevelEnd(Callback cb) override { cb(); }
    void LoadRewarded(std::string_view) override {}
    void ShowRewarded(std::string_view, Callback callback, Callback cancel) override {
        ++shown;
        if (reward)
            callback();
        else
            cancel();
    }
};

// Has no health: it only records hits, so it takes any number of them, and dying stays as the test
// set it.
class Target : public engine::Component, public IEntity {
public:
    struct Hit {
        engine::Vector2 point;
        float damage;
        WeaponTypes source;
    };
    std::vector<Hit> hits;
    bool dying = false;
    // Order of hits across every target (set by the fixture).
    std::vector<Target*>* order = nullptr;
    void TakeDamage(engine::Vector2 p, float d, WeaponTypes s) override {
        hits.push_back({p, d, s});
        if (order)
            order->push_back(this);
    }
    void Heal(float) override {}
    void SetWeapon(IWeapon*) override {}
    bool IsDying() const override { return dying; }
    // Adds up the damage as received, with no cap: hits of 10 and 5 give 15.
    float total() const {
        float t = 0;
        for (const Hit& h : hits)
            t += h.damage;
        return t;
    }
};

// The defaults describe a health case worth 20. For another kind the test has to change type as
// well as the object's tag, since the two are separate.
class Case : public engine::Component, public IPickupCase {
public:
    PickupTypes type = PickupTypes::Health;
    bool enabled = true;
    float health = 20;
    int diamonds = 5;
    // Borrowed, never deleted here; it stays null until a test fills a weapon case.
    IWeapon* weapon = nullptr;
    int freed = 0;
    PickupTypes Type() const override { return type; }
    bool PickupEnabled() const override { return enabled; }
    float Health() const override { return health; }
    int Diamond() const override { return diamonds; }
    IWeapon* WeaponInside() const override { return weapon; }
    // Switches the object off instead of destroying it, so the test's pointer stays good and freed
    // can be read afterwards. Counting, rather than setting a flag, also shows a case that is
    // taken twice.
    void freePickup() override {
        ++freed;
        gameObject()->SetActive(false);
    }
};

// Member order matters: h is declared before e because e is bound to the engine that h owns.
// playerX and extra are set before the constructor body loads the scene, since Build reads both.
struct Range {
    gmtest::Harness h;
    engine::Engine& e;
    GameController* gc = nullptr;
    PlayerBehaviour* player = nullptr;
    WeaponController* wc = nullptr;
    CasingPool* casings = nullptr;
    ProjectilePool* projectiles = nullptr;
    Store* store = nullptr;
    Achievements* achievements = nullptr;
    Popup* popup = nullptr;
    // Targets made by AddTarget keep the address of this list, so the Range must stay in place
    // while they can still be hit.
    std::vector<Target*> hitOrder;

    // Lets the captureless scene callback find the Range under construction. It is set only around
    // the load in the constructor, so that is the one time the callback may run, and only one
    // Range can be built at a time.
    static inline Range* building = nullptr;
    // Runs at the end of Build, when the pointers above are set but the constructor's first frame
    // has not run, so it can still alter the street before play begins.
    std::function<void(Range&)> extra;
    float playerX = -5;

    // Builds the street in a scene of that name (levels apply in "GameScene" and "Shop").
    explicit Range(const std::string& scene = "PlayerRange", float x = -5,
                   std::function<void(Range&)> more = {})
        : e(h.engine()), extra(std::move(more)), playerX(x) {
        // Build looks up layers through this module, so it has to exist before the scene loads; an
        // engine that already has one keeps it.
        if (!engine::PhysicsModule::Of(e))
            engine::PhysicsModule::Install(e);
        building = this;
        e.RegisterScene(scene, [](engine::Engine& en) { building->Build(en); });
        e.LoadSceneNow(scene);
        building = nullptr;
        h.Frame(); // starts: the run, the weapons, the first frame's default weapon
    }

    // The store and achievements join the run controller's object before the controller does. The
    // player comes late because its parts are then linked to the weapon controller and the run
    // controller, which must both exist by then.
    void Build(engine::Engine& en) {
        ArmsTemplates::Register(en);
        auto layer = [&](const char* n) {
            // A negative result from the lookup becomes layer 0, so the floor gets a usable layer
            // either way.
            return std::max(0, engine::PhysicsModule::Of(en)->NameToLayer(n));
        };
        engine::GameObject* floor = en.CreateObject("Floor");
        floor->SetTag(std::string(TagName(Tags::Floor)));
        floor->SetLayer(layer("Floor"));
        // The box is 1 high and centred at y = -0.5, which puts its top at y = 0, the height at
        // which the player and the targets are placed.
        floor->transform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<engine::BoxCollider2D>(engine::Vector2{40, 1});
        for (float side : {-1.0f, 1.0f}) {
            engine::GameObject* wall =
                en.CreateObject(side < 0 ? "PlayerLimitLeft" : "PlayerLimitRight");
            wall->SetTag(std::string(TagName(Tags::Wall)));
            // Centres at -8.5 and 8.5 with a width of 0.4 leave inner faces at -8.3 and 8.3, the
            // limits of the street.
            wall->transform()->SetPosition({side * 8.5f, 2, 0});
            wall->AddComponent<engine::BoxCollider2D>(engine::Vector2{0.4f, 6});
        }
        engine::GameObject* gco = en.CreateObject("GameController");
        gco->SetTag(std::string(GameController::TAG));
        store = gco->AddComponent<Store>();
        achievements = gco->AddComponent<Achievements>();
        gc = gco->AddComponent<GameController>();
        projectiles = ArmsTemplates::AddProjectilePool(gco);
        engine::GameObject* popupObject = en.CreateObject("ContinuePopup");
        popup = popupObject->AddComponent<Popup>();
        gc->continuePopup = popupObject;
        wc = ArmsTemplates::CreateWeaponController(en);
        casings = ArmsTemplates::CreateCasingPool(en);
        const ArmsTemplates::PlayerParts parts = ArmsTemplates::CreatePlayer(en, {playerX, 0, 0});
        player = parts.player;
        player->lookingLeft = false;
        // The ray is one of the parts CreatePlayer returns, so this link cannot be made any
        // earlier.
        wc->LaserOfDeathRay = parts.deathRay;
        gc->Player = player;
        if (extra)
            extra(*this);
    }

    // A zombie's stand-in: a kinematic box on the "Enemies" layer tagged "Enemy", covering
    // heights y0..y1 at x.
    Target* AddTarget(float x, float y0 = 0, float y1 = 2) {
        engine::GameObject* go = e.CreateObject("Target");
        go->SetTag(std::string(TagName(Tags::Enemy)));
        go->SetLayer(engine::PhysicsModule::Of(e)->NameToLayer("Enemies"));
        go->transform()->SetPosition({x, 0, 0});
        go->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
        // The height is y1 - y0 and the offset is their middle: 0 and 2 give a box 2 high centred
        // at 1, while the object itself stays at y = 0.
        go->AddComponent<engine::BoxCollider2D>(engine::Vector2{0.6f, y1 - y0},
                                                engine::Vector2{0, (y0 + y1) / 2});
        auto* t = go->AddComponent<Target>();
        t->order = &hitOrder;
        return t;
    }

    // Only the tag comes from the argument; the caller sets type and contents on the returned case
    // before stepping a frame, because the player may take it on touch.
    Case* AddCase(Tags tag, float x) {
        engine::GameObject* go = e.CreateObject("Case");
        go->SetTag(std::string(TagName(tag)));
        go->SetLayer(engine::PhysicsModule::Of(e)->NameToLayer("Pickups"));
        go->transform()->SetPosition({x, 0.3f, 0});
        go->AddComponent<engine::Rigidbody2D>(engine::RigidbodyType2D::Kinematic);
        go->AddComponent<engine::BoxCollider2D>(engine::Vector2{0.5f, 0.5f}, engine::Vector2{},
                                                true);
        return go->AddComponent<Case>();
    }

    // Gives the player the weapon controller's weapon and then sets the can-shoot flag, so that
    // flag does not hold back a Press that follows. The weapon is returned for checks on its ammo.
    Weapon* Equip(WeaponTypes type) {
        Weapon* w = wc->GetWeapon(type);
        player->SetWeapon(w);
        player->SetCanShoot(true);
        return w;
    }
    // Sends only the down half of a button press; a test that wants the fire to stop has to call
    // Release.
    void Press() { player->Fire(nullptr, ButtonEventArgs(true)); }
    void Release() { player->Fire(nullptr, ButtonEventArgs(false)); }
    void Seconds(double s) { h.Seconds(s); }
    float x() const { return player->transform()->position().x; }
    engine::AnimationState& state() { return player->skeletonAnimation->state(); }
    // Gives an empty view when the track has no entry, so a comparison needs no null check.
    // Compare the result at once rather than keeping it across frames.
    std::string_view Playing(int track) {
        engine::TrackEntry* t = state().GetCurrent(track);
        return t ? std::string_view(t->name()) : std::string_view{};
    }
};

} // namespace playertest
