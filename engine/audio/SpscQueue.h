#pragma once
// A bounded lock-free queue for exactly one producer thread and one consumer thread (the main
// thread and the audio callback). Storage is allocated once at construction; Push and Pop never
// allocate, never block and never spin.
#include <atomic>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

template <class T> class SpscQueue {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    // Holds at least minCapacity items (rounded up to a power of two).
    explicit SpscQueue(size_t minCapacity) {
        size_t cap = 2;
        while (cap < minCapacity)
            cap <<= 1;
        mask_ = cap - 1;
        items_ = std::make_unique<T[]>(cap);
    }
    SpscQueue(const SpscQueue&) = delete;
    SpscQueue& operator=(const SpscQueue&) = delete;

    // Producer only. False when full (the item is not queued).
    bool Push(const T& item) {
        size_t tail = tail_.load(std::memory_order_relaxed);
        if (tail - headCache_ > mask_) {
            headCache_ = head_.load(std::memory_order_acquire);
            if (tail - headCache_ > mask_)
                return false;
        }
        items_[tail & mask_] = item;
        tail_.store(tail + 1, std::memory_order_release);
        return true;
    }
    // Consumer only. False when empty.
    bool Pop(T& out) {
        size_t head = head_.load(std::memory_order_relaxed);
        if (head == tailCache_) {
            tailCache_ = tail_.load(std::memory_order_acquire);
            if (head == tailCache_)
                return false;
        }
        out = items_[head & mask_];
        head_.store(head + 1, std::memory_order_release);
        return true;
    }
    size_t capacity() const { return mask_ + 1; }

private:
    std::unique_ptr<T[]> items_;
    size_t mask_ = 0;
    alignas(64) std::atomic<size_t> tail_{0};
    size_t headCache_ = 0; // producer's view of head_
    alignas(64) std::atomic<size_t> head_{0};
    size_t tailCache_ = 0; // consumer's view of tail_
};

} // namespace engine
