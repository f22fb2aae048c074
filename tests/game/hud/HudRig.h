/*
 * Input helpers feed the engine's pointer and key state, a frame lets the HUD react, and the
 * handlers it reaches write one line per call into a shared Journal. HudRig's constructor installs
 * the modules, registers its scenes and loads HudTest, whose Build creates the objects in
 * dependency order before the first frame starts them. The player double also plays out death: it
 * freezes time, offers a continue once, then either revives or hands over to the run controller.
 * Tests read results from the journal, from public fields or from the HUD's texts.
 */
#pragma once
// A game scene around the real HUD: the run controller, the progress store and the session
// (the real ones, in the test's data folder), a recording player and air strike, and the HUD
// as the builder lays it out. Helpers press the HUD's buttons with fingers and keys, frame by
// frame.
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "game/hud/RunHud.h"
#include "game/hud/UIController.h"
#include "game/popups/ISharePanel.h"
#include "game/popups/SimplePopup.h"
#include "game/run/GameController.h"
#include "game/save/SaveData.h"
#include "game/save/SessionData.h"
#include "game/services/IAdsImplementation.h"
#include "game/sound/SoundController.h"
#include "platform/sdl/SdlText.h"
#include "scenes/Scenes.h"
#include "tests/support/Harness.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hudtest {

using namespace game;

struct Journal {
    std::vector<std::string> lines;
    void Add(std::string s) { lines.push_back(std::move(s)); }
    // Hands over the lines and leaves the journal empty in one step, so the next Take sees later
    // lines only.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

inline std::string B(bool b) {
    return b ? "1" : "0";
}

// The player as the run sees it, recording the button handlers, with health events and the
// continue flow of the real character: the first death offers the continue, accepting asks
// the advertising service for a rewarded video (no service: declined), declining ends the run.
struct RecordingPlayer : engine::Component, IRunPlayer, IHealthEvents {
    // Not owned, and used without a null check, so it must be set before a button can reach the
    // handlers. Build does this right after adding the component.
    Journal* log = nullptr;
    float hp = 100, maxHp = 100;
    // The offered flag is never cleared, which limits the player to one continue per run. The
    // showingContinue flag keeps a further hit from starting a second death while the popup is
    // open.
    bool dead = false, offered = false, showingContinue = false;
    GameEvent<CounterChangeEventArgs> ammoChanged;
    GameEvent<PickupButtonChangeEventArgs> pickupChanged;
    GameEvent<HealthEventArgs> damageTaken, healed;

    void MoveLeft(Sender, const ButtonEventArgs& e) override {
        log->Add("MoveLeft " + B(e.pressed));
    }
    void MoveRight(Sender, const ButtonEventArgs& e) override {
        log->Add("MoveRight " + B(e.pressed));
    }
    void Fire(Sender, const ButtonEventArgs& e) override { log->Add("Fire " + B(e.pressed)); }
    void PickItem(Sender, const ButtonEventArgs& e) override {
        log->Add("PickItem " + B(e.pressed));
    }
    GameEvent<CounterChangeEventArgs>& OnAmmoChanged() override { return ammoChanged; }
    GameEvent<PickupButtonChangeEventArgs>& OnPickupButtonStateChange() override {
        return pickupChanged;
    }
    void SetSpeed() override {}
    bool isNearDeath() const override { return false; }
    bool isUndamaged() const override { return false; }
    float health() const override { return hp; }
    float MaxHealth() const override { return maxHp; }
    bool IsDead() const override { return dead; }
    // Writes the value alone: no event is raised and Die isn't called, even at 0.
    void SetHealth(float h) override { hp = h; }
    engine::Component* skeleton() override { return nullptr; }
    void SetForceDeath(bool) override {}
    IWeapon* GetWeapon() override { return nullptr; }
    void SetAllToSexyState() override {}
    void SetWeapon(IWeapon*) override {}
    // Health stops at the maximum, but the event carries the amount asked for. From 90 of 100,
    // Heal(25) gives 100 and reports 25 and 100.
    void Heal(float q) override {
        hp = std::min(maxHp, hp + q);
        healed.Raise(this, HealthEventArgs(q, hp));
    }
    // Listeners hear of the damage before death is handled. Health isn't clamped at 0, so a
    // further hit reaches Die again, where the guard decides.
    void TakeDamage(engine::Vector2, float damage, WeaponTypes) override {
        hp -= damage;
        damageTaken.Raise(this, HealthEventArgs(damage, hp));
        if (hp <= 0)
            Die();
    }
    engine::HandlerId AddOnDamageTaken(GameHandler<HealthEventArgs> h) override {
        return damageTaken.Add(h);
    }
    void RemoveOnDamageTaken(engine::HandlerId id) override { damageTaken.Remove(id); }
    engine::HandlerId AddOnHealed(GameHandler<HealthEventArgs> h) override { return healed.Add(h); }
    void RemoveOnHealed(engine::HandlerId id) override { healed.Remove(id); }

