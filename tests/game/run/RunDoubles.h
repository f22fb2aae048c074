/*
 * Builds a game scene in which a GameController can run against fakes. RunScene owns the rig and
 * the engine harness; loading its scene calls RunRig::Build, which creates the objects, connects
 * them to the controller and then runs the test's setup. From there the controller calls the fakes
 * through their interfaces, the fakes answer from plain fields, and a test drives the run by
 * changing those fields or raising the fakes' events. Log pointers are used unchecked, so they
 * have to be set before the first logged call.
 */
#pragma once
// Recording stand-ins for the parts a run controller talks to, and a game scene that holds
// them. Every call lands in one journal, stamped with the engine's scaled time, so tests can
// check what happened, in which order and when.
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Animator.h"
#include "game/run/GameController.h"
#include "game/services/IAdsImplementation.h"
#include "tests/support/Harness.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace runtest {

using namespace game;

// An entry reads as a part, a dot, the call and its arguments, such as player.MoveLeft 1. The
// lookups compare the beginning of that text, so leaving the arguments off finds the call whatever
// they were.
struct Journal {
    struct Entry {
        double time;
        std::string what;
    };
    std::vector<Entry> entries;
    engine::Engine* engine = nullptr;

    void Add(std::string what) {
        entries.push_back({engine ? engine->time().time : 0.0, std::move(what)});
    }
    // A prefix can match more than one call: sound.Stop also counts sound.StopMusic, and a value
    // of 1 at the end also counts 10.
    int Count(std::string_view prefix) const {
        int n = 0;
        for (auto& e : entries)
            if (e.what.starts_with(prefix))
                ++n;
        return n;
    }
    // Index of the first entry at or after from that starts with prefix, or -1.
    int IndexOf(std::string_view prefix, size_t from = 0) const {
        // A -1 from an earlier search, passed on as from, turns into the largest size_t; the loop
        // then does not run and the answer is -1 again.
        for (size_t i = from; i < entries.size(); ++i)
            if (entries[i].what.starts_with(prefix))
                return static_cast<int>(i);
        return -1;
    }
    // Looks at the first match and ignores later ones. The -1 for no match lies before any real
    // stamp, so a check for a minimum time fails on it.
    double TimeOf(std::string_view prefix) const {
        int i = IndexOf(prefix);
        return i < 0 ? -1.0 : entries[static_cast<size_t>(i)].time;
    }
    // The entries from mark on that start with prefix.
    std::vector<std::string> Since(size_t mark, std::string_view prefix = {}) const {
        // The texts are copied, so the result does not change when the journal grows. The default
        // empty prefix matches any entry.
        std::vector<std::string> out;
        for (size_t i = mark; i < entries.size(); ++i)
            if (entries[i].what.starts_with(prefix))
                out.push_back(entries[i].what);
        return out;
    }
};

inline std::string B(bool b) {
    return b ? "1" : "0";
}
// Cuts off the decimals, so 80.0f becomes 80 and 12.9f becomes 12. Sound levels go through
// std::to_string instead, which writes 0.25 as 0.250000.
inline std::string F(float f) {
    return std::to_string(static_cast<int>(f));
}

// Base of the fakes that are components. RunRig::Add fills in log right after creating one, and
// Log must not run before that.
struct Recorder : engine::Component {
    Journal* log = nullptr;
    void Log(std::string s) { log->Add(std::move(s)); }
};

struct FakeWeapon : IWeapon {
    Journal* log = nullptr;
    WeaponTypes type = WeaponTypes::Pistol;
    float ammo = 3;
    void SetAmmo(float a) override {
        ammo = a;
        log->Add("weapon.SetAmmo " + F(a));
    }
    float StatsAmmo() const override { return 12; }
    WeaponTypes StatsType() const override { return type; }
};

struct FakePlayer : Recorder, IRunPlayer {
    bool nearDeath = false, undamaged = false;
    // TakeDamage and Heal are logged without changing hp; SetHealth changes it without an entry.
    float hp = 80, maxHp = 100;
    FakeWeapon* weapon = nullptr;
    GameEvent<CounterChangeEventArgs> ammoChanged;
    GameEvent<PickupButtonChangeEventArgs> pickupChanged;

