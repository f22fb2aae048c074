#include "scenes/HudPreview.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIModule.h"
#include "engine/ui/Widgets.h"
#include "game/hud/CanvasFitToCamera.h"
#include "game/hud/FillImage.h"
#include "game/hud/HealthBar.h"
#include "game/hud/HudAnimators.h"
#include "game/hud/HudWidgets.h"
#include "game/hud/RunHud.h"
#include "game/hud/UIController.h"
#include "game/popups/CollectCoinsPopupController.h"
#include "game/popups/ContinuePopup.h"
#include "game/popups/saveSoundSettings.h"
#include "game/run/GameController.h"
#include "game/shared/IProgressStore.h"
#include "game/shared/IRunPlayer.h"
#include "game/sound/SoundController.h"
#include "scenes/Launch.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace scenes {

using namespace engine;
using namespace engine::ui;
using namespace game;
namespace hud = game::hud;

namespace {

// A popup asked for by a key that needs the scene built for another game type: the scene is
// built again and opens it.
std::string& PendingPopup() {
    // A function-level static keeps its value across scene loads, which component fields would
    // not. An empty string means nothing is waiting.
    static std::string popup;
    return popup;
}

// Goes by the prefix, so a new popup name that begins with "story" also gets a story scene.
bool IsStoryPopup(std::string_view p) {
    return p.starts_with("story");
}

// The record and the session, in memory: the preview never touches the player's save.
class PreviewStore : public Component, public IProgressStore, public ISessionData {
public:
    // Starting figures for the HUD. They can change during the preview, but Save does nothing, so
    // they are back to these values when the scene is built again.
    int64_t exp = 2150;
    int brainsV = 486, diamondsV = 12, skinV = 3, zero = 0;
    std::vector<int> stars = std::vector<int>(100, 0);
    GameTypes type = GameTypes::Endless;
    float sound = 0.8f, music = 0.6f;

    int64_t& experience() override { return exp; }
    int& brains() override { return brainsV; }
    int& diamonds() override { return diamondsV; }
    int& skin() override { return skinV; }
    // The seven counters from here on return the same int, so a value written through one of them
    // is read back through the others.
    int& nearDeathKills() override { return zero; }
    int& sprayKills() override { return zero; }
    int& deaths() override { return zero; }
    int& boxPickups() override { return zero; }
    int& bigZombieKills() override { return zero; }
    int& totalKills() override { return zero; }
    int& oneRunKillRecord() override { return zero; }
    // A level outside the table reads as 0 stars. The negative check has to come before the cast,
    // which would turn -1 into a huge index.
    int GetStarsInLevel(int level) override {
        return level >= 0 && level < static_cast<int>(stars.size())
                   ? stars[static_cast<size_t>(level)]
                   : 0;
    }
    // Writes outside the table are ignored.
    void SetStarsInLevel(int level, int n) override {
        if (level >= 0 && level < static_cast<int>(stars.size()))
            stars[static_cast<size_t>(level)] = n;
    }
    void Save() override {}
    void UnlockLevel(int) override {}
    float StoredSoundLevel() override { return sound; }
    float StoredMusicLevel() override { return music; }
    void StoreSoundLevel(float v) override { sound = v; }
    void StoreMusicLevel(float v) override { music = v; }
    // The type decides which popups can open in this scene. Level and area are fixed, whatever the
    // type.
    GameTypes GetGameType() const override { return type; }
    int GetActualStoryLevel() const override { return 4; }
    int GetActualArea() const override { return 0; }
};

// Moves a UI object along x at a speed, wrapping between two bounds (fog, walkers).
class Drifter : public Component {
public:
    // The sign of speed gives the direction, and from must be smaller than to. With bobAmount at 0
    // the object keeps its height.
    float speed = 10, from = -200, to = 200;
    float bobAmount = 0, bobRate = 6;
    void Update() override {
        const float dt = engine().time().deltaTime;
        Vector3 p = transform()->localPosition();
        p.x += speed * dt;
        // Just the bound ahead is checked, so an object that starts behind the other one can still
        // walk in. Any overshoot is dropped: at a speed of 9 with bounds of -900 and 900, passing
        // 900 puts it at exactly -900.
        if (speed > 0 && p.x > to)
            p.x = from;
        if (speed < 0 && p.x < from)
            p.x = to;
        // The phase is in radians, so a rate of 9 gives a full bob about every 0.7 seconds.
        phase_ += dt * bobRate;
        // The height is set from the stored base instead of being added to, so rounding cannot
        // make the object creep up or down.
        p.y = baseY_ + std::sin(phase_) * bobAmount;
        transform()->SetLocalPosition(p);
    }
    // Taken in Start, not on creation, because the builder positions the object after making it.
    void Start() override { baseY_ = transform()->localPosition().y; }

private:
    float phase_ = 0, baseY_ = 0;
};

// The stand-in player: the HUD's buttons move and fire it, the run hurts and heals it, and its
// first death offers the continue (declining ends the run as the real one does).
class PreviewPlayer : public Component, public IRunPlayer, public IHealthEvents {
public:
    // hp may drop below zero on a killing hit. offered says that the single continue has been used
    // up, and showingContinue that a death is being dealt with.
    float hp = 100, maxHp = 100, ammo = 24;
    bool dead = false, showingContinue = false, offered = false;
    bool leftHeld = false, rightHeld = false, firing = false;
    RectTransform* figure = nullptr;
    GameObject* flash = nullptr;
    GameEvent<CounterChangeEventArgs> ammoChanged;
    GameEvent<PickupButtonChangeEventArgs> pickupChanged;
    GameEvent<HealthEventArgs> damageTaken, healed;

