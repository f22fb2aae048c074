/*
 * Builds a looping shooting demo out of a gunner, two targets and a battlefield, with a timer in
 * place of a player. Each frame the director advances its clock, picks the side and weapon from
 * it, and fires when its countdown runs out, sending trails, particles and blood through the
 * battlefield it was handed. The gunner then turns its skeleton and moves the shared muzzle points
 * in LateUpdate, so a shot's flash uses the place they were left in the frame before. The builder
 * has to link gunner, muzzles, field and targets before the first update, since the director uses
 * most of them unchecked.
 */
#include "scenes/BackdropPreview.h"

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/battlefield/BackgroundManager.h"
#include "game/battlefield/Battlefield.h"
#include "game/battlefield/BloodRenderer.h"
#include "game/battlefield/EffectArt.h"
#include "game/battlefield/IShooter.h"
#include "game/battlefield/ParticleController.h"
#include "game/battlefield/TrailManager.h"
#include "game/battlefield/UsableAnimation.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace scenes {

using namespace engine;
using game::BackgroundTypes;
using game::WeaponTypes;

namespace {

// Accepts a type name or its number as plain decimal text, so "3" matches but "03" does not. An
// unset or empty variable gives Normal silently, while an unmatched one is logged first.
BackgroundTypes ChosenBackdrop() {
    const char* v = std::getenv("GRAVEMIRE_BACKDROP");
    if (!v || !*v)
        return BackgroundTypes::Normal;
    for (int i = 0; i < game::CharacterCount; ++i) {
        const auto t = static_cast<BackgroundTypes>(i);
        if (game::BackgroundTypeName(t) == v || std::to_string(i) == v)
            return t;
    }
    Log::Warning("BackdropPreview: unknown GRAVEMIRE_BACKDROP \"%s\"; showing Normal", v);
    return BackgroundTypes::Normal;
}

// The preview's gunner: a skeleton that turns around now and then, holding the muzzle points.
class PreviewShooter : public Component, public game::IShooter {
public:
    bool lookingLeft = false;
    WeaponTypes weapon = WeaponTypes::Uzi;
    GameObject* muzzles = nullptr;

    bool LooksLeft() const override { return lookingLeft; }
    WeaponTypes CurrentWeaponType() const override { return weapon; }
    float CurrentWeaponRange() const override { return 9.0f; }
    Vector3 ShooterPosition() const override { return transform()->position(); }

    void Start() override { anim_ = GetComponent<SkeletonAnimation>(); }
    // Runs after the director's Update, so the facing chosen this frame is the one applied to both
    // the skeleton and the muzzle points.
    void LateUpdate() override {
        if (anim_ && anim_->valid())
            anim_->skeleton().flipX = lookingLeft;
        if (!muzzles)
            return;
        // Every weapon's point at the gun hand, a little ahead of it.
        Vector2 hand = anim_ ? anim_->GetBoneWorldPosition("huesoArmaDerecha")
                             : Vector2(transform()->position()) + Vector2{0.5f, 1.1f};
        // The offset follows the facing: a hand at x = 0.4 facing right puts the points at 0.75,
        // and one at -0.4 facing left puts them at -0.75.
        hand.x += lookingLeft ? -0.35f : 0.35f;
        for (int i = 0; i < muzzles->transform()->childCount(); ++i)
            muzzles->transform()->GetChild(i)->SetPosition({hand.x, hand.y, 0});
    }

private:
    SkeletonAnimation* anim_ = nullptr;
};

// Fires a loop of shots: uzi trails, shotgun blasts, pistol shots, turning between volleys;
// every shot draws blood on the target it faces. Keys switch the background.
class PreviewDirector : public Component {
public:
    PreviewShooter* gunner = nullptr;
    game::Battlefield field;
    SkeletonAnimation* targets[2] = {nullptr, nullptr}; // left, right
    // The muzzle flash, played at the gun on every shot.
    game::UsableAnimation* flash = nullptr;
    game::AnimationSet flashSet;

