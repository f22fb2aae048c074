#pragma once
// Base of every case lying on the street (health case, brain, diamond, weapon case, character
// case). Cases are pooled by PoolOfPickups: a case falls until it lands on an object tagged
// "Floor"; from then on it can be collected, and 12 s later it fades out over 1.5 s and goes
// back to its pool. Collection itself is the player's (touch, or the pick-up button).
//
// Object layout (see PickupArt): the root carries the rigid body, a trigger box on layer
// "Pickups" tagged with its kind's tag (what the player's trigger meets), the case component and
// its sprite; child "Solid" is a solid box on layer "DeadBody" that lands on the floor without
// blocking the player or the zombies. Main thread only.
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actions/Action.h"
#include "game/actions/IPooleable.h"
#include "game/shared/EventArgs.h"
#include "game/shared/IFadeFreed.h"
#include "game/shared/IPickupCase.h"

namespace engine {
class BoxCollider2D;
class Rigidbody2D;
struct Collision;
} // namespace engine

namespace game {

class Pickup : public engine::Component,
               public GameScripts::Utilities::IPooleable,
               public IPickupCase,
               public IFadeFreed {
public:
    // --- designer values ---
    // Seconds a landed case waits before it fades, and the length of its fade.
    float landedLifetime = 12;
    float fadeTime = 1.5f;
    // Landing clip (health, weapon and character cases), played at every floor contact.
    engine::ClipRef landingClip;

    // --- state ---
    PickupTypes type = PickupTypes::Health;
    // Landed and collectable; false while falling and while fading out.
    bool pickupEnabled = false;
    // Not yet landed; true at construction and after each reset.
    bool falling = true;
    // The running countdown or fade.
    GameScripts::Utilities::Action::Handle act;
    // The sprite colour when the case first started.
    engine::Color col = engine::Color::white();
    // The drawing faded out at the end (the case's own sprite renderer).
    engine::SpriteRenderer* sprite = nullptr;

    // --- IPickupCase ---
    PickupTypes Type() const override { return type; }
    bool PickupEnabled() const override { return pickupEnabled; }
    // Back to its kind's free list in the pickups pool.
    void freePickup() override;

    // --- IPooleable ---
    engine::GameObject* Object() const override { return gameObject(); }
    // Stops the countdown or fade; not collectable, falling, colour alpha 1.
    void Reset() override;

    // Contacts forward here; a first floor contact lands the case and starts its countdown.
    virtual void fakeOnCollisionEnter2D(const engine::Collision& collision);
    virtual void fakeOnCollisionExit2D(const engine::Collision& collision);

    // Not collectable, countdown stopped, fades out over fadeTime, then back to the pool.
    void FadeFree();
    // Stops the countdown or fade.
    void CancelActions();
    // Back to the pool at once.
    void InmediateFree();
    void FreeAfterFade() override { InmediateFree(); }

    // --- engine hooks ---
    void Awake() override;
    // Shown again: white sprite.
    void OnEnable() override;
    // Subscribes to the run's end and to special attacks; takes the sorting layer "Pickups".
    void Start() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const engine::Collision& collision) override {
        fakeOnCollisionEnter2D(collision);
    }
    void OnCollisionExit2D(const engine::Collision& collision) override {
        fakeOnCollisionExit2D(collision);
    }

    // The case's trigger box (its width keeps drops apart) and its body; found also before
    // the case's first showing.
    engine::BoxCollider2D* box();
    engine::Rigidbody2D* body();

protected:
    // Whether a special attack's start makes this case vanish (character cases always,
    // weapon cases while the player is transformed).
    virtual bool FadesOnSpecialAttack() const { return false; }
    // Health, weapon and character cases make a sound on the floor.
    virtual bool PlaysLandingSound() const { return false; }
    void PlayLandingSound();

private:
    void onGameEnd(Sender sender, const EventArgs& e);
    void onSpecialAttack(Sender sender, const EventArgs& e);
    void Landed();

    engine::BoxCollider2D* box_ = nullptr;
    engine::Rigidbody2D* body_ = nullptr;
    bool subscribed_ = false;
    bool colSaved_ = false;
    engine::HandlerId gameEndId_ = 0, specialId_ = 0;
};

} // namespace game
