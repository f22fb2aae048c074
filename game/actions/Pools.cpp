#include "game/actions/Pools.h"

#include <cstdlib>
#include <cxxabi.h>
#include <string>

namespace GameScripts::Utilities {

std::vector<Pools::Entry> Pools::pools;
std::vector<std::unique_ptr<IPool>> Pools::owned_;

namespace {

// The class name without its namespaces ("Delay" for GameScripts::Utilities::Delay).
std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string full = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    size_t cut = 0;
    int depth = 0;
    for (size_t i = 0; i + 1 < full.size(); ++i) {
        char c = full[i];
        if (c == '<' || c == '(')
            ++depth;
        if (c == '>' || c == ')')
            --depth;
        if (depth == 0 && c == ':' && full[i + 1] == ':')
            cut = i + 2;
    }
    return full.substr(cut);
}

} // namespace

IPool* Pools::Find(const std::type_info& type) {
    // Within one program each type has one type_info object, so the address usually settles it;
    // the name comparison covers types whose type_info was duplicated across libraries.
    for (const Entry& e : pools)
        if (&type == e.type)
            return e.pool;
    for (const Entry& e : pools)
        if (type == *e.type)
            return e.pool;
    return nullptr;
}

void Pools::Register(const std::type_info& type, std::unique_ptr<IPool> pool) {
    if (Find(type))
        throw engine::GameError("Pool with type " + ShortTypeName(type) + " already registered.");
    pools.push_back(Entry{&type, pool.get()});
    owned_.push_back(std::move(pool));
}

void Pools::free(IPooleable* value) {
    if (!value)
        throw engine::GameError("Object cannot be null.");
    IPool* pool = Find(typeid(*value));
    if (!pool)
        return;
    if (!value->madeByPool_) {
        // The caller made it and owns its memory: reset it as the pool would, keep it out.
        if (value->inPool_)
            return;
        value->Reset();
        ++value->poolGeneration_;
        return;
    }
    pool->free(value);
}

} // namespace GameScripts::Utilities