    void MoveLeft(Sender, const ButtonEventArgs& e) override {
        Log("player.MoveLeft " + B(e.pressed));
    }
    void MoveRight(Sender, const ButtonEventArgs& e) override {
        Log("player.MoveRight " + B(e.pressed));
    }
    void Fire(Sender, const ButtonEventArgs& e) override { Log("player.Fire " + B(e.pressed)); }
    void PickItem(Sender, const ButtonEventArgs& e) override {
        Log("player.PickItem " + B(e.pressed));
    }
    // Returned by reference, so handlers land in this object's event and a test can raise it in
    // the player's name.
    GameEvent<CounterChangeEventArgs>& OnAmmoChanged() override { return ammoChanged; }
    GameEvent<PickupButtonChangeEventArgs>& OnPickupButtonStateChange() override {
        return pickupChanged;
    }
    void SetSpeed() override { Log("player.SetSpeed"); }
    bool isNearDeath() const override { return nearDeath; }
    bool isUndamaged() const override { return undamaged; }
    float health() const override { return hp; }
    float MaxHealth() const override { return maxHp; }
    void SetHealth(float h) override { hp = h; }
    // The fake serves as its own skeleton. Being non-null, it makes FakeSkins log player instead
    // of none.
    engine::Component* skeleton() override { return this; }
    void SetForceDeath(bool f) override { Log("player.ForceDeath " + B(f)); }
    IWeapon* GetWeapon() override { return weapon; }
    void SetAllToSexyState() override { Log("player.SetAllToSexyState"); }
    void TakeDamage(engine::Vector2, float damage, WeaponTypes source) override {
        Log("player.TakeDamage " + F(damage) + " " + std::to_string(static_cast<int>(source)));
    }
    void Heal(float q) override { Log("player.Heal " + F(q)); }
    void SetWeapon(IWeapon* w) override {
        Log("player.SetWeapon " + std::to_string(static_cast<int>(w->StatsType())));
    }
};

// Holds a real event for each button, so a press reaches exactly the handlers connected at that
// moment, and wiring can be checked by its effect.
struct FakeButtons : Recorder, IUIButtonEvents {
    GameEvent<ButtonEventArgs> left, right, fire, pickup, airStrike;
    engine::HandlerId AddOnLeftButtonPressed(Handler h) override { return left.Add(h); }
    void RemoveOnLeftButtonPressed(engine::HandlerId id) override { left.Remove(id); }
    engine::HandlerId AddOnRightButtonPressed(Handler h) override { return right.Add(h); }
    void RemoveOnRightButtonPressed(engine::HandlerId id) override { right.Remove(id); }
    engine::HandlerId AddOnFireButtonPressed(Handler h) override { return fire.Add(h); }
    void RemoveOnFireButtonPressed(engine::HandlerId id) override { fire.Remove(id); }
    engine::HandlerId AddOnAirStrikeButtonPressed(Handler h) override { return airStrike.Add(h); }
    void RemoveOnAirStrikeButtonPressed(engine::HandlerId id) override { airStrike.Remove(id); }
    engine::HandlerId AddOnPickupButtonPressed(Handler h) override { return pickup.Add(h); }
    void RemoveOnPickupButtonPressed(engine::HandlerId id) override { pickup.Remove(id); }
    // Presses and releases every button once.
    void PressAll() {
        // This order fixes the order of the entries tests expect. A button with no handler leaves
        // no entry.
        for (GameEvent<ButtonEventArgs>* e : {&left, &right, &fire, &pickup, &airStrike}) {
            e->Raise(this, ButtonEventArgs(true));
            e->Raise(this, ButtonEventArgs(false));
        }
    }
};

// The HUD holds two of these, and name tells their entries apart, as in kills.UpdateCounter 1 and
// ammo.UpdateCounter 9.
struct FakeCounter : ICounter {
    Journal* log = nullptr;
    const char* name = "counter";
    const CounterChangeEventArgs* lastArgs = nullptr;
    void UpdateCounter(Sender, const CounterChangeEventArgs& e) override {
        lastArgs = &e;
        log->Add(std::string(name) + ".UpdateCounter " + F(e.value));
    }
};
struct FakePickButton : IPickButton {
    Journal* log = nullptr;
    void UpdateButton(Sender, const PickupButtonChangeEventArgs& e) override {
        log->Add("pick.UpdateButton " + B(e.activated));
    }
};
struct FakeCombo : IComboDisplay {
    Journal* log = nullptr;
    void SetCombo(int n) override { log->Add("combo.SetCombo " + std::to_string(n)); }
    void onPlayerDeath(Sender, const EventArgs&) override { log->Add("combo.onPlayerDeath"); }
};
struct FakeFill : IFillImage {
    float amount = -1;
    void SetFillAmount(float a) override { amount = a; }
};

