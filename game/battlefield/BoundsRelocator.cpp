/*
 * Places the object beside its parent every frame and stops when the run ends. Start finds the
 * collider and subscribes to the end of the run; Update then works out the side and the distance
 * afresh each frame. The subscription captures this object, so Leave has to drop it before the
 * object goes away.
 */
#include "game/battlefield/BoundsRelocator.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/battlefield/IShooter.h"
#include "game/run/GameController.h"

#include <cmath>

namespace game {

void BoundsRelocator::Start() {
    collider_ = GetComponent<engine::Collider>();
    if (GameController* gc = GameController::Get())
        gameEndId_ = gc->OnGameEnd.Add([this](Sender, const EventArgs&) {
            gameObject()->SetActive(false);
            Leave();
        });
}

void BoundsRelocator::Leave() {
    // An id of 0 means not subscribed, so Leave may run twice: once when the run ends and again
    // from OnDestroy.
    if (gameEndId_ == 0)
        return;
    if (GameController* gc = GameController::Get())
        gc->OnGameEnd.Remove(gameEndId_);
    gameEndId_ = 0;
}

void BoundsRelocator::OnDestroy() {
    Leave();
}

engine::SkeletonAnimation* BoundsRelocator::Skeleton() const {
    if (playerSkeleton)
        return playerSkeleton;
    IRunPlayer* p = RunPlayerShooter::CurrentPlayer();
    // Looked up on each call, so a player that appears late is still found. A missing player or
    // another kind of skeleton gives nullptr, which Update treats as not mirrored.
    return p ? dynamic_cast<engine::SkeletonAnimation*>(p->skeleton()) : nullptr;
}

void BoundsRelocator::Update() {
    engine::Transform* parent = transform()->parent();
    if (!parent)
        return;
    float halfWidth = 0;
    if (collider_) {
        // The absolute value keeps a negative scale from flipping the side: a box 1.2 wide at
        // scale -2 gives 1.2 * 0.5 * 2 = 1.2. With no box or circle the shift stays 0.
        const float sx = std::fabs(transform()->lossyScale().x);
        if (auto* box = dynamic_cast<engine::BoxCollider2D*>(collider_))
            halfWidth = box->size().x * 0.5f * sx;
        else if (auto* circle = dynamic_cast<engine::CircleCollider2D*>(collider_))
            halfWidth = circle->radius() * sx;
    }
    engine::SkeletonAnimation* skel = Skeleton();
    const bool mirrored = skel && skel->valid() && skel->skeleton().flipX;
    engine::Vector3 p = parent->position();
    p.x += mirrored ? -halfWidth : halfWidth;
    transform()->SetPosition(p);
}

} // namespace game
