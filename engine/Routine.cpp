#include "engine/Routine.h"

#include <new>

namespace engine::detail {

namespace {
// Size classes of 64 << k bytes; freed frames wait on a list for the next routine of their
// class, so a steady stream of routines stops reaching the heap once warmed.
constexpr int kClasses = 8; // 64 .. 8192
struct FreeNode {
    FreeNode* next;
};
FreeNode* g_free[kClasses] = {};

int ClassOf(std::size_t n) {
    std::size_t size = 64;
    for (int k = 0; k < kClasses; ++k, size <<= 1)
        if (n <= size)
            return k;
    return -1;
}
} // namespace

void* RoutineFrameAlloc(std::size_t n) {
    int k = ClassOf(n);
    if (k < 0)
        return ::operator new(n);
    if (FreeNode* f = g_free[k]) {
        g_free[k] = f->next;
        return f;
    }
    return ::operator new(std::size_t(64) << k);
}

void RoutineFrameFree(void* p, std::size_t n) noexcept {
    int k = ClassOf(n);
    if (k < 0) {
        ::operator delete(p);
        return;
    }
    auto* f = static_cast<FreeNode*>(p);
    f->next = g_free[k];
    g_free[k] = f;
}

} // namespace engine::detail
