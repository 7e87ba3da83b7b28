// Which machine-code flavour the vector kernels (mesh shading, soft bodies) run: chosen once from the processor, and
// switchable by tests and benchmarks, which run every flavour against the plain formula.
// Every flavour gives the same bits; they differ only in speed.
#pragma once

#include <string_view>

// The SSE2 and AVX2 flavours exist on x86-64 with GCC or clang; elsewhere (the web build) only
// the portable loops do.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define SQUISH_KERNELS_X86 1
#endif

namespace squish::kernels {

enum class Isa {
    Scalar,  // portable C++ (every target, and the yardstick of the others)
    Sse2,    // 4 lanes: the x86-64 baseline
    Avx2,    // 8 lanes: x86-64 processors that have it (checked at run time)
};

// Whether this build and this processor can run `isa`.
[[nodiscard]] bool Supported(Isa isa) noexcept;
// The fastest supported flavour.
[[nodiscard]] Isa BestIsa() noexcept;
// The flavour the kernels use now; BestIsa() until changed.
[[nodiscard]] Isa ActiveIsa() noexcept;
// Selects a flavour; an unsupported one falls back to BestIsa(). Returns the one now active.
Isa SetActiveIsa(Isa isa) noexcept;
[[nodiscard]] std::string_view IsaName(Isa isa) noexcept;

}  // namespace squish::kernels
