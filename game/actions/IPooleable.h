#pragma once
// An item that a pool recycles. The bookkeeping fields are written only by Pool<T> and Pools.
#include <cstdint>

namespace engine {
class GameObject;
}

namespace GameScripts::Utilities {

template <class T> class Pool;
class Pools;

class IPooleable {
public:
    IPooleable() = default;
    // A copy is a new item: it is in no pool and was made by none.
    IPooleable(const IPooleable&) {}
    IPooleable& operator=(const IPooleable&) { return *this; }
    virtual ~IPooleable() = default;

    // The scene object behind the item, or none.
    virtual engine::GameObject* Object() const = 0;
    // Returns the item to its initial state; called when the item goes back to its pool.
    virtual void Reset() = 0;

    // Bumped each time the item goes back to a pool; a holder that noted it when it obtained
    // the item can tell that its reference has gone stale.
    uint32_t poolGeneration() const { return poolGeneration_; }
    // True while the item sits in a Pool<T>'s stack.
    bool inPool() const { return inPool_; }
    // True when a Pool<T> constructed the item (that pool owns its memory).
    bool madeByPool() const { return madeByPool_; }

private:
    template <class> friend class Pool;
    friend class Pools;
    uint32_t poolGeneration_ = 0;
    bool inPool_ = false;
    bool madeByPool_ = false;
};

} // namespace GameScripts::Utilities