struct FakeHud : Recorder, IRunHud {
    // Members of the HUD, so the pointers handed out below stay valid as long as it exists. They
    // are not components, and Build sets their logs by hand.
    FakeCounter kills, ammo;
    FakePickButton pick;
    FakeCombo combo;
    engine::GameObject* superAttacksButton = nullptr;
    engine::GameObject* bossBar = nullptr;
    ICounter* GetKillCounter() override { return &kills; }
    ICounter* GetAmmoCounter() override { return &ammo; }
    IPickButton* GetPickupButton() override { return &pick; }
    IComboDisplay* GetComboGroup() override { return &combo; }
    engine::GameObject* GetSuperAttacksButton() override { return superAttacksButton; }
    engine::GameObject* GetEnemyBossHealthBar() override { return bossBar; }
    // The arguments go into one entry in a fixed order, so a test can compare the whole text or
    // stop early, as with type=0 win=1.
    void ShowGameOverPanel(GameTypes type, bool win, int k, int coins, float health,
                           float maxHealth) override {
        Log("hud.ShowGameOverPanel type=" + std::to_string(static_cast<int>(type)) +
            " win=" + B(win) + " kills=" + std::to_string(k) + " coins=" + std::to_string(coins) +
            " health=" + F(health) + "/" + F(maxHealth));
    }
};

struct FakeSound : Recorder, ISoundController {
    engine::AudioSource* free = nullptr;
    void Stop() override { Log("sound.Stop"); }
    void StopMusic() override { Log("sound.StopMusic"); }
    void SetSoundPitch(float p) override { Log("sound.SetSoundPitch " + std::to_string(p)); }
    void Pause() override { Log("sound.Pause"); }
    void Resume() override { Log("sound.Resume"); }
    engine::AudioSource* GetFreeAudioSource() override {
        Log("sound.GetFreeAudioSource");
        return free;
    }
    void AdjustSound(float v) override { Log("sound.AdjustSound " + std::to_string(v)); }
    void AdjustMusic(float v) override { Log("sound.AdjustMusic " + std::to_string(v)); }
};

// The progress record and the session in one place.
struct FakeStore : Recorder, IProgressStore, ISessionData {
    int64_t exp = 0;
    int brainsV = 0, diamondsV = 0, skinV = 0, nearDeathV = 0, sprayV = 0, deathsV = 0, boxV = 0,
        bigV = 0, totalV = 0, recordV = 0;
    float sound = 0.25f, music = 0.75f;
    GameTypes type = GameTypes::Endless;
    int storyLevel = 0, area = 0;

    // The accessors return references, so a change made through one is in the field at once,
    // before Save. Tests can therefore read the fields without a save.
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
    // The record as it was saved.
    void Save() override {
        // Writes down the values at the moment of saving, so later changes do not alter the entry.
        // Tests match from the start of the text: a new value belongs at the end, or their
        // expected strings no longer match.
        Log("store.Save exp=" + std::to_string(exp) + " deaths=" + std::to_string(deathsV) +
            " total=" + std::to_string(totalV) + " record=" + std::to_string(recordV) +
            " big=" + std::to_string(bigV) + " spray=" + std::to_string(sprayV) +
            " box=" + std::to_string(boxV) + " near=" + std::to_string(nearDeathV) +
            " brains=" + std::to_string(brainsV) + " diamonds=" + std::to_string(diamondsV));
    }
    void UnlockLevel(int level) override { Log("store.UnlockLevel " + std::to_string(level)); }
    float StoredSoundLevel() override { return sound; }
    float StoredMusicLevel() override { return music; }
    void StoreSoundLevel(float v) override { sound = v; }
    void StoreMusicLevel(float v) override { music = v; }
    GameTypes GetGameType() const override { return type; }
    int GetActualStoryLevel() const override { return storyLevel; }
    int GetActualArea() const override { return area; }
};

struct FakeAchievements : Recorder, IAchievements, ISocialPlatform {
    void CheckAchievement(AchievementCodes code, int value) override {
        Log("ach." + std::string(AchievementName(code)) + " " + std::to_string(value));
    }
    void CheckAchievement(AchievementCodes code) override {
        Log("ach." + std::string(AchievementName(code)));
    }
    void Load(engine::Delegate<void(bool)> cb) override {
        Log("ach.Load");
        // Reports success before Load returns, so what waits for it runs inside the call and not
        // on a later frame.
        cb(true);
    }
    void UpdateScore(int64_t score) override { Log("social.UpdateScore " + std::to_string(score)); }
};

