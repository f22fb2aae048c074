#pragma once
// Counts heap allocations made through operator new in this process (the counting operator is
// linked into every test and benchmark program). Read a delta around the code under study.
#include <cstddef>
#include <cstdint>

namespace gmtest {
uint64_t AllocationCount();
// Allocations made by the calling thread only; what per-frame checks use, since other threads
// (audio, test runners) may allocate meanwhile.
uint64_t ThreadAllocationCount();
// While set, called with the size of each allocation the calling thread makes (finding
// where a frame allocates); the trap itself must not allocate.
using AllocationTrap = void (*)(std::size_t bytes);
void SetThreadAllocationTrap(AllocationTrap trap);
} // namespace gmtest
