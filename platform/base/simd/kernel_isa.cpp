#include "platform/base/simd/kernel_isa.h"

namespace squish::kernels {

namespace {

bool ProcessorHasAvx2() noexcept {
#if defined(SQUISH_KERNELS_X86)
    // Also checks that the operating system saves the 256-bit registers. The AVX2 flavour also
    // uses FMA (every processor with AVX2 the game meets has it; one without takes SSE2).
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
#else
    return false;
#endif
}

Isa& Active() noexcept {
    static Isa active = BestIsa();
    return active;
}

}  // namespace

bool Supported(Isa isa) noexcept {
    switch (isa) {
        case Isa::Scalar: return true;
        case Isa::Sse2:
#if defined(SQUISH_KERNELS_X86)
            return true;
#else
            return false;
#endif
        case Isa::Avx2: {
#if defined(SQUISH_KERNELS_X86)
            static const bool has = ProcessorHasAvx2();
            return has;
#else
            return false;
#endif
        }
    }
    return false;
}

Isa BestIsa() noexcept {
    if (Supported(Isa::Avx2)) return Isa::Avx2;
    if (Supported(Isa::Sse2)) return Isa::Sse2;
    return Isa::Scalar;
}

Isa ActiveIsa() noexcept { return Active(); }

Isa SetActiveIsa(Isa isa) noexcept {
    Active() = Supported(isa) ? isa : BestIsa();
    return Active();
}

std::string_view IsaName(Isa isa) noexcept {
    switch (isa) {
        case Isa::Scalar: return "scalar";
        case Isa::Sse2: return "sse2";
        case Isa::Avx2: return "avx2";
    }
    return "?";
}

}  // namespace squish::kernels