struct FakePickups : Recorder, IPoolOfPickups {
    void Pause() override { Log("pickups.Pause"); }
    void Resume() override { Log("pickups.Resume"); }
};
struct FakeSpawner : Recorder, IEnemySpawn {
    void initialize() override { Log("spawn.initialize"); }
};
struct FakeSkins : Recorder, ISkinManager {
    void SetSkeleton(engine::Component* s) override {
        Log(std::string("skins.SetSkeleton ") + (s ? "player" : "none"));
    }
    void SetSkin(int s) override { Log("skins.SetSkin " + std::to_string(s)); }
    void ChangeSkin(int s) override { Log("skins.ChangeSkin " + std::to_string(s)); }
    // Makes 6 the last skin, so a step past it has to wrap to 0.
    int skinCount() const override { return 7; }
};
struct FakeSuperAttacks : Recorder, ISuperAttacksController {
    // Set by the test; an AirStrike call is logged but does not start the rain.
    bool rain = false;
    void AirStrike(Sender, const ButtonEventArgs& e) override {
        Log("super.AirStrike " + B(e.pressed));
    }
    void CheckAirstrike(int c) override { Log("super.CheckAirstrike " + std::to_string(c)); }
    bool raining() const override { return rain; }
};
struct FakeBackground : Recorder, IBackgroundManager {
    void SetBackground(int i) override { Log("background.Set " + std::to_string(i)); }
};
struct FakeSceneFlow : Recorder, ISceneFlow {
    void GoNextScene(int s) override { Log("flow.GoNextScene " + std::to_string(s)); }
};
struct FakeWeapons : Recorder, IWeaponController {
    FakeWeapon shotgun;
    FakeWeapons() { shotgun.type = WeaponTypes::Shotgun; }
    void Initialize() override { Log("weapons.Initialize"); }
    void UpdateWeapons() override { Log("weapons.UpdateWeapons"); }
    IWeapon* GetWeapon(int index) override {
        Log("weapons.GetWeapon " + std::to_string(index));
        return &shotgun;
    }
};
// Holds the run's callbacks until the test ends the advert.
struct RecordingAds : IAdsImplementation {
    Journal* log = nullptr;
    // There is one slot, so a second interstitial replaces the callback of the first.
    Callback pending;
    void ShowBanner() override { log->Add("ads.ShowBanner"); }
    void HideBanner() override { log->Add("ads.HideBanner"); }
    void ShowInterstitialOnExit(Callback cb) override {
        log->Add("ads.ShowInterstitialOnExit");
        pending = cb;
    }
    void ShowInterstitialLevelEnd(Callback cb) override {
        log->Add("ads.ShowInterstitialLevelEnd");
        pending = cb;
    }
    void LoadRewarded(std::string_view) override {}
    void ShowRewarded(std::string_view, Callback, Callback) override {}
    void EndAdvert() {
        // The slot is emptied before the call, so a callback that opens another advert can fill it
        // again without losing the new one. With nothing pending, the call has no effect.
        Callback cb = pending;
        pending.Reset();
        if (cb)
            cb();
    }
};

// The objects of a game scene around a GameController, as a scene builder would place them.
struct RunRig {
    // The journal lives in the rig and not in the scene, so it can still be read after a scene
    // change has destroyed the fakes.
    Journal log;
    FakeStore* store = nullptr;
    std::function<void(RunRig&)> beforeStart; // adjust the record, the session, the player
    GameController* gc = nullptr;
    FakePlayer* player = nullptr;
    FakeButtons* buttons = nullptr;
    FakeHud* hud = nullptr;
    FakeSound* sound = nullptr;
    engine::AudioSource* ownSource = nullptr;
    engine::AudioSource* freeSource = nullptr;
    engine::Animator* skeletonAnimator = nullptr;
    // 8000 * 20 samples at 8000 per second are 20 s of silence. Music started 3.8 s into the end
    // sequence is therefore still playing when a test looks about 2 s later.
    engine::ClipRef music =
        engine::AudioClip::FromFloat("GameOverMusic", 1, 8000, std::vector<float>(8000 * 20));
    FakeSuperAttacks* super = nullptr;
    FakeAchievements* achievements = nullptr;
    FakeWeapon handWeapon;
    engine::GameObject *gameUI = nullptr, *weapons = nullptr, *pickups = nullptr,
                       *playerObject = nullptr, *popup = nullptr;

    // Creates a fake and connects its log in one step. T needs a log member, which is why audio
    // sources and the animator are added directly.
    template <class T> T* Add(engine::GameObject* go) {
        T* t = go->AddComponent<T>();
        t->log = &log;
        return t;
    }

