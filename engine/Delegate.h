#pragma once
// Small-buffer callables for stored callbacks (events, delayed calls, timed actions).
// A Delegate never allocates: the callable must fit in its inline buffer (checked at compile
// time), so storing and copying one on a per-frame path is free of heap traffic.
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

namespace engine {

template <class Sig, std::size_t Capacity = 48> class Delegate;

template <class R, class... Args, std::size_t Capacity> class Delegate<R(Args...), Capacity> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Delegate> &&
                                                std::is_invocable_r_v<R, F&, Args...>>>
    Delegate(F&& f) {
        using Fn = std::decay_t<F>;
        static_assert(sizeof(Fn) <= Capacity, "callable too large for Delegate's inline buffer");
        static_assert(alignof(Fn) <= alignof(std::max_align_t));
        new (storage_) Fn(std::forward<F>(f));
        ops_ = &OpsFor<Fn>::table;
    }

    // A delegate bound to a member function; two bound to the same object and method compare
    // equal, which is what removing a handler by value needs.
    template <auto Method, class T> static Delegate Bind(T* obj) {
        Delegate d;
        d.target_ = obj;
        d.stub_ = &MemberStub<Method, T>;
        return d;
    }

    Delegate(const Delegate& o) { CopyFrom(o); }
    Delegate& operator=(const Delegate& o) {
        if (this != &o) {
            Reset();
            CopyFrom(o);
        }
        return *this;
    }
    Delegate(Delegate&& o) noexcept { CopyFrom(o); }
    Delegate& operator=(Delegate&& o) noexcept { return *this = static_cast<const Delegate&>(o); }
    ~Delegate() { Reset(); }

    void Reset() {
        if (ops_)
            ops_->destroy(storage_);
        ops_ = nullptr;
        stub_ = nullptr;
        target_ = nullptr;
    }
    explicit operator bool() const { return ops_ != nullptr || stub_ != nullptr; }

    R operator()(Args... args) const {
        if (stub_)
            return stub_(target_, std::forward<Args>(args)...);
        return ops_->invoke(const_cast<unsigned char*>(storage_), std::forward<Args>(args)...);
    }

    // Only member-bound delegates have an identity; lambdas never compare equal.
    bool operator==(const Delegate& o) const {
        return stub_ != nullptr && stub_ == o.stub_ && target_ == o.target_;
    }
    const void* Target() const { return target_; }

private:
    struct Ops {
        R (*invoke)(void*, Args&&...);
        void (*copy)(void* dst, const void* src);
        void (*destroy)(void*);
    };
    template <class Fn> struct OpsFor {
        static R Invoke(void* p, Args&&... a) {
            return (*static_cast<Fn*>(p))(std::forward<Args>(a)...);
        }
        static void Copy(void* dst, const void* src) { new (dst) Fn(*static_cast<const Fn*>(src)); }
        static void Destroy(void* p) { static_cast<Fn*>(p)->~Fn(); }
        static constexpr Ops table{&Invoke, &Copy, &Destroy};
    };
    template <auto Method, class T> static R MemberStub(void* obj, Args... a) {
        return (static_cast<T*>(obj)->*Method)(std::forward<Args>(a)...);
    }
    void CopyFrom(const Delegate& o) {
        ops_ = o.ops_;
        stub_ = o.stub_;
        target_ = o.target_;
        if (ops_)
            ops_->copy(storage_, o.storage_);
    }

    alignas(std::max_align_t) unsigned char storage_[Capacity];
    const Ops* ops_ = nullptr;
    R (*stub_)(void*, Args...) = nullptr;
    void* target_ = nullptr;
};

} // namespace engine
