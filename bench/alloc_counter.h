// Counts every heap allocation of the benchmark binary (global operator new is replaced in
// alloc_counter.cpp), so each benchmark can report how many allocations its timed loop made.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace squish::bench {

[[nodiscard]] std::uint64_t AllocationCount() noexcept;

// Allocations between construction and Report(), per iteration, as the counter "allocs".
class AllocationWatch {
public:
    AllocationWatch() : start_(AllocationCount()) {}
    void Report(benchmark::State& state) const {
        const double made = static_cast<double>(AllocationCount() - start_);
        state.counters["allocs"] = benchmark::Counter(made / static_cast<double>(state.iterations()));
    }

private:
    std::uint64_t start_;
};

}  // namespace squish::bench
