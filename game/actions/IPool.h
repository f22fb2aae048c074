#pragma once
// Anything that takes pooled items back: Pool<T>, or a component keeping its own free list.
#include "game/actions/IPooleable.h"

namespace GameScripts::Utilities {

class IPool {
public:
    virtual ~IPool() = default;
    // Takes an item back; called by whoever is done with it (main thread, any time).
    virtual void free(IPooleable* value) = 0;
};

} // namespace GameScripts::Utilities
