#pragma once
// Marks a scene object as belonging to a pool; Reset hands it back.
#include "engine/Object.h"
#include "game/actions/IPool.h"
#include "game/actions/IPooleable.h"

namespace GameScripts::Utilities {

class Pooleable : public engine::Component, public IPooleable {
public:
    // The component's own scene object.
    engine::GameObject* Object() const override { return gameObject(); }
    // Deactivates the object and hands this to Source (when one is set). Safe when Source's
    // free calls Reset again.
    void Reset() override;

    // The pool the object belongs to; set by whoever creates the object.
    IPool* Source = nullptr;

private:
    bool resetting_ = false;
};

} // namespace GameScripts::Utilities
