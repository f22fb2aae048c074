/*
 * Aims its object at one transform each frame and stretches another along x to the span between
 * two ends, reading world positions afresh so moving ends are followed.
 */
#include "game/battlefield/ExtendObjectPointToPoint.h"

#include <cmath>

namespace game {

void ExtendObjectPointToPoint::Set(engine::Transform* From, engine::Transform* To) {
    from = From;
    to = To;
}

void ExtendObjectPointToPoint::Update() {
    if (!to)
        return;
    const engine::Vector2 self = transform()->position();
    const engine::Vector2 target = to->position();
    const engine::Vector2 d = target - self;
    // atan2 keeps the signs of both parts: a target at (-1, 1) from here gives 135 degrees.
    transform()->SetRotation(std::atan2(d.y, d.x) * engine::Rad2Deg);
    if (extendedObject && from) {
        engine::Vector3 s = extendedObject->localScale();
        s.x = engine::Vector2::Distance(from->position(), target);
        extendedObject->SetLocalScale(s);
    }
}

} // namespace game