    void MoveLeft(Sender, const ButtonEventArgs& e) override {
        leftHeld = e.pressed;
        if (!e.pressed)
            rightHeld = false;
    }
    void MoveRight(Sender, const ButtonEventArgs& e) override { rightHeld = e.pressed; }
    // A press shoots at once; while it is held, Update does the repeating.
    void Fire(Sender, const ButtonEventArgs& e) override {
        firing = e.pressed;
        if (e.pressed)
            Shoot();
    }
    // Announces that the case is gone, which fades the pick-up button until PreviewRun reports the
    // next one.
    void PickItem(Sender, const ButtonEventArgs& e) override {
        if (e.pressed)
            pickupChanged.Raise(this, PickupButtonChangeEventArgs(false));
    }
    GameEvent<CounterChangeEventArgs>& OnAmmoChanged() override { return ammoChanged; }
    GameEvent<PickupButtonChangeEventArgs>& OnPickupButtonStateChange() override {
        return pickupChanged;
    }
    void SetSpeed() override {}
    // The limit is a fixed 25 points, not a share of maxHp.
    bool isNearDeath() const override { return hp < 25; }
    bool isUndamaged() const override { return hp >= maxHp; }
    float health() const override { return hp; }
    float MaxHealth() const override { return maxHp; }
    bool IsDead() const override { return dead; }
    void SetHealth(float h) override { hp = h; }
    Component* skeleton() override { return nullptr; }
    // Whatever the argument, this marks the continue as used, so the next death ends the run
    // without asking.
    void SetForceDeath(bool) override { offered = true; }
    IWeapon* GetWeapon() override { return nullptr; }
    void SetAllToSexyState() override {}
    void SetWeapon(IWeapon*) override {}

    // Hits are ignored once hp is at or below zero, so nothing can strike again while the continue
    // is open. Death is handled before damageTaken is raised, so listeners see the state that
    // OnDeath leaves behind.
    void TakeDamage(Vector2, float damage, WeaponTypes) override {
        if (dead || hp <= 0)
            return;
        hp -= damage;
        if (GameController* gc = GameController::Get())
            gc->UpdateLifeBar();
        if (hp <= 0)
            OnDeath();
        damageTaken.Raise(this, HealthEventArgs(damage, hp));
    }
    // Refuses the dead but accepts a player at or below zero health, which Revive relies on. The
    // event carries the amount asked for, not the gain: 45 at 90 health brings it to 100 and still
    // reports 45.
    void Heal(float q) override {
        if (dead)
            return;
        hp = std::min(maxHp, hp + q);
        if (GameController* gc = GameController::Get())
            gc->UpdateLifeBar();
        healed.Raise(this, HealthEventArgs(q, hp));
    }
    // Callers must keep the returned id, since removal goes by it.
    HandlerId AddOnDamageTaken(GameHandler<HealthEventArgs> h) override {
        return damageTaken.Add(h);
    }
    void RemoveOnDamageTaken(HandlerId id) override { damageTaken.Remove(id); }
    HandlerId AddOnHealed(GameHandler<HealthEventArgs> h) override { return healed.Add(h); }
    void RemoveOnHealed(HandlerId id) override { healed.Remove(id); }

    // Counts down to 0, shows that 0, and goes back to 30 on the following shot. The scripted
    // kills call this too, so ammo falls without the fire button.
    void Shoot() {
        ammo -= 1;
        if (ammo < 0)
            ammo = 30;
        ammoChanged.Raise(this, CounterChangeEventArgs(ammo));
        flashTime_ = 0.08f;
    }

    void Update() override {
        const float dt = engine().time().deltaTime;
        if (figure && !dead) {
            // Holding both directions gives 0: the figure stands still and keeps facing the way it
            // last did.
            const float dir = (rightHeld ? 1.0f : 0.0f) - (leftHeld ? 1.0f : 0.0f);
            Vector3 p = figure->transform()->localPosition();
            // Moves 260 units a second within 420 either side of the middle, so crossing the whole
            // range takes about 3.2 seconds.
            p.x = Mathf::Clamp(p.x + dir * 260 * dt, -420.0f, 420.0f);
            figure->transform()->SetLocalPosition(p);
            if (dir != 0)
                figure->transform()->SetLocalScale({dir, 1, 1});
        }
        // The timer runs just while fire is held, giving a shot every 0.18 seconds.
        if (firing) {
            fireTimer_ -= dt;
            if (fireTimer_ <= 0) {
                fireTimer_ = 0.18f;
                Shoot();
            }
        }
        // Uses unscaled time, so a flash lit just before a pause or a death still goes out while
        // the game's time stands still.
        flashTime_ -= engine().time().unscaledDeltaTime;
        if (flash)
            flash->SetActive(flashTime_ > 0);
    }

