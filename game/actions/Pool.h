#pragma once
// A last-in-first-out free list of T that makes 12 items up front and more only when empty.
// The pool owns the items it constructs (they live as long as the pool); items made elsewhere
// and freed into it stay owned by their maker.
#include "engine/Error.h"
#include "game/actions/IPool.h"

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

namespace GameScripts::Utilities {

template <class T> class Pool : public IPool {
    static_assert(std::is_base_of_v<IPooleable, T>, "Pool<T> needs an IPooleable T");

public:
    static constexpr int INITIAL_CAPACITY = 12;

    Pool() {
        pool.reserve(INITIAL_CAPACITY);
        made_.reserve(INITIAL_CAPACITY);
        for (int i = 0; i < INITIAL_CAPACITY; ++i)
            Take(Make());
    }
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // Pops the most recently freed item, or constructs a new one when the stack is empty.
    T* get() {
        T* t;
        if (pool.empty()) {
            t = Make();
        } else {
            t = pool.back();
            pool.pop_back();
        }
        t->inPool_ = false;
        return t;
    }
    T* obtain() { return get(); }

    // Makes items (allocates) until at least n are free, with room in the stack for every item
    // made; for load time, so that get() in a frame finds one.
    void Reserve(size_t n) {
        if (pool.size() >= n)
            return;
        const size_t total = made_.size() + (n - pool.size());
        made_.reserve(total);
        pool.reserve(total);
        while (pool.size() < n)
            Take(Make());
    }

    // Resets the item and pushes it. An item already in the stack is left alone: pushing it
    // twice would hand the same object to two later holders.
    void free(T* t) {
        if (!t)
            throw engine::GameError("Object cannot be null.");
        if (t->inPool_)
            return;
        t->Reset();
        if (t->inPool_)
            return; // its Reset handed it back here already
        Take(t);
    }
    // The IPool form: the value must be a T.
    void free(IPooleable* value) override {
        if (!value)
            throw engine::GameError("Object cannot be null.");
        T* t = dynamic_cast<T*>(value);
        if (!t)
            throw engine::GameError("Specified cast is not valid.");
        free(t);
    }
    void free(std::nullptr_t) { throw engine::GameError("Object cannot be null."); }

    // The stack of free items; the top is the back.
    std::vector<T*> pool;

private:
    T* Make() {
        made_.push_back(std::make_unique<T>());
        // Every item can be back in the stack at once: frees never reallocate it.
        pool.reserve(made_.size());
        T* t = made_.back().get();
        t->madeByPool_ = true;
        return t;
    }
    void Take(T* t) {
        t->inPool_ = true;
        ++t->poolGeneration_;
        pool.push_back(t);
    }
    std::vector<std::unique_ptr<T>> made_;
};

} // namespace GameScripts::Utilities
