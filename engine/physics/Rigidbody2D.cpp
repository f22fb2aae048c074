/*
 * Fronts a Box2D body with cached settings that work with or without one. Property setters store
 * the value in a field and pass it on when body_ exists, while velocity and pose are read from the
 * body, because the simulation changes them there. Lifecycle calls are forwarded to PhysicsModule;
 * module_ and body_ are only read here, and null in either is a normal state. Angles are degrees
 * at this interface and radians in Box2D.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/Hash.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsModule.h"

#include <box2d/box2d.h>

#include <algorithm>

namespace engine {

namespace {
b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
} // namespace

Rigidbody2D::~Rigidbody2D() {
    if (module_)
        module_->BodyGone(this);
}

void Rigidbody2D::Awake() {
    if (PhysicsModule* m = PhysicsModule::Of(engine()))
        m->EnsureBody(this);
}

void Rigidbody2D::OnEnable() {
    if (module_)
        module_->BodyEnabled(this);
}

void Rigidbody2D::OnDisable() {
    if (!module_ || !body_)
        return;
    // Keep the state the body had, so that it comes back as it left.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    // Comes last, so that both velocities are read while the body is still as the simulation left
    // it.
    module_->BodyDisabled(this, true);
}

void Rigidbody2D::OnDestroy() {
    if (module_)
        module_->BodyGone(this);
}

bool Rigidbody2D::simulated() const {
    return body_ && body_->IsEnabled();
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    // Changing the type ends the contacts, so setting the same type again must do nothing.
    if (type == type_)
        return;
    type_ = type;
    if (module_)
        module_->BodyTypeChanged(this);
}

Vector2 Rigidbody2D::velocity() const {
    if (!body_)
        return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    velocity_ = v;
    if (body_)
        body_->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    angularVelocity_ = degreesPerSecond;
    if (body_)
        body_->SetAngularVelocity(degreesPerSecond * Deg2Rad);
}

void Rigidbody2D::SetGravityScale(float s) {
    gravityScale_ = s;
    if (body_) {
        body_->SetGravityScale(s);
        // A sleeping body is not integrated, so without this a resting one would ignore its new
        // gravity.
        if (type_ == RigidbodyType2D::Dynamic)
            body_->SetAwake(true);
    }
}

void Rigidbody2D::SetFixedRotation(bool f) {
    fixedRotation_ = f;
    if (body_) {
        body_->SetFixedRotation(f);
        // Box2D recomputes the mass from the fixtures when this flag changes, so mass_ has to be
        // applied again.
        if (module_)
            module_->UpdateMass(this);
    }
}

void Rigidbody2D::SetMass(float m) {
    // Keeps the mass above zero: SetMass(0) stores 0.0001.
    mass_ = std::max(m, 1e-4f);
    if (module_)
        module_->UpdateMass(this);
}

void Rigidbody2D::SetDrag(float d) {
    // Negative damping would make the body speed up instead of slowing down.
    drag_ = std::max(d, 0.0f);
    if (body_)
        body_->SetLinearDamping(drag_);
}

void Rigidbody2D::SetAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    if (body_)
        body_->SetAngularDamping(angularDrag_);
}

void Rigidbody2D::SetSleepingAllowed(bool allowed) {
    sleepingAllowed_ = allowed;
    if (body_)
        body_->SetSleepingAllowed(allowed);
}

Vector2 Rigidbody2D::position() const {
    // A disabled body is not stepped, so the transform holds the current pose.
    if (!body_ || !body_->IsEnabled())
        return transform()->position();
    b2Vec2 p = body_->GetPosition();
    return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
    if (!body_ || !body_->IsEnabled())
        return transform()->rotation();
    return body_->GetAngle() * Rad2Deg;
}

void Rigidbody2D::SetPosition(Vector2 p) {
    Transform* t = transform();
    t->SetPosition({p.x, p.y, t->position().z});
    if (!body_)
        return;
    body_->SetTransform(ToB2(p), body_->GetAngle());
    // SetTransform does not wake a body; one that was asleep would hang at its new place.
    if (type_ != RigidbodyType2D::Static)
        body_->SetAwake(true);
    // Recorded after the transform write, so that this move is not taken for an outside teleport
    // before the next step.
    lastX_ = p.x;
    lastY_ = p.y;
    syncedVersion_ = t->version();
}

void Rigidbody2D::SetRotation(float degrees) {
    Transform* t = transform();
    t->SetRotation(degrees);
    if (!body_)
        return;
    body_->SetTransform(body_->GetPosition(), degrees * Deg2Rad);
    if (type_ != RigidbodyType2D::Static)
        body_->SetAwake(true);
    lastAngle_ = body_->GetAngle();
    syncedVersion_ = t->version();
}

void Rigidbody2D::MovePosition(Vector2 target) {
    moveTo_ = target;
    // Only the request is recorded here. A later call replaces it, and a call with no body or a
    // static one cancels it.
    moveTarget_ = body_ != nullptr && type_ != RigidbodyType2D::Static;
    if (moveTarget_)
        body_->SetAwake(true);
}

void Rigidbody2D::MoveRotation(float degrees) {
    rotateTo_ = degrees;
    moveRotation_ = body_ != nullptr && type_ != RigidbodyType2D::Static;
    if (moveRotation_)
        body_->SetAwake(true);
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    if (!body_)
        return position();
    b2Vec2 c = body_->GetWorldCenter();
    return {c.x, c.y};
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (!simulated())
        return;
    // Passing true wakes the body, since Box2D otherwise drops a force on a sleeping one. It
    // ignores forces on bodies that are not dynamic.
    if (mode == ForceMode2D::Force)
        body_->ApplyForceToCenter(ToB2(force), true);
    else
        body_->ApplyLinearImpulseToCenter(ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (!simulated())
        return;
    // An off-centre push also turns the body: (0, 10) applied 2 units right of the centre of mass
    // adds a torque of 20.
    if (mode == ForceMode2D::Force)
        body_->ApplyForce(ToB2(force), ToB2(worldPoint), true);
    else
        body_->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (!simulated())
        return;
    if (mode == ForceMode2D::Force)
        body_->ApplyTorque(torque, true);
    else
        body_->ApplyAngularImpulse(torque, true);
}

bool Rigidbody2D::IsSleeping() const {
    return body_ && !body_->IsAwake();
}

void Rigidbody2D::Sleep() {
    // Box2D also zeroes the velocities and pending forces when it puts a body to sleep.
    if (body_)
        body_->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (body_)
        body_->SetAwake(true);
}

// Goes through the getters, so a component without a body hashes its cached velocity; the pose is
// not included.
void Rigidbody2D::HashState(Hasher& h) const {
    Vector2 v = velocity();
    h.F32(v.x);
    h.F32(v.y);
    h.F32(angularVelocity());
    h.Bool(IsSleeping());
}

} // namespace engine