    // Stops time and hides the controls, then offers the continue once. A second death, or a scene
    // without the popup, goes straight to Decline.
    void OnDeath() {
        if (dead || showingContinue)
            return;
        GameController* gc = GameController::Get();
        // Both ways out, Revive and Decline, must set this back to 1, or the game stays frozen.
        engine().time().timeScale = 0;
        showingContinue = true;
        if (gc && gc->GameUI)
            gc->GameUI->SetActive(false);
        if (offered) {
            Decline();
            return;
        }
        offered = true;
        // Either the object or its component may be missing. The run then ends at once, because
        // nobody could answer and time would stay stopped.
        auto* popup =
            gc && gc->continuePopup ? gc->continuePopup->GetComponent<IContinuePopup>() : nullptr;
        if (!popup) {
            Decline();
            return;
        }
        // One of the two callbacks finishes the death. They hold this player, so it must live as
        // long as the popup can call them.
        popup->Show([this] { Decline(); }, [this] { Revive(); });
    }
    // The preview has no advertising service: accepting revives at once.
    void Revive() {
        engine().time().timeScale = 1;
        showingContinue = false;
        // Heal adds to what is left, so a player who fell to -1 comes back with 99. offered stays
        // true, and the next death is final.
        Heal(maxHp);
        if (GameController* gc = GameController::Get())
            if (gc->GameUI)
                gc->GameUI->SetActive(true);
    }
    // Time is running again before the game-over screen is asked for. Setting dead stops movement,
    // damage and healing from here on.
    void Decline() {
        engine().time().timeScale = 1;
        showingContinue = false;
        dead = true;
        if (GameController* gc = GameController::Get())
            gc->InitGameOver(false);
    }

private:
    float fireTimer_ = 0, flashTime_ = 0;
};

// The pick-up button's stand-in: bright while a case is within reach, faded otherwise.
class PreviewPickButton : public Component, public IPickButton {
public:
    Image* face = nullptr;
    bool enabled = false;
    // Remembers the state even when there is no face to fade.
    void UpdateButton(Sender, const PickupButtonChangeEventArgs& e) override {
        enabled = e.activated;
        if (face)
            face->color.a = enabled ? 1.0f : 0.35f;
    }
    bool IsEnabled() const override { return enabled; }
};

// The run: kills in streaks (the combo grows, then lapses), experience, brains, the boss,
// damage and heals, a case coming into reach now and then; and the popup keys.
class PreviewRun : public Component {
public:
    GameController* gc = nullptr;
    PreviewPlayer* player = nullptr;
    PreviewStore* store = nullptr;
    // A copy of the HUD's pointers. Some may be null, as the checks on airStrike and bossFill
    // show, while controller, gameUI and soundSettings are used unchecked.
    hud::RunHud hud;
    std::string openAtStart;
    std::vector<Drifter*> zombies;

    void Update() override {
        // The opening state is made in the first update. Twelve kills bring up the boss at the
        // eighth and take five steps of 0.035 off it, so the bar starts at 0.825; the twelve shots
        // take ammo from 24 to 12.
        if (!started_) {
            started_ = true;
            // A run under way: a few kills and a combo before the first frame is seen.
            for (int i = 0; i < 12; ++i)
                Kill(false);
            if (!openAtStart.empty())
                Open(openAtStart);
            // Launched for a screenshot of a game-over panel: the brains popup over it is
            // collected after a moment, as a player would.
            if (openAtStart.starts_with("story") || openAtStart == "endless")
                Invoke("Collect", 1.0f,
                       [this] { hud.controller->CollectCoinsPanel->btnCollect->onClick.Raise(); });
        }
        // Comes before the game-over check so that the popup keys still work after the run has
        // ended.
        Keys();
        if (gc->onGameOver || player->dead)
            return;
        const float dt = engine().time().deltaTime;
        clock_ += dt;
        streak_ += dt;
        // Kills come for 14 seconds and then pause for 7, long enough to show the combo lapsing,
        // before the cycle starts again.
        if (streak_ < 14.0f) {
            killTimer_ -= dt;
            if (killTimer_ <= 0) {
                // The wait is 0.55, 0.8 or 1.05 seconds depending on the kills so far. It is
                // worked out before Kill raises the count.
                killTimer_ = 0.55f + 0.25f * static_cast<float>(kills_ % 3);
                Kill();
            }
        } else if (streak_ > 21.0f) {
            streak_ = 0;
        }
        hurtTimer_ -= dt;
        // Hits of 8 take 100 health down to 28 in nine steps; that is below 34, so 45 is given
        // back and the cycle goes on from 73. A held low health stops this, or the value would not
        // stay put.
        if (hurtTimer_ <= 0 && !holdLowHealth_) {
            hurtTimer_ = 2.7f;
            player->TakeDamage({}, 8, WeaponTypes::ZombieAttack);
            if (player->hp < 34)
                player->Heal(45);
        }
        caseTimer_ -= dt;
        if (caseTimer_ <= 0) {
            caseTimer_ = 4.5f;
            // Flips every 4.5 seconds, so a case is in reach for that long and then out of reach
            // for as long.
            caseInReach_ = !caseInReach_;
            player->pickupChanged.Raise(player, PickupButtonChangeEventArgs(caseInReach_));
        }
        // Set again every frame, so the button appears at a combo of 8 and goes when the combo
        // drops below it.
        if (hud.airStrike)
            hud.airStrike->gameObject()->SetActive(gc->CurrenctComboAirStrike() >= 8);
    }

private:
    // Reports one kill to the controller and plays its effects. With felled false no walker is
    // sent back, so the opening kills leave the street as it was laid out.
    void Kill(bool felled = true) {
        ++kills_;
        static constexpr EnemyTypes kinds[] = {EnemyTypes::Basic, EnemyTypes::Fast,
                                               EnemyTypes::Basic, EnemyTypes::Big};
        // The count has already gone up, so the kinds run Fast, Basic, Big, Basic. Index 3 is the
        // Big one, which is why the next line gives 60 experience for it; the two must change
        // together.
        gc->OnZombieDeath(kinds[kills_ % 4], WeaponTypes::Pistol);
        gc->AddExperience(kills_ % 4 == 3 ? 60 : 25);
        if (kills_ % 3 == 0) {
            gc->OnBrainPickup();
        }
        player->Shoot();
        // The zombie nearest the player goes back to its edge of the street.
        Drifter* front = nullptr;
        // Nearness is measured from x 0 of the stage, where the player starts, not from where the
        // player has moved to.
        for (Drifter* z : zombies)
            if (!front || std::fabs(z->transform()->localPosition().x) <
                              std::fabs(front->transform()->localPosition().x))
                front = z;
        if (front && felled) {
            Vector3 p = front->transform()->localPosition();
            // The starting edge depends on direction: from for those walking right, to for those
            // walking left.
            p.x = front->speed > 0 ? front->from : front->to;
            front->transform()->SetLocalPosition(p);
        }
        // The boss shows up after a few kills and loses health with each one.
        if (kills_ == 8) {
            hud.controller->EnemyBossHealthBar->SetActive(true);
            bossHealth_ = 1;
        }
        // The eighth kill already counts against the boss. At 0.035 a kill the bar is empty after
        // 29, that is at kill 36; the count then returns to 0, and the boss comes back eight kills
        // later.
        if (hud.controller->EnemyBossHealthBar->activeSelf()) {
            bossHealth_ -= 0.035f;
            if (bossHealth_ <= 0) {
                hud.controller->EnemyBossHealthBar->SetActive(false);
                kills_ = 0;
            }
            if (hud.bossFill)
                if (auto* f = hud.bossFill->GetComponent<hud::FillImage>())
                    f->SetFillAmount(bossHealth_);
        }
    }

