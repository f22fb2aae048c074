#pragma once
// The registry of pools, one per run-time type, alive for the whole program (main thread only).
#include "engine/Error.h"
#include "game/actions/Pool.h"

#include <memory>
#include <typeinfo>
#include <vector>

namespace GameScripts::Utilities {

class Pools {
public:
    // The pool registered for T, creating and registering a Pool<T> (12 fresh items) the first
    // time. Allocates only on that first call.
    template <class T> static Pool<T>* get() {
        if (IPool* p = Find(typeid(T)))
            return static_cast<Pool<T>*>(p);
        return set<T>(std::make_unique<Pool<T>>());
    }
    // Registers the pool for T (the registry keeps it) and returns it. Throws GameError
    // "Pool with type <name> already registered." when T has one; the registry is unchanged.
    template <class T> static Pool<T>* set(std::unique_ptr<Pool<T>> pool) {
        Pool<T>* raw = pool.get();
        Register(typeid(T), std::move(pool));
        return raw;
    }
    // Gives value to the pool of its run-time type. Throws GameError "Object cannot be null."
    // for none; a type without a pool drops the value without a word. An item that no pool
    // made is reset but stays with its owner, so a pool never holds memory it does not own.
    static void free(IPooleable* value);
    // free() for each element in order; throws GameError "Cannot free null list of Objects."
    // for no list. List is any container of IPooleable pointers.
    template <class List> static void freeAll(const List* values) {
        if (!values)
            throw engine::GameError("Cannot free null list of Objects.");
        for (auto* v : *values)
            free(v);
    }

    struct Entry {
        const std::type_info* type;
        IPool* pool;
    };
    // The registered pools, in registration order (a handful of types: a scan beats a hash).
    static std::vector<Entry> pools;

private:
    static IPool* Find(const std::type_info& type);
    static void Register(const std::type_info& type, std::unique_ptr<IPool> pool);
    static std::vector<std::unique_ptr<IPool>> owned_;
};

} // namespace GameScripts::Utilities