    void Die() {
        if (dead || showingContinue)
            return;
        // Time stops as soon as the player falls. Every way out of here passes through Revive or
        // Decline, and both set the scale back to 1.
        engine().time().timeScale = 0;
        showingContinue = true;
        GameController* gc = GameController::Get();
        // A second death skips the popup and ends the run at once.
        if (offered) {
            Decline();
            return;
        }
        offered = true;
        auto* popup = gc->continuePopup->GetComponent<IContinuePopup>();
        log->Add("continue offered");
        // Both callbacks hold a raw pointer to this player, so it must still exist when the popup
        // answers.
        popup->Show([this] { Decline(); }, [this] { Accept(); });
    }
    void Accept() {
        log->Add("continue accepted");
        IAdsImplementation* ads = IAdsImplementation::Instance();
        if (!ads) {
            Decline();
            return;
        }
        // The service decides when to answer; one that calls back at once runs Revive or Decline
        // before this call returns.
        ads->ShowRewarded(
            "rewardedVideo", [this] { Revive(); }, [this] { Decline(); });
    }
    // Leaves offered set, so the next death is final, and dead was never set on this path.
    void Revive() {
        log->Add("revived");
        engine().time().timeScale = 1;
        showingContinue = false;
        hp = maxHp;
    }
    // The clock runs again and dead is set before InitGameOver, so what it starts sees a dead
    // player and moving time.
    void Decline() {
        log->Add("declined");
        engine().time().timeScale = 1;
        showingContinue = false;
        dead = true;
        GameController::Get()->InitGameOver(false);
    }
};

struct RecordingSuperAttacks : engine::Component, ISuperAttacksController {
    Journal* log = nullptr;
    void AirStrike(Sender, const ButtonEventArgs& e) override {
        log->Add("AirStrike " + B(e.pressed));
    }
    void CheckAirstrike(int) override {}
    bool raining() const override { return false; }
};

// The share panel of the screenshot subsystem, as the HUD sees it.
struct RecordingSharePanel : SimplePopup, ISharePanel {
    int evaluated = 0;
    // Counts the request without opening the panel. A test that needs it visible calls Show
    // itself.
    void EvaluateAndShow() override { ++evaluated; }
};

// An advertising service whose rewarded video is earned (or not) at once.
struct InstantAds : IAdsImplementation {
    bool earn = true;
    int rewarded = 0;
    void ShowBanner() override {}
    void HideBanner() override {}
    void ShowInterstitialOnExit(Callback cb) override { cb(); }
    void ShowInterstitialLevelEnd(Callback cb) override { cb(); }
    void LoadRewarded(std::string_view) override {}
    // Exactly one of the two callbacks runs, inside this call, so a test needs no waiting. The
    // attempt is counted even when earn is false and the cancel path is taken.
    void ShowRewarded(std::string_view, Callback ok, Callback cancel) override {
        ++rewarded;
        (earn ? ok : cancel)();
    }
};

struct HudRig {
    gmtest::Harness h;
    Journal log;
    GameTypes type = GameTypes::Endless;
    int storyLevel = 3;
    // Adjusts the objects once they have woken, before the scene's first frame.
    std::function<void(HudRig&)> beforeStart;

    GameController* gc = nullptr;
    RecordingPlayer* player = nullptr;
    RecordingSuperAttacks* super = nullptr;
    RecordingSharePanel* share = nullptr;
    SaveData* save = nullptr;
    SessionData* session = nullptr;
    SoundController* sound = nullptr;
    hud::RunHud hud;
    engine::ui::UIModule* ui = nullptr;