    // The weapon cycle lasts 7 seconds and the facing cycle 14, so one full round of weapons plays
    // to the right and the next to the left. At clock 9, phase is 2 and left is true: uzi fire at
    // the left target.
    void Update() override {
        Keys();
        const float dt = engine().time().deltaTime;
        clock_ += dt;
        next_ -= dt;
        const float phase = std::fmod(clock_, 7.0f);
        const bool left = std::fmod(clock_, 14.0f) >= 7.0f;
        gunner->lookingLeft = left;
        // The facing above is refreshed every frame, but shots wait for the countdown. It is set
        // afresh after a shot, not added to, so the gap rounds up to whole frames: 0.09 s at 60
        // frames per second becomes six frames, or 0.1 s.
        if (next_ > 0)
            return;
        // The last 0.6 seconds of the cycle are a pause without shots, so the flash stops at 6.4
        // like the pistol branch below. Keep the two limits equal.
        if (phase < 6.4f && flash) {
            Transform* muzzle = gunner->muzzles->transform()->GetChild(0);
            flash->transform()->SetPosition(muzzle->position());
            // A negative x scale mirrors the flash for shots to the left.
            flash->transform()->SetLocalScale({left ? -1.0f : 1.0f, 1, 1});
            flash->Set(flashSet);
            flash->Play(0);
        }
        if (phase < 2.6f) {
            // The weapon is set before the effect is asked for, because the battlefield reads the
            // current weapon through the shooter interface.
            gunner->weapon = WeaponTypes::Uzi;
            field.trails->ShootTrail(true);
            Blood(left, 1);
            next_ = 0.09f;
        } else if (phase < 4.4f) {
            gunner->weapon = WeaponTypes::Shotgun;
            field.particles->ShootPartilce({left ? 0.5f : -0.5f, 0.1f, 0}, 200);
            Blood(left, 3);
            next_ = 0.6f;
        } else if (phase < 6.4f) {
            gunner->weapon = WeaponTypes::Pistol;
            field.trails->ShootTrail(false);
            Blood(left, 1);
            next_ = 0.32f;
        } else {
            next_ = 0.6f;
        }
    }

private:
    // Scatters the spots over the target's body, 0.7 to 1.7 above its position, and passes the
    // shot's direction as -1 or 1. A missing target is skipped.
    void Blood(bool left, int spots) {
        SkeletonAnimation* t = targets[left ? 0 : 1];
        if (!t)
            return;
        const Vector3 p = t->transform()->position();
        Random& r = engine().random();
        for (int i = 0; i < spots; ++i)
            field.blood->SpawnSpotBlood(
                Vector3{p.x + r.Range(-0.35f, 0.35f), p.y + r.Range(0.7f, 1.7f), 1}, left ? -1 : 1);
        if (t->valid()) {
            // The hit plays once and the looping idle is queued behind it on the same track;
            // without the queued entry the target would not return to idle.
            t->SetAnimation(0, "daño", false);
            t->AddAnimation(0, "quieto", true, 0);
        }
    }

    void Keys() {
        const Input& in = engine().input();
        int index = field.background->currentIndex();
        const int n = game::CharacterCount;
        if (in.GetKeyDown(Key::N) || in.GetKeyDown(Key::Right))
            index = (index + 1) % n;
        // Adding n before subtracting keeps the value from going negative: with seven backgrounds,
        // stepping back from 0 gives 6 % 7 = 6.
        if (in.GetKeyDown(Key::P) || in.GetKeyDown(Key::Left))
            index = (index + n - 1) % n;
        // Relies on the digit keys having consecutive values from Num1. A digit is read last, so
        // it wins over a step pressed in the same frame.
        for (int i = 0; i < n; ++i)
            if (in.GetKeyDown(static_cast<Key>(static_cast<int>(Key::Num1) + i)))
                index = i;
        if (index != field.background->currentIndex())
            field.background->SetBackground(index);
    }

    float clock_ = 0;
    float next_ = 0.4f;
};

} // namespace

void BuildBackdropPreview(Engine& e) {
    GameObject* cam = e.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetPosition({0, 2.5f, -10});
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 5;
    camera->backgroundColor = Color::FromRGB(0x05060c);
    camera->extendBeyondCanvas = true; // the backdrop is wide enough for 20:9 phones

    GameObject* g = e.CreateObject("Gunner");
    g->transform()->SetPosition({0, 0, 0});
    auto* anim = g->AddComponent<SkeletonAnimation>();
    anim->Initialize("dummy");
    anim->sortingLayer = SortingLayer::Foreground;
    anim->SetAnimation(0, "quieto", true);
    auto* gunner = g->AddComponent<PreviewShooter>();
    GameObject* muzzles = e.CreateObject("Muzzles");
    for (int i = 0; i < game::WeaponCount; ++i)
        e.CreateObject("Muzzle " + std::to_string(i), muzzles->transform());
    gunner->muzzles = muzzles;

    game::BattlefieldOptions opts;
    // The muzzle holder stands in for a player's skeleton, with one child point per weapon type.
    opts.playerSkeleton = muzzles;
    opts.shooter = gunner;
    game::Battlefield field = game::BuildBattlefield(e, ChosenBackdrop(), opts);

    auto* director = e.CreateObject("PreviewDirector")->AddComponent<PreviewDirector>();
    director->gunner = gunner;
    director->field = field;
    GameObject* flash = e.CreateObject("Muzzle flash");
    auto* flashRenderer = flash->AddComponent<SpriteRenderer>();
    flashRenderer->sortingLayer = SortingLayer::Foreground;
    flashRenderer->sortingOrder = 4;
    director->flash = flash->AddComponent<game::UsableAnimation>();
    director->flashSet.animation = game::EffectArt::MuzzleFlash();

    const float xs[2] = {-4.2f, 4.0f};
    for (int i = 0; i < 2; ++i) {
        GameObject* z = e.CreateObject(i == 0 ? "Target left" : "Target right");
        z->transform()->SetPosition({xs[i], 0, 0});
        auto* za = z->AddComponent<SkeletonAnimation>();
        za->Initialize("dummy");
        za->sortingLayer = SortingLayer::Enemies;
        za->skeleton().SetSkin("zombie");
        za->skeleton().flipX = i == 1; // both face the gunner
        za->SetAnimation(0, "quieto", true);
        // Slot 0 is the left target and slot 1 the right, the order Blood relies on to pick the
        // one being shot at.
        director->targets[i] = za;
    }
}

} // namespace scenes
