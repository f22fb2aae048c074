/*
 * Implements the transform hierarchy and decides when component hooks run. Transforms store local
 * values and derive world ones by recursing through their parents, so a world value being set is
 * first converted into the parent's space. Changes of activity or parent end in ActivateTree or
 * DeactivateTree, which share the enabledCalled_ flag with SetEnabled to pair each OnEnable with
 * one OnDisable. While the engine reports building(), activation hooks are held back and the
 * objects queued. Delayed calls and routines are forwarded to the Engine.
 */
#include "engine/Object.h"

#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
Vector2 Rotate(Vector2 v, float degrees) {
    if (degrees == 0)
        return v;
    float r = degrees * Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
} // namespace

// ---------------------------------------------------------------- Transform

Vector2 Transform::TransformPoint(Vector2 local) const {
    // Scale, then rotation, then translation, then the parent's own mapping. Local (1,0) with
    // scale 2, rotation 90 and position (5,0) becomes (2,0), then about (0,2), then (5,2).
    Vector2 q = Vector2(localPosition_.x, localPosition_.y) +
                Rotate({local.x * localScale_.x, local.y * localScale_.y}, localRotation_);
    return parent_ ? parent_->TransformPoint(q) : q;
}

Vector2 Transform::InverseTransformPoint(Vector2 world) const {
    // Undoes TransformPoint in reverse, so the ancestors' mappings come off first and this
    // transform's scale last.
    Vector2 q = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vector2 d = Rotate(q - Vector2(localPosition_.x, localPosition_.y), -localRotation_);
    // A zero scale has flattened that axis and can't be inverted; 0 stands in for the lost
    // coordinate.
    return {localScale_.x != 0 ? d.x / localScale_.x : 0,
            localScale_.y != 0 ? d.y / localScale_.y : 0};
}

Vector3 Transform::position() const {
    if (!parent_)
        return localPosition_;
    Vector2 p = parent_->TransformPoint({localPosition_.x, localPosition_.y});
    // z simply adds up through the hierarchy, untouched by scale or rotation.
    return {p.x, p.y, parent_->position().z + localPosition_.z};
}

void Transform::SetPosition(Vector3 p) {
    if (!parent_) {
        SetLocalPosition(p);
        return;
    }
    Vector2 l = parent_->InverseTransformPoint({p.x, p.y});
    SetLocalPosition({l.x, l.y, p.z - parent_->position().z});
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    Touch();
}

// A plain sum that is never wrapped, so it can leave the 0..360 range.
float Transform::rotation() const {
    return parent_ ? parent_->rotation() + localRotation_ : localRotation_;
}

void Transform::SetRotation(float degrees) {
    SetLocalRotation(parent_ ? degrees - parent_->rotation() : degrees);
}

void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Touch();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Touch();
}

Vector3 Transform::lossyScale() const {
    if (!parent_)
        return localScale_;
    Vector3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this)
        return;
    // A loop in the parent links would make the recursive world lookups and Touch run forever.
    for (Transform* t = parent; t; t = t->parent_)
        if (t == this)
            return; // refuse cycles
    // Read before relinking, since all four depend on the old parent chain.
    bool wasActive = owner_->activeInHierarchy();
    Vector3 worldPos = position();
    float worldRot = rotation();
    Vector3 worldScale = lossyScale();
    if (parent_) {
        auto& c = parent_->children_;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
    parent_ = parent;
    if (parent_)
        parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        if (parent_) {
            Vector3 ps = parent_->lossyScale();
            // World scale 6 under a parent scale of 2 needs local scale 3. Under a zero parent
            // scale the old world scale can't be kept, so the axis becomes 0.
            localScale_ = {ps.x != 0 ? worldScale.x / ps.x : 0, ps.y != 0 ? worldScale.y / ps.y : 0,
                           ps.z != 0 ? worldScale.z / ps.z : 0};
        } else {
            localScale_ = worldScale;
        }
    }
    // Needed even after the setters above: localScale_ was written directly, and without
    // worldPositionStays no setter ran at all.
    Touch();
    // Hooks run last, once links and local values are settled, because they may read or change
    // this transform.
    bool nowActive = owner_->activeInHierarchy();
    if (!wasActive && nowActive)
        owner_->ActivateTree();
    else if (wasActive && !nowActive)
        owner_->DeactivateTree();
}

Transform* Transform::Find(std::string_view childName) const {
    for (Transform* c : children_)
        if (c->owner_->name() == childName)
            return c;
    return nullptr;
}

uint32_t Transform::version() const {
    return version_;
}

void Transform::Touch() {
    ++version_;
    // Descendants' world values depend on this transform, so their versions must move too.
    for (Transform* c : children_)
        c->Touch();
}

// ---------------------------------------------------------------- Component

Engine& Component::engine() const {
    return object_->engine();
}