    explicit HudRig(GameTypes t = GameTypes::Endless, std::function<void(HudRig&)> adjust = {})
        : type(t), beforeStart(std::move(adjust)) {
        scenes::InstallModules(h.engine(), std::make_unique<platform::SdlText>());
        ui = engine::ui::UIModule::Find(h.engine());
        h->SetScreenSize({1280, 720});
        // These two scenes are empty so that game code leaving the run has somewhere to go without
        // building more objects.
        h->RegisterScene("MainMenu", [](engine::Engine&) {});
        h->RegisterScene("GameScene", [](engine::Engine&) {});
        // The builder captures this rig, so the rig must stay at its address while the scene can
        // still be loaded.
        h->RegisterScene("HudTest", [this](engine::Engine& e) { Build(e); });
        h->LoadSceneNow("HudTest");
        if (beforeStart)
            beforeStart(*this);
        // The first frame runs the components' start, where the run controller wires the player's
        // events. Buttons work from here on.
        h.Frame();
    }

    void Build(engine::Engine& e) {
        engine::GameObject* services = e.CreateObject("Services");
        save = services->AddComponent<SaveData>();
        session = services->AddComponent<SessionData>();
        // The run's type and level are set before the run controller exists, so it can't read
        // defaults in their place.
        session->gameType = type;
        session->ActualStoryLevel = storyLevel;
        sound = services->AddComponent<SoundController>();

        engine::GameObject* playerGo = e.CreateObject("Player");
        player = playerGo->AddComponent<RecordingPlayer>();
        player->log = &log;

        engine::GameObject* go = e.CreateObject("GameController");
        go->SetTag(std::string(GameController::TAG));
        gc = go->AddComponent<GameController>();
        gc->Player = player;
        gc->SoundController = sound;
        super = go->AddComponent<RecordingSuperAttacks>();
        super->log = &log;

        hud = hud::BuildRunHud(e);
        // Wiring needs both the finished HUD and the controller, so it comes after the two have
        // been created.
        hud::WireRunHud(*gc, hud);
        // The panel hangs under the HUD's canvas, and its RectTransform is added before the popup
        // component that sits on it.
        engine::GameObject* shareGo = e.CreateObject("SharePanel", hud.canvas->transform());
        shareGo->AddComponent<engine::ui::RectTransform>();
        share = shareGo->AddComponent<RecordingSharePanel>();
        hud.controller->SharePanel = share;
    }

    engine::Engine& e() { return h.engine(); }
    engine::Input& in() { return h->input(); }
    UIController& ui_() { return *hud.controller; }

    // The middle is taken in local space and then converted, which holds for any pivot. A rect
    // with x = -80 and w = 160 gives a local x of 0; with x = 0 it gives 80.
    static engine::Vector2 Center(const engine::Component* c) {
        const auto* rt = c->GetComponent<engine::ui::RectTransform>();
        const engine::Rect& r = rt->rect();
        return rt->LocalToScreen({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    }
    // The frame after the event lets the UI handle it before the caller looks at the journal.
    // Different finger numbers allow overlapping touches.
    void Down(const engine::Component* c, int finger = engine::Input::MouseFinger) {
        in().PointerDown(finger, Center(c));
        h.Frame();
    }
    void Up(const engine::Component* c, int finger = engine::Input::MouseFinger) {
        in().PointerUp(finger, Center(c));
        h.Frame();
    }
    // Press and release fall in separate frames, so the button passes through its held state.
    void Tap(const engine::Component* c, int finger = engine::Input::MouseFinger) {
        Down(c, finger);
        Up(c, finger);
    }
    void Key(engine::Key k, bool down) {
        in().SetKey(k, down);
        h.Frame();
    }
    // Takes two frames, so the key is seen as down before it is seen as up.
    void Press(engine::Key k) {
        Key(k, true);
        Key(k, false);
    }
    // A button of the HUD by its object's name (active objects only).
    engine::ui::Button* ButtonNamed(std::string_view name) {
        engine::GameObject* go = e().Find(name);
        // Null covers both a missing object and one without a Button, so callers should check
        // before tapping.
        return go ? go->GetComponent<engine::ui::Button>() : nullptr;
    }
    static std::string TextOf(const engine::Component* c) {
        auto* t = c->GetComponent<engine::ui::Text>();
        // The placeholder makes a missing label fail a comparison with a readable message instead
        // of crashing the test.
        return t ? t->text() : std::string("<no text>");
    }
};

} // namespace hudtest
