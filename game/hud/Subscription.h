#pragma once
// One handler added to another component's event, removed again only while that component is
// still alive: at a scene unload the objects go one by one, so the publisher may already be
// gone when the subscriber is destroyed. The publisher is recognised by its object's id,
// which the engine never reuses.
#include "engine/Engine.h"

#include <cstdint>

namespace game {

class Subscription {
public:
    // Records the publisher (any component, or an interface a component implements).
    template <class P> void Set(P* publisher, engine::HandlerId id) {
        auto* c = dynamic_cast<engine::Component*>(publisher);
        objectId_ = c && c->gameObject() ? c->gameObject()->id() : 0;
        component_ = c;
        id_ = id;
    }
    // The publisher when it is still alive, else nullptr.
    template <class P> P* Live() const {
        engine::Engine* e = engine::Engine::TryGet();
        if (!component_ || !e)
            return nullptr;
        engine::GameObject* go = e->FindById(objectId_);
        if (!go)
            return nullptr;
        for (int i = 0; i < go->componentCount(); ++i)
            if (go->componentAt(i) == component_)
                return dynamic_cast<P*>(component_);
        return nullptr;
    }
    engine::HandlerId id() const { return id_; }
    bool active() const { return component_ != nullptr; }
    void Clear() {
        component_ = nullptr;
        objectId_ = 0;
        id_ = 0;
    }

private:
    engine::Component* component_ = nullptr;
    uint64_t objectId_ = 0;
    engine::HandlerId id_ = 0;
};

} // namespace game