void Component::SetEnabled(bool e) {
    if (enabled_ == e)
        return;
    enabled_ = e;
    // The new flag is kept even when no hook can run yet; ActivateComponent reads it when the
    // object is activated.
    if (!object_ || !awoken_ || !object_->activeInHierarchy() || object_->engine().building())
        return;
    if (e) {
        if (!enabledCalled_) {
            // Set before the hook, so a nested call made from OnEnable doesn't run it a second
            // time.
            enabledCalled_ = true;
            object_->engine().OnComponentLive(this);
            OnEnable();
            if (!started_)
                object_->engine().QueueStart(this);
        }
    } else if (enabledCalled_) {
        enabledCalled_ = false;
        object_->engine().OnComponentUnlisted(this);
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const {
    // Follows the hook pairing, so it is already true inside OnEnable and already false inside
    // OnDisable.
    return enabledCalled_;
}

void Component::Invoke(std::string_view name, float delay, Call fn) {
    engine().AddInvoke(this, name, delay, 0, std::move(fn));
}
void Component::InvokeRepeating(std::string_view name, float delay, float repeatRate, Call fn) {
    // A rate of zero or less becomes 0, the same value Invoke passes for a single call.
    engine().AddInvoke(this, name, delay, repeatRate > 0 ? repeatRate : 0, std::move(fn));
}
void Component::CancelInvoke(std::string_view name) {
    engine().CancelInvokes(this, name, false);
}
void Component::CancelInvoke() {
    engine().CancelInvokes(this, {}, true);
}
bool Component::IsInvoking(std::string_view name) const {
    return engine().HasInvoke(this, name, false);
}
bool Component::IsInvoking() const {
    return engine().HasInvoke(this, {}, true);
}

RoutineId Component::StartCoroutine(Routine r) {
    return engine().StartRoutine(this, std::move(r));
}
void Component::StopCoroutine(RoutineId id) {
    engine().StopRoutine(id);
}
void Component::StopAllCoroutines() {
    engine().StopRoutines(this);
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(Engine* engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o;
         o = o->transform_.parent_ ? o->transform_.parent_->owner_ : nullptr)
        if (!o->activeSelf_)
            return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active)
        return;
    // Under an inactive ancestor both readings are false: only the flag changes and no hooks run.
    bool was = activeInHierarchy();
    activeSelf_ = active;
    bool now = activeInHierarchy();
    if (!was && now)
        ActivateTree();
    else if (was && !now)
        DeactivateTree();
}

void GameObject::DontDestroyOnLoad() {
    GameObject* root = this;
    // The mark goes on the topmost object, not on this one.
    while (root->transform_.parent_)
        root = root->transform_.parent_->owner_;
    root->persistent_ = true;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->object_ = this;
    // The object id fills the high bits, so components sort by object first, then by index: id 5,
    // index 2 gives 5 * 65536 + 2 = 327682. Indexes beyond 65535 share the last value rather than
    // spill into the id.
    raw->order_ = (id_ << 16) | std::min<uint64_t>(components_.size(), 0xffff);
    components_.push_back(std::move(c));
    if (engine_->building()) {
        engine_->QueueBuilt(this);
        return;
    }
    if (activeInHierarchy() && !pendingDestroy_)
        ActivateComponent(raw);
}

void GameObject::ActivateComponent(Component* c) {
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
        // Awake may have deactivated or destroyed the object. awoken_ stays set, so a later
        // activation goes straight to OnEnable.
        if (!activeInHierarchy() || c->destroyed_)
            return;
    }
    // enabled_ is read after Awake, so a component that disables itself there gets no OnEnable.
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        engine_->OnComponentLive(c);
        c->OnEnable();
        if (!c->started_)
            engine_->QueueStart(c);
    }
}

void GameObject::ActivateSelf() {
    // Index loop with a re-read size: a hook may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        if (!activeInHierarchy())
            return; // a hook deactivated us
        ActivateComponent(components_[i].get());
    }
}

void GameObject::ActivateTree() {
    if (engine_->building()) {
        engine_->QueueBuilt(this);
        for (Transform* c : transform_.children_)
            c->owner_->ActivateTree();
        return;
    }
    ActivateSelf();
    // The size is re-read and activity rechecked for each child, since hooks can add children or
    // switch this object off midway.
    for (size_t i = 0; i < transform_.children_.size(); ++i) {
        GameObject* child = transform_.children_[i]->owner_;
        if (child->activeSelf_ && activeInHierarchy())
            child->ActivateTree();
    }
}

void GameObject::DeactivateTree() {
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->enabledCalled_) {
            // Cleared before OnDisable, so a nested deactivation can't run the hook twice.
            c->enabledCalled_ = false;
            engine_->OnComponentUnlisted(c);
            c->OnDisable();
        }
        // Reported for disabled components as well, unlike the unlisting above.
        engine_->OnComponentDeactivated(c);
    }
    for (size_t i = 0; i < transform_.children_.size(); ++i) {
        GameObject* child = transform_.children_[i]->owner_;
        // A child switched off by its own flag was already inactive, so its subtree has nothing to
        // disable.
        if (child->activeSelf_)
            child->DeactivateTree();
    }
}

} // namespace engine