    void Keys() {
        const Input& in = engine().input();
        // The names must match those that Open knows; any other name ends in its warning.
        static constexpr std::array<std::pair<Key, const char*>, 10> keys = {{
            {Key::Num1, "continue"},
            {Key::Num2, "pause"},
            {Key::Num3, "story1"},
            {Key::Num4, "story2"},
            {Key::Num5, "story3"},
            {Key::Num6, "storylose"},
            {Key::Num7, "endless"},
            {Key::Num8, "sound"},
            {Key::Num9, "coins"},
            {Key::Num0, "lowhealth"},
        }};
        for (auto& [key, name] : keys)
            if (in.GetKeyDown(key))
                Open(name);
    }

    // Shows a game-over panel with made-up figures. Setting onGameOver also ends the scripted
    // kills and hits, because Update returns early on it.
    void GameOver(GameTypes type, bool win, int kills, int coins, float health) {
        // Where the end of the run leaves the HUD: controls hidden, the boss bar gone.
        gc->UnwireGameInput();
        hud.gameUI->SetActive(false);
        hud.controller->EnemyBossHealthBar->SetActive(false);
        gc->onGameOver = true;
        hud.controller->ShowGameOverPanel(type, win, kills, coins, health, player->maxHp);
    }

    void Open(std::string_view name) {
        // Story popups need a story scene and "endless" needs an endless one; the others open in
        // either. On a mismatch the name is stored and the scene built again with the type that
        // suits it, so the second attempt passes this check and cannot loop.
        const bool storyScene = store->type == GameTypes::Story;
        if ((IsStoryPopup(name) && !storyScene) || (name == "endless" && storyScene)) {
            PendingPopup() = std::string(name);
            engine().LoadScene("HudPreview");
            return;
        }
        if (name == "continue") {
            // One more than the health left always kills, which leads to the continue through
            // OnDeath. If the continue was already used, this ends the run.
            player->TakeDamage({}, player->hp + 1, WeaponTypes::ZombieAttack);
        } else if (name == "pause") {
            gc->TooglePause();
        } else if (name == "sound") {
            // The check keeps a game that is already paused from being paused a second time.
            if (!gc->IsPaused())
                gc->Pause();
            hud.soundSettings->Show();
        } else if (name == "story3") {
            // These figures go straight to the panel and have nothing to do with the run on
            // screen. story2 differs from story3 by a single coin, 35 against 36, so keep that gap
            // when changing them.
            GameOver(GameTypes::Story, true, 40, 36, 90);
        } else if (name == "story2") {
            GameOver(GameTypes::Story, true, 40, 35, 90);
        } else if (name == "story1") {
            GameOver(GameTypes::Story, true, 40, 12, 48);
        } else if (name == "storylose") {
            GameOver(GameTypes::Story, false, 23, 9, 0);
        } else if (name == "endless") {
            GameOver(GameTypes::Endless, false, 137, 41, 0);
        } else if (name == "lowhealth") {
            // Held at a sliver of health: the warning throbs until the key comes again.
            holdLowHealth_ = !holdLowHealth_;
            if (holdLowHealth_)
                player->TakeDamage({}, player->hp - 15, WeaponTypes::ZombieAttack);
            else
                player->Heal(player->maxHp);
        } else if (name == "coins") {
            // The amount is set before the panel is shown.
            hud.controller->CollectCoinsPanel->SetCoins(41);
            hud.controller->CollectCoinsPanel->Show();
        } else {
            // A string_view need not end in a null character, so its length is passed along, as
            // the int that the format expects.
            Log::Warning("HudPreview: no popup \"%.*s\" (continue, pause, sound, story1, story2, "
                         "story3, storylose, endless, coins, lowhealth)",
                         static_cast<int>(name.size()), name.data());
        }
    }