    void Build(engine::Engine& e) {
        // Comes first so that a call logged during the build already gets the engine's time.
        log.engine = &e;
        engine::GameObject* services = e.CreateObject("Services");
        store = Add<FakeStore>(services);
        achievements = Add<FakeAchievements>(services);
        Add<FakeSkins>(services);
        Add<FakeSpawner>(services);
        Add<FakeSceneFlow>(services);
        sound = Add<FakeSound>(services);
        freeSource = services->AddComponent<engine::AudioSource>();
        sound->free = freeSource;

        gameUI = e.CreateObject("GameUI");
        // Built inactive, like the weapons, pickups, player and popup below, so a test can see the
        // controller turn them on at start.
        gameUI->SetActive(false);
        hud = Add<FakeHud>(gameUI);
        hud->kills.log = &log;
        hud->kills.name = "kills";
        hud->ammo.log = &log;
        hud->ammo.name = "ammo";
        hud->pick.log = &log;
        hud->combo.log = &log;
        buttons = Add<FakeButtons>(gameUI);
        hud->superAttacksButton = e.CreateObject("SuperAttacksButton", gameUI->transform());
        hud->bossBar = e.CreateObject("EnemyBossHealthBar", gameUI->transform());

        playerObject = e.CreateObject("Player");
        player = Add<FakePlayer>(playerObject);
        handWeapon.log = &log;
        player->weapon = &handWeapon;
        // A minimal state machine: the trigger leads from Idle to Transformation, so a test can
        // tell from the state that it was set.
        auto controller = std::make_shared<engine::AnimatorController>();
        controller->AddParameter("transformation", engine::ParameterKind::Trigger);
        controller->AddState({.name = "Idle"});
        controller->AddState({.name = "Transformation"});
        controller->AddTransition("Idle", "Transformation").When("transformation");
        skeletonAnimator = e.CreateObject("PlayerSkeleton", playerObject->transform())
                               ->AddComponent<engine::Animator>();
        skeletonAnimator->controller = controller;
        playerObject->SetActive(false);

        weapons = e.CreateObject("WeaponController");
        // Add sets the component's own log; the shotgun inside it has a separate one.
        Add<FakeWeapons>(weapons)->shotgun.log = &log;
        weapons->SetActive(false);
        pickups = e.CreateObject("PoolOfPickups");
        Add<FakePickups>(pickups);
        pickups->SetActive(false);
        popup = e.CreateObject("ContinuePopup");
        popup->SetActive(false);
        engine::GameObject* background = e.CreateObject("Background");
        auto* bg = Add<FakeBackground>(background);

        engine::GameObject* go = e.CreateObject("GameController");
        // GameController::Get finds the controller by this tag when its stored instance is null.
        go->SetTag(std::string(GameController::TAG));
        gc = go->AddComponent<GameController>();
        // This and the audio source sit on the controller's object and are not assigned to it
        // below, so the controller has to look them up itself.
        super = Add<FakeSuperAttacks>(go);
        ownSource = go->AddComponent<engine::AudioSource>();
        gc->GameUI = gameUI;
        gc->GoWeaponController = weapons;
        gc->GoPoolOfPicups = pickups;
        gc->UIEvents = buttons;
        gc->Player = player;
        gc->SoundController = sound;
        gc->uiController = hud;
        gc->BackgroundController = bg;
        gc->continuePopup = popup;
        gc->GameOverMusic = music;
        // Runs last, when the pointers above are set and the controller is connected, but before
        // its first frame, so the controller loads what the setup has changed.
        if (beforeStart)
            beforeStart(*this);
    }
};

// A harness with the rig registered as "GameScene" (and an empty "Loading"), loaded now; the
// controller starts on the first frame.
struct RunScene {
    // Declared before h so that h is destroyed first and fakes torn down with the engine can still
    // reach the journal.
    RunRig rig;
    gmtest::Harness h;
    explicit RunScene(std::function<void(RunRig&)> setup = {}) {
        rig.beforeStart = std::move(setup);
        // The lambda captures this, so a RunScene must stay where it was created and not be copied
        // or moved.
        h->RegisterScene("GameScene", [this](engine::Engine& e) { rig.Build(e); });
        h->RegisterScene("Loading", [](engine::Engine&) {});
        h->LoadSceneNow("GameScene");
    }
    // The ad instance is global; clearing it here keeps it from pointing to the RecordingAds of a
    // finished test.
    ~RunScene() { IAdsImplementation::SetInstance(nullptr); }
    GameController* gc() { return rig.gc; }
    Journal& log() { return rig.log; }
    // The same scaled clock that stamps the journal, so the two can be subtracted. It stands still
    // while the run is paused.
    double now() { return h->time().time; }
};

} // namespace runtest
