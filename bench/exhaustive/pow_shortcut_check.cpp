// Exhaustive check of the press power's shortcuts (simulation/kernels/press_power.h): for every
// float a distance can take (+0 to +inf, and every quiet NaN: a square root never returns a
// signalling one) and for aoe 0, 1 and 2, PressPower and
// the lanes of every kernel flavour must give the bits of the library's powf. Run by hand on a
// new C library or compiler (about a minute on 6 cores):
//   squish_pow_check [threads]
// Exit status 0 when everything matched.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/simd/kernel_isa.h"
#include "simulation/kernels/press_power.h"

namespace {

using squish::kernels::Isa;

// Keeps the compiler from folding powf(r, 2.0f) into r * r: the exponent is not a constant.
volatile float gExponents[] = {0.0f, 1.0f, 2.0f};

struct Range {
    std::uint32_t first, last;  // bit patterns, inclusive
};

}  // namespace

int main(int argc, char** argv) {
    const int threads = argc > 1 ? std::max(1, std::atoi(argv[1])) : 6;
    // +0 ... +inf, then the quiet NaNs of both signs.
    const Range ranges[] = {{0x00000000u, 0x7F800000u}, {0x7FC00000u, 0x7FFFFFFFu}, {0xFFC00000u, 0xFFFFFFFFu}};
    std::vector<Isa> isas;
    for (Isa isa : {Isa::Scalar, Isa::Sse2, Isa::Avx2})
        if (squish::kernels::Supported(isa)) isas.push_back(isa);
    std::printf("power shortcuts %s\n", squish::kernels::PowerShortcutsEnabled() ? "on" : "off (powf everywhere)");

    int failures = 0;
    for (float exponent : gExponents) {
        const float aoe = exponent;
        for (Isa isa : isas) {
            std::atomic<std::uint64_t> mismatches{0}, checked{0};
            std::atomic<std::uint32_t> example{0};
            squish::kernels::SetActiveIsa(isa);
            std::vector<std::thread> pool;
            for (int t = 0; t < threads; ++t)
                pool.emplace_back([&, t] {
                    constexpr int kBlock = 4096;
                    std::vector<float> r(kBlock), lanes(kBlock);
                    std::uint64_t bad = 0, seen = 0;
                    for (const Range& range : ranges) {
                        const std::uint64_t count = std::uint64_t{range.last} - range.first + 1;
                        const std::uint64_t blocks = (count + kBlock - 1) / kBlock;
                        for (std::uint64_t b = static_cast<std::uint64_t>(t); b < blocks;
                             b += static_cast<std::uint64_t>(threads)) {
                            const std::uint64_t start = range.first + b * kBlock;
                            const int n =
                                static_cast<int>(std::min<std::uint64_t>(kBlock, range.first + count - start));
                            for (int k = 0; k < n; ++k)
                                r[static_cast<size_t>(k)] = std::bit_cast<float>(
                                    static_cast<std::uint32_t>(start + static_cast<std::uint64_t>(k)));
                            squish::kernels::PressPowers(std::span<const float>(r.data(), static_cast<size_t>(n)),
                                                         std::span<float>(lanes.data(), static_cast<size_t>(n)), aoe);
                            for (int k = 0; k < n; ++k) {
                                const float x = r[static_cast<size_t>(k)];
                                const std::uint32_t want = std::bit_cast<std::uint32_t>(powf(x, aoe));
                                const std::uint32_t scalar =
                                    std::bit_cast<std::uint32_t>(squish::kernels::PressPower(x, aoe));
                                const std::uint32_t lane = std::bit_cast<std::uint32_t>(lanes[static_cast<size_t>(k)]);
                                if (scalar != want || lane != want) {
                                    ++bad;
                                    example = std::bit_cast<std::uint32_t>(x);
                                }
                            }
                            seen += static_cast<std::uint64_t>(n);
                        }
                    }
                    mismatches += bad;
                    checked += seen;
                });
            for (auto& th : pool) th.join();
            std::printf("aoe %g, %-6s: %llu inputs, %llu mismatches", static_cast<double>(aoe),
                        std::string(squish::kernels::IsaName(isa)).c_str(),
                        static_cast<unsigned long long>(checked.load()),
                        static_cast<unsigned long long>(mismatches.load()));
            if (mismatches.load() != 0) {
                std::printf(" (e.g. r = %a)", static_cast<double>(std::bit_cast<float>(example.load())));
                ++failures;
            }
            std::printf("\n");
        }
    }
    return failures == 0 ? 0 : 1;
}