    bool started_ = false, caseInReach_ = false, holdLowHealth_ = false;
    int kills_ = 0;
    // The starting values stagger the show: the first scripted kill comes after 0.3 seconds, the
    // first hit after 1.5 and the first case after 2.
    float clock_ = 0, streak_ = 0, killTimer_ = 0.3f, hurtTimer_ = 1.5f, caseTimer_ = 2.0f;
    float bossHealth_ = 1;
};

// ------------------------------------------------------------------ the night street

// Places a backdrop part: its centre at fraction fx of the width, its bottom `bottom` canvas
// units above the screen's bottom edge.
RectTransform* Part(Engine& e, Transform* parent, std::string name, float fx, float bottom,
                    Vector2 size) {
    // y runs downward here, so anchor y 1 is the bottom edge and a negative offset lifts the part.
    // On a canvas 1000 wide, fx 0.3 centres it at 300; being a fraction, it spreads the scenery
    // over any width.
    RectTransform* rt = CreateRect(e, parent, std::move(name), Anchor::Bottom, {}, size);
    rt->anchorMin = rt->anchorMax = {fx, 1};
    rt->pivot = {0.5f, 1};
    rt->SetAnchoredPosition({0, -bottom});
    return rt;
}

Image* Fill(Engine& e, Transform* parent, std::string name, Anchor a, Vector2 pos, Vector2 size,
            Color c, ImageShape shape = ImageShape::Rounded, float radius = 8) {
    Image* img = CreateImage(e, parent, std::move(name), a, pos, size, c, shape);
    img->cornerRadius = radius;
    // Scenery must not catch presses meant for the HUD.
    img->raycastTarget = false;
    return img;
}

// Built from back to front: sky, dusk, stars, then the moon.
void BuildSky(Engine& e, Transform* root) {
    Image* sky = Fill(e, root, "Sky", Anchor::Stretch, {}, {0, 0}, Color::FromRGB(0x7a4f9e),
                      ImageShape::Rectangle);
    sky->gradientBottom = {1.25f, 0.95f, 1.0f, 1};
    Image* dusk = Fill(e, root, "Dusk", Anchor::StretchTop, {}, {0, 520}, Color::FromRGB(0x120c33),
                       ImageShape::Rectangle);
    // The dark band fades to nothing at its lower edge, so it blends into the sky without a line.
    dusk->gradientBottom = {1, 1, 1, 0};
    // Stars on a fixed pattern.
    uint32_t seed = 7;
    auto next = [&seed] {
        // The unsigned product wraps around by design. The upper 24 bits divided by 2^24 give a
        // value from 0 up to but not including 1, and 24 bits fit a float exactly. With the fixed
        // seed, every build draws the same sky.
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 46; ++i) {
        // A star uses four numbers: x, y, size and, further down, opacity. Taking one more or one
        // fewer would move all the stars that follow.
        const float x = next(), y = next() * 330 + 12, s = 4 + next() * 7;
        RectTransform* rt = CreateRect(e, root, "Star", Anchor::TopLeft, {}, {s, s});
        // x is a fraction of the width and y a distance from the top, so the stars spread on wide
        // screens but keep their height.
        rt->anchorMin = rt->anchorMax = {x, 0};
        rt->SetAnchoredPosition({0, y});
        auto* img = rt->gameObject()->AddComponent<Image>();
        img->shape = i % 4 == 0 ? ImageShape::Star : ImageShape::Ellipse;
        img->starPoints = 4;
        img->color = Color(1, 0.96f, 0.85f, 0.55f + next() * 0.45f);
        img->raycastTarget = false;
    }
    // The moon, "luna", with its glow and craters.
    RectTransform* moon = CreateRect(e, root, "luna", Anchor::TopLeft, {}, {190, 190});
    moon->anchorMin = moon->anchorMax = {0.67f, 0};
    moon->SetAnchoredPosition({0, 150});
    Fill(e, moon->transform(), "Glow", Anchor::Center, {}, {420, 420},
         Color(1, 0.95f, 0.75f, 0.10f), ImageShape::Ellipse);
    Fill(e, moon->transform(), "Halo", Anchor::Center, {}, {270, 270},
         Color(1, 0.95f, 0.75f, 0.16f), ImageShape::Ellipse);
    Image* disc = Fill(e, moon->transform(), "Disc", Anchor::Center, {}, {190, 190},
                       Color::FromRGB(0xfff3c4), ImageShape::Ellipse);
    disc->gradientBottom = {0.93f, 0.86f, 0.74f, 1};
    // Each row holds x, y and diameter from the disc's centre. The furthest edge is about 72 out,
    // well within the disc's radius of 95.
    const std::array<std::array<float, 3>, 4> craters = {
        {{-38, -30, 44}, {34, 18, 30}, {-10, 48, 26}, {48, -40, 18}}};
    for (auto& c : craters)
        Fill(e, disc->transform(), "Crater", Anchor::Center, {c[0], c[1]}, {c[2], c[2]},
             Color(0.85f, 0.76f, 0.6f, 0.55f), ImageShape::Ellipse);
}

// Draws the town from back to front. Rows of the house tables hold the position as a fraction of
// the width, then width and height.
void BuildSkyline(Engine& e, Transform* root) {
    // Far town: flat violet blocks with a few lit windows.
    const std::array<std::array<float, 3>, 12> far = {{{0.03f, 120, 250},
                                                       {0.11f, 90, 330},
                                                       {0.19f, 140, 210},
                                                       {0.28f, 100, 380},
                                                       {0.36f, 130, 260},
                                                       {0.47f, 110, 300},
                                                       {0.56f, 150, 220},
                                                       {0.64f, 95, 350},
                                                       {0.73f, 140, 240},
                                                       {0.82f, 110, 310},
                                                       {0.9f, 130, 230},
                                                       {0.98f, 100, 290}}};
    int n = 0;
    for (auto& b : far) {
        // The feet stand at 176, slightly under the street's top at 180. The street is created
        // later and covers them, so no gap shows.
        RectTransform* rt = Part(e, root, "FarHouse", b[0], 176, {b[1], b[2]});
        Image* img = Fill(e, rt->transform(), "Block", Anchor::Stretch, {}, {0, 0},
                          Color::FromRGB(0x3b2a66), ImageShape::Rounded, 6);
        img->gradientBottom = {0.7f, 0.7f, 0.8f, 1};
        for (int w = 0; w < 4; ++w) {
            // Leaves some windows dark in a pattern that shifts from house to house: the first
            // lacks windows 0 and 3, the second window 2, the third window 1.
            if ((n + w) % 3 == 0)
                continue;
            // Two columns and two rows: on a house 120 wide the windows stand at -30 and 30 from
            // the middle, 30 and 90 below the top.
            const float wx = -b[1] * 0.25f + static_cast<float>(w % 2) * b[1] * 0.5f;
            const float wy = 30 + static_cast<float>(w / 2) * 60;
            Fill(e, rt->transform(), "Window", Anchor::Top, {wx, wy}, {18, 26},
                 Color::FromRGB(0xffd66b, 0.75f), ImageShape::Rounded, 3);
        }
        ++n;
    }
    // Near street: houses with roofs, a graveyard fence and tombstones.
    const std::array<std::array<float, 3>, 5> houses = {{{0.08f, 210, 200},
                                                         {0.3f, 170, 160},
                                                         {0.55f, 230, 190},
                                                         {0.78f, 190, 170},
                                                         {0.95f, 200, 210}}};
    for (auto& h : houses) {
        RectTransform* rt = Part(e, root, "House", h[0], 176, {h[1], h[2]});
        Image* wall = Fill(e, rt->transform(), "Wall", Anchor::Stretch, {}, {0, 0},
                           Color::FromRGB(0x24183f), ImageShape::Rectangle);
        wall->gradientBottom = {0.8f, 0.8f, 0.9f, 1};
        // The roof is half as high as the wall and raised by 0.42 of it, so it overlaps by 0.08:
        // for a wall of 200 it rises 84 above and covers 16.
        Image* roof =
            Fill(e, rt->transform(), "Roof", Anchor::Top, {0, -h[2] * 0.42f},
                 {h[1] * 1.2f, h[2] * 0.5f}, Color::FromRGB(0x1a1030), ImageShape::Polygon);
        roof->polygon = {{0.5f, 0}, {1, 1}, {0, 1}};
        Fill(e, rt->transform(), "Window", Anchor::Center, {-h[1] * 0.2f, -10}, {34, 40},
             Color::FromRGB(0xffc94a), ImageShape::Rounded, 4);
        Fill(e, rt->transform(), "Door", Anchor::Bottom, {h[1] * 0.2f, 0}, {40, 70},
             Color::FromRGB(0x120a22), ImageShape::Rounded, 6);
    }
    for (int i = 0; i < 9; ++i) {
        // Runs from 0.04 to 1, so the last stone is centred on the right edge and half of it is
        // cut off.
        const float fx = 0.04f + 0.12f * static_cast<float>(i);
        RectTransform* rt = Part(e, root, "Tomb", fx, 172, {46, 64});
        Image* t = Fill(e, rt->transform(), "Stone", Anchor::Stretch, {}, {0, 0},
                        Color::FromRGB(0x8c86a8), ImageShape::Rounded, 20);
        t->gradientBottom = {0.6f, 0.6f, 0.7f, 1};
        t->outlineWidth = 3;
        t->outlineColor = Color::FromRGB(0x1c1233);
        // The tilt cycles through -7, 0 and 7, so that the stones don't stand in a stiff row.
        rt->transform()->SetLocalRotation(static_cast<float>((i % 3) - 1) * 7.0f);
        Fill(e, rt->transform(), "Cross", Anchor::Top, {0, 14}, {6, 24}, Color::FromRGB(0x4a4466),
             ImageShape::Rectangle);
        Fill(e, rt->transform(), "CrossBar", Anchor::Top, {0, 20}, {18, 6},
             Color::FromRGB(0x4a4466), ImageShape::Rectangle);
    }
    // Street lamps.
    for (float fx : {0.2f, 0.5f, 0.8f}) {
        RectTransform* rt = Part(e, root, "Lamp", fx, 174, {120, 260});
        // The two glows share a centre 49 below the lamp's top (-66 + 115 and -18 + 67), near the
        // bulb's centre at 45.
        Fill(e, rt->transform(), "Light", Anchor::Top, {30, -66}, {230, 230},
             Color(1, 0.78f, 0.3f, 0.07f), ImageShape::Ellipse);
        Fill(e, rt->transform(), "LightCore", Anchor::Top, {30, -18}, {134, 134},
             Color(1, 0.82f, 0.35f, 0.12f), ImageShape::Ellipse);
        Fill(e, rt->transform(), "Pole", Anchor::Bottom, {0, 0}, {12, 230},
             Color::FromRGB(0x15102a), ImageShape::Rectangle);
        Fill(e, rt->transform(), "Arm", Anchor::Top, {14, 30}, {40, 8}, Color::FromRGB(0x15102a),
             ImageShape::Rectangle);
        Image* bulb = Fill(e, rt->transform(), "Bulb", Anchor::Top, {30, 34}, {30, 22},
                           Color::FromRGB(0xffe28a), ImageShape::Ellipse);
        bulb->outlineWidth = 3;
        bulb->outlineColor = Color::FromRGB(0x15102a);
    }
    // Fog between the town and the street.
    for (int i = 0; i < 4; ++i) {
        RectTransform* rt =
            Part(e, root, "Fog", 0.15f + 0.25f * static_cast<float>(i), 122, {700, 110});
        Fill(e, rt->transform(), "Puff", Anchor::Stretch, {}, {0, 0}, Color(0.9f, 0.86f, 1, 0.2f),
             ImageShape::Ellipse);
        auto* d = rt->gameObject()->AddComponent<Drifter>();
        // The banks drift at 9, 13, 17 and 21 units a second, so they don't move as one block.
        d->speed = 9.0f + 4.0f * static_cast<float>(i);
        d->from = -900;
        d->to = 900;
    }
    // The street: pavement edge, asphalt and lane marks.
    Image* road = Fill(e, root, "Street", Anchor::StretchBottom, {}, {0, 180},
                       Color::FromRGB(0x2e2647), ImageShape::Rectangle);
    road->gradientBottom = {0.55f, 0.55f, 0.65f, 1};
    Fill(e, root, "Kerb", Anchor::StretchBottom, {0, -172}, {0, 12}, Color::FromRGB(0x5d5284),
         ImageShape::Rectangle);
    for (int i = 0; i < 14; ++i) {
        RectTransform* rt =
            Part(e, root, "Lane", 0.035f + 0.075f * static_cast<float>(i), 76, {64, 9});
        Fill(e, rt->transform(), "Mark", Anchor::Stretch, {}, {0, 0},
             Color(0.95f, 0.85f, 0.45f, 0.55f), ImageShape::Rounded, 4);
    }
}

// A cartoon figure from rounded parts; facing right. Returns its root (pivot at the feet).
RectTransform* Figure(Engine& e, Transform* parent, std::string name, bool zombie) {
    // The feet stand 176 above the parent's bottom edge, level with the houses. Parts are placed
    // from that edge, with negative y going up.
    RectTransform* root =
        CreateRect(e, parent, std::move(name), Anchor::Bottom, {0, -176}, {110, 190});
    Transform* t = root->transform();
    const Color ink = Color::FromRGB(0x1c1233);
    const Color skin = zombie ? Color::FromRGB(0x86d45e) : Color::FromRGB(0xffcf9e);
    const Color shirt = zombie ? Color::FromRGB(0x7a5aa8) : Color::FromRGB(0xff8c1a);
    const Color pants = zombie ? Color::FromRGB(0x4a3a2a) : Color::FromRGB(0x3552a8);
    auto part = [&](const char* n, Anchor a, Vector2 pos, Vector2 size, Color c, ImageShape s,
                    float r) {
        Image* img = Fill(e, t, n, a, pos, size, c, s, r);
        img->outlineWidth = 4;
        img->outlineColor = ink;
        img->gradientBottom = {0.82f, 0.82f, 0.86f, 1};
        return img;
    };
    // Parts are made from back to front: legs, body, arms, then the head and its features.
    part("LegBack", Anchor::Bottom, {-14, 0}, {24, 64}, pants, ImageShape::Rounded, 10);
    part("LegFront", Anchor::Bottom, {14, 0}, {24, 64}, pants, ImageShape::Rounded, 10);
    part("Body", Anchor::Bottom, {0, -54}, {70, 80}, shirt, ImageShape::Rounded, 22);
    if (zombie) {
        part("ArmBack", Anchor::Bottom, {34, -108}, {70, 20}, skin, ImageShape::Rounded, 10);
        part("ArmFront", Anchor::Bottom, {40, -90}, {74, 20}, skin, ImageShape::Rounded, 10);
    } else {
        part("Gun", Anchor::Bottom, {56, -104}, {52, 20}, Color::FromRGB(0x5b5f73),
             ImageShape::Rounded, 5);
        part("Arm", Anchor::Bottom, {30, -96}, {46, 20}, skin, ImageShape::Rounded, 10);
    }
    part("Head", Anchor::Bottom, {4, -118}, {74, 70}, skin, ImageShape::Ellipse, 0);
    if (zombie) {
        Fill(e, t, "Eye", Anchor::Bottom, {22, -150}, {16, 16}, Color::FromRGB(0xff4a3a),
             ImageShape::Ellipse);
        Fill(e, t, "Mouth", Anchor::Bottom, {20, -130}, {26, 8}, ink, ImageShape::Rounded, 4);
        Fill(e, t, "Stitch", Anchor::Bottom, {-8, -166}, {26, 5}, ink, ImageShape::Rectangle);
    } else {
        Image* hair = Fill(e, t, "Hair", Anchor::Bottom, {-2, -158}, {78, 34},
                           Color::FromRGB(0x6b3b1e), ImageShape::Ellipse);
        hair->outlineWidth = 4;
        hair->outlineColor = ink;
        Fill(e, t, "EyeWhite", Anchor::Bottom, {22, -146}, {18, 20}, Color::white(),
             ImageShape::Ellipse);
        Fill(e, t, "Pupil", Anchor::Bottom, {25, -149}, {8, 10}, ink, ImageShape::Ellipse);
        Fill(e, t, "Smile", Anchor::Bottom, {20, -128}, {20, 6}, ink, ImageShape::Rounded, 3);
    }
    return root;
}

// Puts the player and four walkers on the street, and hands them to the two components that move
// them. Both must exist before this is called.
void BuildStreetLife(Engine& e, Transform* root, PreviewPlayer* player, PreviewRun* run) {
    RectTransform* stage = CreateRect(e, root, "Stage", Anchor::StretchBottom, {}, {0, 420});
    stage->pivot = {0.5f, 1};
    player->figure = Figure(e, stage->transform(), "Player", false);
    // A child of the figure, so it follows and turns with it; PreviewPlayer::Update switches it on
    // for 0.08 seconds after a shot.
    Image* flash = Fill(e, player->figure->transform(), "MuzzleFlash", Anchor::Bottom, {100, -96},
                        {46, 46}, Color::FromRGB(0xffe14a), ImageShape::Star, 0);
    flash->starPoints = 6;
    flash->starInnerRatio = 0.5f;
    player->flash = flash->gameObject();
    // The player's own small life bar.
    RectTransform* barRoot = CreateRect(e, player->figure->transform(), "HealthBar", Anchor::Bottom,
                                        {0, -206}, {96, 16});
    Image* track = Fill(e, barRoot->transform(), "Track", Anchor::Stretch, {}, {0, 0},
                        Color::FromRGB(0x1c1233), ImageShape::Rounded, 8);
    track->shadowOffset = {0, 3};
    Image* fill = Fill(e, barRoot->transform(), "Fill", Anchor::Left, {3, 0}, {90, 10},
                       Color::FromRGB(0x00ff00), ImageShape::Rounded, 5);
    // With the pivot on the left edge, the bar shrinks toward the left. Its width of 90 leaves 3
    // units of the 96-wide track at either end.
    fill->GetComponent<RectTransform>()->pivot = {0, 0.5f};
    auto* bar = barRoot->gameObject()->AddComponent<HealthBar>();
    bar->Player = player;
    bar->Fill = fill;

    // Each row holds the starting x and the signed speed: those on the left walk right and those
    // on the right walk left, toward the player.
    const std::array<std::array<float, 2>, 4> walkers = {
        {{-560, 58}, {-330, 44}, {300, -50}, {540, -66}}};
    for (auto& w : walkers) {
        RectTransform* z = Figure(e, stage->transform(), "Zombie", true);
        z->SetAnchoredPosition({w[0], -176});
        const bool fromLeft = w[0] < 0;
        // Figures are drawn facing right, so the ones coming from the right are mirrored.
        z->transform()->SetLocalScale({fromLeft ? 1.0f : -1.0f, 1, 1});
        auto* d = z->gameObject()->AddComponent<Drifter>();
        d->speed = fromLeft ? w[1] : w[1];
        // The lanes end 130 from the middle, which keeps the walkers off the player's starting
        // place. One that gets there jumps back to the outer edge at 720.
        d->from = fromLeft ? -720 : 130;
        d->to = fromLeft ? -130 : 720;
        d->bobAmount = 3;
        d->bobRate = 9;
        // Kill picks from this list when it sends a walker back.
        run->zombies.push_back(d);
    }
}

} // namespace

