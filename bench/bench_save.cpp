// Save codec cost: decode and encode of the filled reference record, and heap allocations per
// decode (the store decodes once at start-up; this keeps that visible).
#include "game/save/nrbf/Codec.h"
#include "tests/support/AllocCounter.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the file in binary mode so no byte is translated. If it can't be opened the result is an
// empty vector, with no error raised here.
std::vector<std::uint8_t> Filled() {
    std::ifstream f(std::string(GM_TEST_DATA) + "/nrbf/filled.dat", std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

void Decode(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = Filled();
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        // The count is taken on both sides of the decode alone, so building an error message below
        // is not counted.
        const std::uint64_t before = gmtest::ThreadAllocationCount();
        nrbf::DecodeResult r = nrbf::Decode(bytes);
        allocs += gmtest::ThreadAllocationCount() - before;
        if (!r) {
            state.SkipWithError(r.error.ToString().c_str());
            // The library requires leaving the loop once SkipWithError has been called.
            break;
        }
        benchmark::DoNotOptimize(r);
    }
    // kAvgIterations divides the sum by the iteration count: 3 passes of 40 allocations each
    // report 40.
    state.counters["allocs_per_decode"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void Encode(benchmark::State& state) {
    // Decoded once ahead of the loop, so the timing covers encoding only.
    const nrbf::DecodeResult r = nrbf::Decode(Filled());
    if (!r) {
        state.SkipWithError(r.error.ToString().c_str());
        return;
    }
    // Shared by all passes, so capacity gained in one can serve the next.
    std::vector<std::uint8_t> out;
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        const std::uint64_t before = gmtest::ThreadAllocationCount();
        nrbf::Encode(*r.record, out);
        allocs += gmtest::ThreadAllocationCount() - before;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["allocs_per_encode"] =
        benchmark::Counter(static_cast<double>(allocs), benchmark::Counter::kAvgIterations);
    // Takes the last pass's output size as the size of every pass.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}

} // namespace

BENCHMARK(Decode)->Name("save_codec/decode")->Unit(benchmark::kMicrosecond);
BENCHMARK(Encode)->Name("save_codec/encode")->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
