#pragma once
// Scene objects, their transforms and components.
//
// Lifecycle of a Component (all on the main thread, driven by Engine::Frame):
//   Awake      once, when its object is first active in the hierarchy (an object created
//              inactive gets it at its first activation); a component added to an active
//              object gets it immediately.
//   OnEnable   each time the component becomes enabled and its object active in hierarchy.
//   Start      once, before the component's first Update (at the frame's start phase).
//   FixedUpdate at each 50 Hz physics step of scaled time; never while the time scale is 0.
//   Update     once per frame while enabled and active.  LateUpdate after routines and calls.
//   OnDisable  each time it stops being enabled-and-active (also before OnDestroy).
//   OnDestroy  once, at the end of the frame in which Destroy was asked.
// Objects may be created, activated, deactivated and destroyed from any hook; creation takes
// effect at once, destruction at the end of the frame.
#include "engine/Delegate.h"
#include "engine/Math.h"
#include "engine/Routine.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

// The per-frame hooks the engine keeps walk lists for (bits of Component's hook mask).
enum HookBit : uint8_t { HookFixedUpdate = 1, HookUpdate = 2, HookLateUpdate = 4 };

class Engine;
class GameObject;
class Collider;
struct Collision;
class Hasher;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    // World-space position (z kept for depth-style ordering; rendering ignores it).
    Vector3 position() const;
    void SetPosition(Vector3 p);
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p);
    // Rotation about z in degrees.
    float rotation() const;
    void SetRotation(float degrees);
    float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees);
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s);
    // Product of the scales up the hierarchy (negative x means flipped).
    Vector3 lossyScale() const;

    Vector2 TransformPoint(Vector2 local) const;
    Vector2 InverseTransformPoint(Vector2 world) const;
    void Translate(Vector3 delta) { SetPosition(position() + delta); }

    Transform* parent() const { return parent_; }
    // Keeps the world position when worldPositionStays (as the engine's SetParent does).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    Transform* Find(std::string_view childName) const; // direct children, active or not

    GameObject* gameObject() const { return owner_; }

    // Bumped on every change of this transform or an ancestor; readers cache against it.
    uint32_t version() const;

private:
    friend class GameObject;
    friend class Engine;
    void Touch();
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_{1, 1, 1};
    uint32_t version_ = 1;
};

class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    // Called once, when the object is first active in the hierarchy.
    virtual void Awake() {}
    // Called each time the component becomes enabled and active.
    virtual void OnEnable() {}
    // Called once, before the first Update, after every Awake of objects active at that time.
    virtual void Start() {}
    // Called at each 50 Hz physics step of scaled time, before the world steps.
    virtual void FixedUpdate() {}
    // Called once per frame while enabled and active.
    virtual void Update() {}
    // Called once per frame after Update, routines and delayed calls.
    virtual void LateUpdate() {}
    // Called each time the component stops being enabled and active.
    virtual void OnDisable() {}
    // Called once when the object is destroyed (end of frame) or its scene unloads.
    virtual void OnDestroy() {}
    // Contacts: delivered after the physics step; the world may be changed here.
    virtual void OnTriggerEnter2D(Collider* /*other*/) {}
    virtual void OnTriggerStay2D(Collider* /*other*/) {}
    virtual void OnTriggerExit2D(Collider* /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision& /*collision*/) {}
    // Called on every component when the app is paused (focus lost, minimised) or resumed.
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Adds this component's state to the scene hash (deterministic runs are checked with it).
    virtual void HashState(Hasher& /*h*/) const {}

    GameObject* gameObject() const { return object_; }
    Transform* transform() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    // Enabled and its object active in hierarchy.
    bool isActiveAndEnabled() const;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Delayed calls by name, on scaled time. They run after Update, in due order; they keep
    // running while the object is inactive and are dropped when it is destroyed.
    using Call = Delegate<void()>;
    void Invoke(std::string_view name, float delay, Call fn);
    void InvokeRepeating(std::string_view name, float delay, float repeatRate, Call fn);
    void CancelInvoke(std::string_view name);
    void CancelInvoke(); // all of this component's
    bool IsInvoking(std::string_view name) const;
    bool IsInvoking() const;

    // Runs the routine up to its first wait now; the engine resumes it after Update.
    RoutineId StartCoroutine(Routine r);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();

private:
    friend class GameObject;
    friend class Engine;
    GameObject* object_ = nullptr;
    uint64_t order_ = 0; // (object id, index on the object): the hooks' walking order
    uint8_t hooks_ = 0;  // HookBits of the per-frame hooks the class overrides
    uint8_t listed_ = 0; // HookBits of the engine's walk lists that hold it
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // OnEnable has run without a matching OnDisable
    bool startQueued_ = false;
    bool destroyed_ = false;
};

class GameObject {
public:
    GameObject(Engine* engine, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Activation runs Awake (first time) and OnEnable / OnDisable of the whole subtree.
    void SetActive(bool active);

    Transform* transform() { return &transform_; }
    const Transform* transform() const { return &transform_; }
    Engine& engine() const { return *engine_; }

    template <class T, class... A> T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        raw->hooks_ = HooksOf<T>();
        Attach(std::move(c));
        return raw;
    }
    // The per-frame hooks T overrides: only those put it on the engine's walk lists. A hook
    // that cannot be named from here (private, overloaded) counts as overridden.
    template <class T> static constexpr uint8_t HooksOf() {
        uint8_t m = 0;
        if constexpr (!requires { &T::FixedUpdate; })
            m |= HookFixedUpdate;
        else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            m |= HookFixedUpdate;
        if constexpr (!requires { &T::Update; })
            m |= HookUpdate;
        else if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
            m |= HookUpdate;
        if constexpr (!requires { &T::LateUpdate; })
            m |= HookLateUpdate;
        else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            m |= HookLateUpdate;
        return m;
    }
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    }
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const {
        for (const GameObject* o = this; o;
             o = o->transform_.parent() ? o->transform_.parent()->gameObject() : nullptr)
            if (auto* t = o->GetComponent<T>())
                return t;
        return nullptr;
    }
    int componentCount() const { return static_cast<int>(components_.size()); }
    Component* componentAt(int i) const { return components_[static_cast<size_t>(i)].get(); }

    bool destroyed() const { return pendingDestroy_; }
    // Marks the object to survive scene changes (only root objects; a child's root is marked).
    void DontDestroyOnLoad();
    bool persistent() const { return persistent_; }
    // Unique per object for this engine; never reused.
    uint64_t id() const { return id_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    void Attach(std::unique_ptr<Component> c);
    void ActivateSelf();   // Awake/OnEnable of this object's components as needed
    void ActivateTree();   // this object and its active children
    void DeactivateTree(); // OnDisable as needed, children too
    void ActivateComponent(Component* c);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool pendingDestroy_ = false;
    bool persistent_ = false;
    bool buildQueued_ = false;
    uint64_t id_ = 0;
    size_t slot_ = 0; // index in the engine's object list
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return nullptr;
    if (auto* t = GetComponent<T>())
        return t;
    for (int i = 0; i < transform_.childCount(); ++i)
        if (auto* t =
                transform_.GetChild(i)->gameObject()->GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}
template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy())
        return;
    GetComponents<T>(out);
    for (int i = 0; i < transform_.childCount(); ++i)
        transform_.GetChild(i)->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
}

inline Transform* Component::transform() const {
    return object_->transform();
}
template <class T> T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}

} // namespace engine