void BuildHudPreview(Engine& e) {
    // A popup asked for by key goes before the command line's. The text is copied, so clearing the
    // pending one below does not affect it; without that clearing, a later load would open the
    // same popup again.
    std::string popup = PendingPopup().empty() ? Launch().popup : PendingPopup();
    PendingPopup().clear();

    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = Color::FromRGB(0x120c33);
    // The street is drawn across a wide phone's whole screen, and the HUD follows.
    camera->extendBeyondCanvas = true;

    GameObject* services = e.CreateObject("Services");
    auto* store = services->AddComponent<PreviewStore>();
    // Decided before the HUD is built, and by the same prefix test as in Open, so the scene's type
    // fits the popup it is about to show.
    store->type = IsStoryPopup(popup) ? GameTypes::Story : GameTypes::Endless;
    auto* sound = services->AddComponent<SoundController>();

    Canvas* backdrop = CreateCanvas(e, "Backdrop", 0);
    backdrop->gameObject()->AddComponent<hud::CanvasFitToCamera>();
    BuildSky(e, backdrop->transform());
    BuildSkyline(e, backdrop->transform());

    GameObject* playerGo = e.CreateObject("Player");
    auto* player = playerGo->AddComponent<PreviewPlayer>();

    GameObject* gcGo = e.CreateObject("GameController");
    gcGo->SetTag(std::string(GameController::TAG));
    auto* gc = gcGo->AddComponent<GameController>();
    // The controller gets its player, sound and store before WireRunHud receives it. One store
    // object plays both the save record and the session.
    gc->Player = player;
    gc->SoundController = sound;
    gc->saveData = store;
    gc->sessionData = store;

    hud::RunHud hud = hud::BuildRunHud(e);
    hud::WireRunHud(*gc, hud);
    auto* pick = hud.pickupButton->AddComponent<PreviewPickButton>();
    pick->face = hud.pickup->GetComponent<Image>();
    // No case is in reach at the start, so the button begins at the same faded level that
    // UpdateButton uses.
    pick->face->color.a = 0.35f;
    hud.controller->PickupButton = pick;

    auto* run = gcGo->AddComponent<PreviewRun>();
    run->gc = gc;
    run->player = player;
    run->store = store;
    run->hud = hud;
    // Opened in the first update, not here, once the whole scene is in place.
    run->openAtStart = popup;
    BuildStreetLife(e, backdrop->transform(), player, run);
}

} // namespace scenes
