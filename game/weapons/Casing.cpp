/*
 * Carries a casing from launch to its return. Launch activates the object, gives it spin and force
 * and sets launched; Update waits for the spin to end and queues a fade, whose last step hands the
 * object to the pool through source. CasingPool::Free calls Reset, so flags, velocity, opacity and
 * sound count are cleared before the next launch.
 */
#include "game/weapons/Casing.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actions/Actions.h"
#include "game/weapons/ArmsSound.h"
#include "game/weapons/CasingPool.h"

#include <cmath>

namespace game {

using GameScripts::Utilities::Actions;

void Casing::Awake() {
    body = GetComponent<engine::Rigidbody2D>();
    sprite_ = GetComponent<engine::Renderer>();
}

void Casing::Launch(engine::Vector3 position, bool right, WeaponTypes type) {
    gameObject()->SetActive(true);
    if (!body)
        body = GetComponent<engine::Rigidbody2D>();
    transform()->SetPosition({position.x + offsetX, position.y + offsetY, position.z});
    transform()->SetRotation(0);
    if (auto* s = dynamic_cast<engine::ShapeRenderer*>(sprite_))
        s->flipX = right;
    else if (auto* sp = dynamic_cast<engine::SpriteRenderer*>(sprite_))
        sp->flipX = right;
    engine::Random& rnd = engine().random();
    // The sign points against the facing: right gives -1, so with Ejectforce 50 the sideways force
    // lies between -10 and -90, and the spin is negative too.
    const float s = right ? -1.0f : 1.0f;
    if (body)
        body->SetAngularVelocity(s * static_cast<float>(rnd.Range(810, 840)));
    casingSound = type == WeaponTypes::Shotgun ? &casingShotgunSound : &casingPistolSound;
    if (auto* sp = dynamic_cast<engine::SpriteRenderer*>(sprite_)) {
        const auto& look = type == WeaponTypes::Shotgun ? shellLook : pistolLook;
        if (look && sp->sprite.mesh != look)
            sp->sprite = engine::Sprite::FromMesh(look);
    }
    if (body)
        body->AddForce({s * rnd.Range(Ejectforce - 40, Ejectforce + 40),
                        static_cast<float>(rnd.Range(140, 170))});
    launched = true;
}

void Casing::Update() {
    if (!launched || fading || !body)
        return;
    if (std::fabs(body->angularVelocity()) > 0.01f)
        return;
    // Stays set until Reset, so later frames can't queue a second fade.
    fading = true;
    GameScripts::Utilities::Action* seq = Actions::Sequence({
        Actions::Run([this] { launched = false; }),
        sprite_ ? Actions::FadeOut(sprite_, 1.0f) : Actions::Delay(1.0f),
        Actions::Run([this] { FadeDone(); }),
    });
    action = seq->handle();
    Actions::AddAction(seq);
}

void Casing::FadeDone() {
    // This runs inside the sequence that the handle refers to. The handle is dropped first because
    // Free leads to Reset, which would otherwise call Stop on that sequence.
    action.Clear();
    if (source)
        source->Free(gameObject());
}

void Casing::OnCollisionEnter2D(const engine::Collision& collision) {
    if (!collision.collider || !collision.collider->gameObject()->CompareTag(TagName(Tags::Floor)))
        return;
    // Counts 0 to 2 index the three clips; a fourth floor contact is silent, and an empty clip
    // still uses up its turn.
    if (collisionSound > 2)
        return;
    ArmsSound::Play((*casingSound)[static_cast<size_t>(collisionSound)]);
    ++collisionSound;
}

void Casing::Reset() {
    // Stopped before the alpha is restored, so an unfinished fade can't dim the casing or free it
    // again after its next launch.
    action.Stop();
    action.Clear();
    fading = false;
    launched = false;
    if (body) {
        body->SetVelocity({0, 0});
        body->SetAngularVelocity(0);
    }
    if (sprite_) {
        engine::Color c = sprite_->GetColor();
        c.a = 1;
        sprite_->SetColor(c);
    }
    collisionSound = 0;
}

void Casing::ForceFree() {
    Reset();
    if (source)
        source->Free(gameObject());
}

} // namespace game
