/*
 * Holds the storm over the player and launches the zombies that touch it. Enter and stay contacts
 * both lead to SendItToFly, which filters them, hands the knock-up to the zombie and then drives
 * its rigid body directly.
 */
#include "game/attacks/SandStorm.h"

#include "engine/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/run/GameController.h"
#include "game/zombies/EnemyAI.h"

namespace game {

void SandStorm::OnEnable() {
    thrown = 0;
    if (!player)
        if (GameController* gc = GameController::Get(); gc && gc->Player)
            if (auto* c = dynamic_cast<engine::Component*>(gc->Player))
                player = c->transform();
    // Places the storm over the player right on activation, without waiting for the next frame.
    Update();
}

void SandStorm::Update() {
    // Turns clockwise by 400 degrees per second, or 8 degrees at a dt of 0.02.
    if (swirl)
        swirl->SetLocalRotation(swirl->localRotation() - 400 * engine().time().deltaTime);
    if (!player)
        return;
    const engine::Vector3 p = player->position();
    transform()->SetPosition({p.x, p.y + 1.5f, 0});
}

void SandStorm::Disactivate() {
    gameObject()->SetActive(false);
}

void SandStorm::SendItToFly(engine::Collider* col) {
    if (!col || !col->gameObject()->CompareTag(TagName(Tags::Enemy)))
        return;
    auto* ai = col->gameObject()->GetComponentInParent<EnemyAI>();
    // The knocked-up test matters most for stay contacts, which would otherwise launch the same
    // zombie again and again.
    if (!ai || ai->KnockedUp() || ai->IsDying() || ai->EnemyType == EnemyTypes::Big ||
        ai->EnemyType == EnemyTypes::Ultra)
        return;
    ai->fallingDamage = fallingDamage;
    auto* rb = ai->GetComponent<engine::Rigidbody2D>();
    // Rotation has to be unlocked before the push, or the off-centre force could not spin the
    // body.
    if (rb)
        rb->SetFixedRotation(false);
    ai->Knockup(position, fallingDamage);
    if (engine::SkeletonAnimation* sk = ai->Skeleton(); sk && sk->valid()) {
        sk->skeleton().SetAttachment("ojo", "ojo cerrado");
        sk->skeleton().SetAttachment("ojo atras", "ojo cerrado");
    }
    if (rb) {
        // Earlier motion is cleared so that the throw depends on knockedUpForce and not on how the
        // zombie was moving.
        rb->SetVelocity({0, 0});
        rb->SetAngularVelocity(0);
        rb->AddForceAtPosition({0, knockedUpForce}, position);
    }
    ai->rotating = true;
    ++thrown;
}

} // namespace game
