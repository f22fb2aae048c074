#pragma once
// Multicast handler list. Raising is re-entrant-safe: handlers added during a raise are not
// called by it, handlers removed during a raise are skipped (never invalidated), and the list
// is compacted only once the outermost raise has returned.
#include "engine/Delegate.h"

#include <cstdint>
#include <vector>

namespace engine {

using HandlerId = uint32_t;

template <class... Args> class Event {
public:
    using Handler = Delegate<void(Args...)>;

    Event() { handlers_.reserve(8); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Adds a handler; the id removes it again. May be called at any time, also inside a raise.
    HandlerId Add(Handler h) {
        HandlerId id = ++nextId_;
        handlers_.push_back({id, std::move(h), true});
        return id;
    }
    // Removes by id; unknown ids are ignored.
    void Remove(HandlerId id) {
        for (auto& e : handlers_)
            if (e.id == id && e.alive) {
                Kill(e);
                return;
            }
    }
    // Removes a member-bound handler by value (the first equal one), as `-=` would.
    void Remove(const Handler& h) {
        for (auto& e : handlers_)
            if (e.alive && e.fn == h) {
                Kill(e);
                return;
            }
    }
    template <auto Method, class T> HandlerId Add(T* obj) {
        return Add(Handler::template Bind<Method>(obj));
    }
    template <auto Method, class T> void Remove(T* obj) {
        Remove(Handler::template Bind<Method>(obj));
    }
    // Room for n handlers, for lists that every object of a pool joins at its first Start.
    void Reserve(size_t n) { handlers_.reserve(n); }
    void Clear() {
        for (auto& e : handlers_)
            Kill(e);
    }

    void Raise(Args... args) {
        ++depth_;
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i) {
            if (!handlers_[i].alive)
                continue;
            // Copy: the handler may add to the list and move its storage.
            Handler h = handlers_[i].fn;
            h(args...);
        }
        if (--depth_ == 0 && dead_ > 0)
            Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    int Count() const { return static_cast<int>(handlers_.size()) - dead_; }
    bool Empty() const { return Count() == 0; }

private:
    struct Entry {
        HandlerId id;
        Handler fn;
        bool alive;
    };
    void Kill(Entry& e) {
        e.alive = false;
        ++dead_;
        if (depth_ == 0)
            Compact();
    }
    void Compact() {
        size_t w = 0;
        for (size_t r = 0; r < handlers_.size(); ++r)
            if (handlers_[r].alive) {
                if (w != r)
                    handlers_[w] = handlers_[r];
                ++w;
            }
        handlers_.resize(w);
        dead_ = 0;
    }

    std::vector<Entry> handlers_;
    HandlerId nextId_ = 0;
    int depth_ = 0;
    int dead_ = 0;
};

} // namespace engine
