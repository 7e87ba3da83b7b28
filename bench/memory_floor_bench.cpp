// The memory floor the soft-body rows are measured against: the time this machine takes to read
// one float buffer and write another of the same size, for working sets from the L2 cache to
// well past the L3. A row that moves B bytes cannot run faster than B over this row's
// bytes_per_second at the same working set.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "bench/alloc_counter.h"

namespace squish::bench {
namespace {

// arg: the working set in KiB (half read, half written).
void BM_MemoryFloor(benchmark::State& state) {
    const std::size_t floats = static_cast<std::size_t>(state.range(0)) * 1024 / sizeof(float) / 2;
    std::vector<float> source(floats, 1.0f), dest(floats, 0.0f);
    AllocationWatch allocations;
    for (auto _ : state) {
        // A scale, not a plain copy, so the compiler cannot turn it into memcpy's own tricks
        // (non-temporal stores) that the kernels do not use either.
        for (std::size_t i = 0; i < floats; ++i) dest[i] = source[i] * 1.0001f;
        benchmark::ClobberMemory();
    }
    allocations.Report(state);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(2 * floats * sizeof(float)));
}

BENCHMARK(BM_MemoryFloor)->Arg(256)->Arg(2048)->Arg(8192)->Arg(32768)->Arg(131072)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace squish::bench
