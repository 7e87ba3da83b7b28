// The ripple's loops written once over a lane pack (simd_pack.h) and compiled per flavour, each
// with the reason it gives the bits of the plain formula next to it.
//
// Included by ripple_kernels_sse2.cpp and ripple_kernels_avx2.cpp only, right after simd_pack.h
// and inside the same SQUISH_KERNEL_TARGET; <bit>, <cstdint> and <limits> come before them.
//
// No include guard: see simd_pack.h.

#ifndef SQUISH_KERNEL_TARGET
#error "include simd_pack.h first"
#endif

namespace squish::kernels::SQUISH_KERNEL_TARGET {

inline F4 BitXor(F4 a, F4 b) { return {_mm_xor_ps(a.v, b.v)}; }
inline bool AnyBitSet(F4 a) {
    return _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_castps_si128(a.v), _mm_setzero_si128())) != 0xFFFF;
}
#if defined(SQUISH_KERNEL_WITH_AVX2)
inline F8 BitXor(F8 a, F8 b) { return {_mm256_xor_ps(a.v, b.v)}; }
inline bool AnyBitSet(F8 a) {
    const __m256i bits = _mm256_castps_si256(a.v);
    return _mm256_testz_si256(bits, bits) == 0;
}
#endif

// heights[cell[k]] in lane k: one load where the cells are consecutive (as along a row of a
// grid mesh), a gather elsewhere. Both read the same floats.
inline F4 CellHeights(const float* heights, const int* cell, F4) {
    const __m128i index = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cell));
    const __m128i run = _mm_add_epi32(_mm_set1_epi32(cell[0]), _mm_setr_epi32(0, 1, 2, 3));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(index, run)) == 0xFFFF) return F4::Load(heights + cell[0]);
    return F4::Gather(heights, cell);
}
#if defined(SQUISH_KERNEL_WITH_AVX2)
inline F8 CellHeights(const float* heights, const int* cell, F8) {
    const __m256i index = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cell));
    const __m256i run = _mm256_add_epi32(_mm256_set1_epi32(cell[0]), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(index, run)) == -1) return F8::Load(heights + cell[0]);
    return {_mm256_i32gather_ps(heights, index, 4)};
}
#endif

// =============================================================================================
// Wave step over interior rows [y0, y1). The plain form damps `input` over every interior cell
// in a first pass and then forms every new height in a second; the second pass reads input[i]
// only at its own cell, so doing both per cell in one sweep gives the same values:
//   input[i] = input[i] * inputdamp;
//   s = ((src[i-1] + src[i+1]) + src[i-cols]) + src[i+cols];
//   dst[i] = input[i] + (s * speed - dst[i]);  dst[i] = dst[i] * damping  [* blockers[i]].
// Cells are independent (source and destination are different buffers), so lanes are, and so
// are rows: a piece of rows writes only its own rows of dst and input.
// The bits of every replaced height are xor-ed with the new ones to tell whether any changed.
// =============================================================================================
template <class P, bool kBlockers>
inline bool RippleStepRowsLoop(const detail::RippleStepPiece& p) {
    const int cols = p.cols;
    const float* src = p.source;
    float* dst = p.dest;
    float* input = p.input;
    const P speed = P::Set(p.speed), damping = P::Set(p.damping), inputdamp = P::Set(p.inputdamp);
    P differ = P::Zero();
    std::uint32_t tailDiffer = 0;
    for (int y = p.y0; y < p.y1; ++y) {
        const int row = y * cols;
        int x = 1;
        for (; x + P::kLanes <= cols - 1; x += P::kLanes) {
            const int i = row + x;
            const P in = P::Load(input + i) * inputdamp;
            P::Store(input + i, in);
            const P s =
                ((P::Load(src + i - 1) + P::Load(src + i + 1)) + P::Load(src + i - cols)) + P::Load(src + i + cols);
            const P old = P::Load(dst + i);
            P d = in + (s * speed - old);
            d = d * damping;
            if constexpr (kBlockers) d = d * P::Load(p.blockers + i);
            differ = BitOr(differ, BitXor(old, d));
            P::Store(dst + i, d);
        }
        for (; x < cols - 1; ++x) {
            const int i = row + x;
            input[i] = input[i] * p.inputdamp;
            const float s = ((src[i - 1] + src[i + 1]) + src[i - cols]) + src[i + cols];
            const float old = dst[i];
            float d = input[i] + (s * p.speed - old);
            d = d * p.damping;
            if constexpr (kBlockers) d = d * p.blockers[i];
            tailDiffer |= std::bit_cast<std::uint32_t>(old) ^ std::bit_cast<std::uint32_t>(d);
            dst[i] = d;
        }
    }
    return AnyBitSet(differ) || tailDiffer != 0;
}

// =============================================================================================
// Displacement of vertices [begin, end): out[i] = verts[i] with component kC plus
// heights[cell[i]] * scale. Lane k of a pack is vertex j + k: its component gets the scalar
// formula's one product and one sum, and the other two components only move through the
// deinterleave and interleave of Load3 / Store3, which keep their bits. The extremes follow
// LaneBounds: kBoundsLanes vertices at a time, vertex i in lane i % kBoundsLanes (begin is a
// multiple of it), x < lo ? x : lo per lane, which is what Select(Less(...)) computes, a NaN
// never taken.
// =============================================================================================
template <class P, int kC>
inline void RippleDisplaceLoop(const detail::RippleDisplacePiece& p, detail::RippleLanes& lanes) {
    static_assert(kBoundsLanes % P::kLanes == 0, "a bounds lane block is whole packs");
    constexpr int kBlocks = kBoundsLanes / P::kLanes;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    P lo[kBlocks], hi[kBlocks];
    for (int k = 0; k < kBlocks; ++k) {
        lo[k] = P::Set(kInf);
        hi[k] = P::Set(-kInf);
    }
    const P scale = P::Set(p.scale);
    int i = p.begin;
    for (; i + kBoundsLanes <= p.end; i += kBoundsLanes)
        for (int k = 0; k < kBlocks; ++k) {
            const int j = i + k * P::kLanes;
            P x, y, z;
            P::Load3(p.verts + j, x, y, z);
            const P h = CellHeights(p.heights, p.cell + j, P{});
            P& c = kC == 0 ? x : (kC == 1 ? y : z);
            c = c + h * scale;
            lo[k] = Select(Less(c, lo[k]), c, lo[k]);
            hi[k] = Select(Greater(c, hi[k]), c, hi[k]);
            P::Store3(p.out + j, x, y, z);
        }
    for (int k = 0; k < kBlocks; ++k) {
        P::Store(lanes.lo + k * P::kLanes, lo[k]);
        P::Store(lanes.hi + k * P::kLanes, hi[k]);
    }
    for (; i < p.end; ++i) {
        Vector3 v = p.verts[i];
        float& c = kC == 0 ? v.x : (kC == 1 ? v.y : v.z);
        c = c + p.heights[p.cell[i]] * p.scale;
        const int l = i % kBoundsLanes;
        lanes.lo[l] = c < lanes.lo[l] ? c : lanes.lo[l];
        lanes.hi[l] = c > lanes.hi[l] ? c : lanes.hi[l];
        p.out[i] = v;
    }
}

}  // namespace squish::kernels::SQUISH_KERNEL_TARGET
