/*
 * Replaces the global operator new and delete so that tests can see heap use. The throwing forms
 * of new go through two helpers, which raise a process-wide and a per-thread count, call the
 * thread's trap if one is set, and only then take memory from the C allocator. The deletes all end
 * in free, which accepts blocks from both malloc and aligned_alloc.
 */
#include "tests/support/AllocCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, so allocations made by static constructors before main are counted too.
std::atomic<uint64_t> g_count{0};
thread_local uint64_t t_count = 0;
thread_local gmtest::AllocationTrap t_trap = nullptr;

void Trap(std::size_t n) {
    if (gmtest::AllocationTrap trap = t_trap) {
        t_trap = nullptr; // no recursion if the trap reaches the allocator
        trap(n);
        // Overrides whatever trap was set during the call.
        t_trap = trap;
    }
}

void* CountedAlloc(std::size_t n) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    ++t_count;
    Trap(n);
    // malloc(0) may return null, which would look like failure here, while operator new must
    // return a non-null pointer. The trap has already seen the real size of 0.
    if (n == 0)
        n = 1;
    if (void* p = std::malloc(n))
        return p;
    throw std::bad_alloc();
}
void* CountedAlignedAlloc(std::size_t n, std::align_val_t al) {
    g_count.fetch_add(1, std::memory_order_relaxed);
    ++t_count;
    Trap(n);
    std::size_t a = static_cast<std::size_t>(al);
    // Rounds up to a multiple of the alignment for aligned_alloc: 20 bytes at alignment 16 give 35
    // / 16 * 16 = 32. A request for 0 gives 0, so one full alignment unit is asked for instead.
    std::size_t size = (n + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, size ? size : a))
        return p;
    throw std::bad_alloc();
}
} // namespace

namespace gmtest {
uint64_t AllocationCount() {
    return g_count.load(std::memory_order_relaxed);
}
uint64_t ThreadAllocationCount() {
    return t_count;
}
void SetThreadAllocationTrap(AllocationTrap trap) {
    t_trap = trap;
}
} // namespace gmtest

void* operator new(std::size_t n) {
    return CountedAlloc(n);
}
void* operator new[](std::size_t n) {
    return CountedAlloc(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    // An exception leaving a noexcept function would end the program, so failure becomes null.
    try {
        return CountedAlloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return CountedAlloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) {
    return CountedAlignedAlloc(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return CountedAlignedAlloc(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
