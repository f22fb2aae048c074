/*
 * Runs a case from its fall to its return to the pool. The first contact with an object tagged as
 * floor makes it collectable and starts one sequence: wait, fade, free. A special attack can
 * replace that sequence with an immediate fade, for the kinds that ask for it. The handle act
 * refers to the sequence in progress, so Landed and FadeFree cancel it before they start their
 * own, and Reset cancels it and sets the flags for another fall.
 */
#include "game/pickups/Pickup.h"

#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/actions/Actions.h"
#include "game/pickups/PoolOfPickups.h"
#include "game/run/GameController.h"
#include "game/sound/SoundController.h"

namespace game {

using GameScripts::Utilities::Actions;

void Pickup::Awake() {
    box_ = GetComponent<engine::BoxCollider2D>();
    body_ = GetComponent<engine::Rigidbody2D>();
    if (!sprite)
        sprite = GetComponentInChildren<engine::SpriteRenderer>(true);
}

engine::BoxCollider2D* Pickup::box() {
    if (!box_)
        box_ = GetComponent<engine::BoxCollider2D>();
    return box_;
}

engine::Rigidbody2D* Pickup::body() {
    if (!body_)
        body_ = GetComponent<engine::Rigidbody2D>();
    return body_;
}

void Pickup::OnEnable() {
    // Undoes the fade of an earlier use: Reset changes only col, not the sprite, so a reused case
    // gets its full colour back here.
    if (sprite)
        sprite->color = engine::Color::white();
}

void Pickup::Start() {
    if (GameController* gc = GameController::Get()) {
        gameEndId_ = gc->OnGameEnd.Add<&Pickup::onGameEnd>(this);
        specialId_ = gc->OnSpecialCharacterAbilityActivated.Add<&Pickup::onSpecialAttack>(this);
        subscribed_ = true;
    }
    if (sprite) {
        sprite->sortingLayer = engine::SortingLayer::Pickups;
        if (!colSaved_) {
            col = sprite->color;
            colSaved_ = true;
        }
    }
}

void Pickup::OnDestroy() {
    GameController* gc = GameController::instance;
    // The handler ids mean something only once Start has subscribed, and the controller may be
    // gone before the case is.
    if (subscribed_ && gc) {
        gc->OnGameEnd.Remove(gameEndId_);
        gc->OnSpecialCharacterAbilityActivated.Remove(specialId_);
    }
    subscribed_ = false;
    CancelActions();
}

void Pickup::onGameEnd(Sender, const EventArgs&) {
    gameObject()->SetActive(false);
}

void Pickup::onSpecialAttack(Sender, const EventArgs&) {
    if (FadesOnSpecialAttack())
        FadeFree();
}

void Pickup::fakeOnCollisionEnter2D(const engine::Collision& collision) {
    engine::GameObject* other = collision.gameObject();
    if (!other || !other->CompareTag(TagName(Tags::Floor)))
        return;
    if (PlaysLandingSound())
        PlayLandingSound();
    // A bouncing case can touch the floor several times; only the first contact after a reset
    // starts the countdown, while the sound above may repeat.
    if (falling)
        Landed();
}

void Pickup::fakeOnCollisionExit2D(const engine::Collision& collision) {
    (void)collision;
}

void Pickup::Landed() {
    falling = false;
    pickupEnabled = true;
    CancelActions();
    GameScripts::Utilities::Action* seq = Actions::Sequence(
        {Actions::Delay(landedLifetime), Actions::FadeOut(sprite, fadeTime), Actions::Run([this] {
             pickupEnabled = false;
             freePickup();
         })});
    act = seq->handle();
    Actions::AddAction(seq);
}

void Pickup::PlayLandingSound() {
    GameController* gc = GameController::Get();
    auto* sounds = gc ? dynamic_cast<SoundController*>(gc->SoundController) : nullptr;
    if (sounds && landingClip)
        sounds->PlayOneShot(landingClip);
}

void Pickup::FadeFree() {
    // Closed before the fade begins, so the case can't be collected while it is vanishing.
    pickupEnabled = false;
    CancelActions();
    GameScripts::Utilities::Action* seq = Actions::Sequence(
        {Actions::FadeOut(sprite, fadeTime), Actions::Run([this] { freePickup(); })});
    act = seq->handle();
    Actions::AddAction(seq);
}

void Pickup::CancelActions() {
    act.Stop();
    act.Clear();
}

void Pickup::InmediateFree() {
    freePickup();
}

void Pickup::freePickup() {
    if (PoolOfPickups* pool = PoolOfPickups::Get())
        pool->Free(gameObject(), type);
}

void Pickup::Reset() {
    // A sequence left running would fade and free the case in the middle of its next use.
    CancelActions();
    pickupEnabled = false;
    falling = true;
    col.a = 1;
}

} // namespace game
