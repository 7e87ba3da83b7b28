/*
 * Passes each stage of the shading work to the AVX2 or SSE2 loops, chosen by ActiveIsa() at every
 * call. AddBounds also has a plain loop and is built for every processor, while the other
 * functions exist only with the x86 kernels.
 */
#include "platform/mesh/kernels/shading_kernels.h"

namespace squish::kernels {

void AddBounds(LaneBounds& bounds, const Vector3* points, int count) noexcept {
#if defined(SQUISH_KERNELS_X86)
    switch (ActiveIsa()) {
        case Isa::Avx2: return detail::shading_avx2::AddBounds(bounds, points, count);
        case Isa::Sse2: return detail::shading_sse2::AddBounds(bounds, points, count);
        case Isa::Scalar: break;
    }
#endif
    // Reached for the scalar flavour and in builds without the x86 kernels.
    for (int i = 0; i < count; ++i) bounds.Add(i, points[i]);
}

}  // namespace squish::kernels

#if defined(SQUISH_KERNELS_X86)

namespace squish::kernels {

void SplitColumns(const ShadingWork& w) noexcept {
    // Whatever is not AVX2 runs the SSE2 loops, Isa::Scalar included, here and in the functions
    // below. A caller that wants the plain walk has to choose it before calling.
    if (ActiveIsa() == Isa::Avx2) return detail::shading_avx2::SplitColumns(w);
    detail::shading_sse2::SplitColumns(w);
}

void ShadeParts(const ShadingWork& w, const ShadingPart* parts, int count) noexcept {
    if (ActiveIsa() == Isa::Avx2) return detail::shading_avx2::ShadeParts(w, parts, count);
    detail::shading_sse2::ShadeParts(w, parts, count);
}

void PrepareRange(const ShadingWork& w, int begin, int end, LaneBounds* bounds) noexcept {
    if (ActiveIsa() == Isa::Avx2) return detail::shading_avx2::PrepareRange(w, begin, end, bounds);
    detail::shading_sse2::PrepareRange(w, begin, end, bounds);
}

void ShadeFaceRange(const ShadingWork& w, const ShadingRange& range) noexcept {
    if (ActiveIsa() == Isa::Avx2) return detail::shading_avx2::ShadeFaceRange(w, range);
    detail::shading_sse2::ShadeFaceRange(w, range);
}

void ShadeVertexRange(const ShadingWork& w, const ShadingRange& range) noexcept {
    if (ActiveIsa() == Isa::Avx2) return detail::shading_avx2::ShadeVertexRange(w, range);
    detail::shading_sse2::ShadeVertexRange(w, range);
}

}  // namespace squish::kernels

#endif  // SQUISH_KERNELS_X86
