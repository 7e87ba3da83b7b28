// Lane packs for the vector kernels (mesh shading, soft bodies): the same small set of IEEE operations on 4 (SSE2) or 8
// (AVX2) floats at once. Every operation here is one correctly rounded IEEE operation per lane
// (add, sub, mul, div, sqrt, compare, bitwise select), so a kernel written once over a pack
// gives, lane by lane, the same bits as the scalar formula in the same order. There is no
// reciprocal or rsqrt estimate here, on purpose, and the one fused operation (MultiplySubtract)
// is named as such, for the exact error of a product.
//
// This header is compiled into two namespaces: the SSE2 kernels include it with
// SQUISH_KERNEL_TARGET = sse2 and the AVX2 ones (a file compiled for AVX2) with avx2, so the
// two machine-code flavours never share a symbol. The operators are free functions, not
// friends defined in the class: GCC's target pragma does not reach the latter.
//
// No include guard: each kernel file includes it exactly once, under its own namespace. F8 is
// there only where SQUISH_KERNEL_WITH_AVX2 is defined (the file compiled for AVX2).

#ifndef SQUISH_KERNEL_TARGET
#error "define SQUISH_KERNEL_TARGET (sse2 or avx2) before including simd_pack.h"
#endif

#include <immintrin.h>

#include "platform/base/math.h"

namespace squish::kernels::SQUISH_KERNEL_TARGET {

// ---------------------------------------------------------------------------------------------
// F4: four lanes of SSE2 (the x86-64 baseline)
// ---------------------------------------------------------------------------------------------
struct F4 {
    static constexpr int kLanes = 4;
    static constexpr bool kFusedMultiply = false;  // no MultiplySubtract
    __m128 v;

    static F4 Set(float s) { return {_mm_set1_ps(s)}; }
    static F4 Zero() { return {_mm_setzero_ps()}; }
    // Every lane holds the bit pattern `bits`.
    static F4 FromBits(int bits) { return {_mm_castsi128_ps(_mm_set1_epi32(bits))}; }
    static F4 Load(const float* p) { return {_mm_loadu_ps(p)}; }
    // base[index[k]] in lane k.
    static F4 Gather(const float* base, const int* index) {
        return {_mm_setr_ps(base[index[0]], base[index[1]], base[index[2]], base[index[3]])};
    }
    static void Store(float* p, F4 a) { _mm_storeu_ps(p, a.v); }

    // Four consecutive Vector3 (12 floats) into lanes of x, y and z, and back.
    static void Load3(const Vector3* p, F4& x, F4& y, F4& z) {
        const float* f = &p->x;
        Deinterleave(_mm_loadu_ps(f), _mm_loadu_ps(f + 4), _mm_loadu_ps(f + 8), x.v, y.v, z.v);
    }
    static void Store3(Vector3* p, F4 x, F4 y, F4 z) {
        __m128 a, b, c;
        Interleave(x.v, y.v, z.v, a, b, c);
        float* f = &p->x;
        _mm_storeu_ps(f, a);
        _mm_storeu_ps(f + 4, b);
        _mm_storeu_ps(f + 8, c);
    }

    // Four consecutive Vector2 into lanes of u and v.
    static void Load2(const Vector2* p, F4& u, F4& v) {
        const float* f = &p->x;
        const __m128 a = _mm_loadu_ps(f), b = _mm_loadu_ps(f + 4);  // u0 v0 u1 v1 | u2 v2 u3 v3
        u.v = _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
        v.v = _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
    }
    // Lanes of x, y, z and w into four consecutive Vector4.
    static void Store4(Vector4* p, F4 x, F4 y, F4 z, F4 w) {
        _MM_TRANSPOSE4_PS(x.v, y.v, z.v, w.v);
        float* f = &p->x;
        _mm_storeu_ps(f, x.v);
        _mm_storeu_ps(f + 4, y.v);
        _mm_storeu_ps(f + 8, z.v);
        _mm_storeu_ps(f + 12, w.v);
    }

    // a = x0 y0 z0 x1 | b = y1 z1 x2 y2 | c = z2 x3 y3 z3  ->  x, y, z lanes. Data movement only;
    // F8 shuffles its two 128-bit halves the same way.
    static void Deinterleave(__m128 a, __m128 b, __m128 c, __m128& x, __m128& y, __m128& z) {
        const __m128 u = _mm_shuffle_ps(b, c, _MM_SHUFFLE(2, 1, 3, 2));  // x2 y2 x3 y3
        const __m128 t = _mm_shuffle_ps(a, b, _MM_SHUFFLE(0, 0, 1, 1));  // y0 y0 y1 y1
        const __m128 w = _mm_shuffle_ps(a, b, _MM_SHUFFLE(1, 1, 2, 2));  // z0 z0 z1 z1
        x = _mm_shuffle_ps(a, u, _MM_SHUFFLE(2, 0, 3, 0));
        y = _mm_shuffle_ps(t, u, _MM_SHUFFLE(3, 1, 2, 0));
        z = _mm_shuffle_ps(w, c, _MM_SHUFFLE(3, 0, 2, 0));
    }
    // x, y, z lanes  ->  a = x0 y0 z0 x1 | b = y1 z1 x2 y2 | c = z2 x3 y3 z3.
    static void Interleave(__m128 x, __m128 y, __m128 z, __m128& a, __m128& b, __m128& c) {
        const __m128 xy01 = _mm_unpacklo_ps(x, y);                          // x0 y0 x1 y1
        const __m128 xy23 = _mm_unpackhi_ps(x, y);                          // x2 y2 x3 y3
        const __m128 z0x1 = _mm_shuffle_ps(z, x, _MM_SHUFFLE(1, 1, 0, 0));  // z0 z0 x1 x1
        const __m128 y1z1 = _mm_shuffle_ps(y, z, _MM_SHUFFLE(1, 1, 1, 1));  // y1 y1 z1 z1
        const __m128 z2x3 = _mm_shuffle_ps(z, x, _MM_SHUFFLE(3, 3, 2, 2));  // z2 z2 x3 x3
        const __m128 y3z3 = _mm_shuffle_ps(y, z, _MM_SHUFFLE(3, 3, 3, 3));  // y3 y3 z3 z3
        a = _mm_shuffle_ps(xy01, z0x1, _MM_SHUFFLE(2, 0, 1, 0));
        b = _mm_shuffle_ps(y1z1, xy23, _MM_SHUFFLE(1, 0, 2, 0));
        c = _mm_shuffle_ps(z2x3, y3z3, _MM_SHUFFLE(2, 0, 2, 0));
    }
};

inline F4 operator+(F4 a, F4 b) { return {_mm_add_ps(a.v, b.v)}; }
inline F4 operator-(F4 a, F4 b) { return {_mm_sub_ps(a.v, b.v)}; }
inline F4 operator*(F4 a, F4 b) { return {_mm_mul_ps(a.v, b.v)}; }
inline F4 operator/(F4 a, F4 b) { return {_mm_div_ps(a.v, b.v)}; }
inline F4 Sqrt(F4 a) { return {_mm_sqrt_ps(a.v)}; }
// All-ones lanes where a < b (a > b); false for NaN, as the scalar comparison.
inline F4 Less(F4 a, F4 b) { return {_mm_cmplt_ps(a.v, b.v)}; }
inline F4 Greater(F4 a, F4 b) { return {_mm_cmpgt_ps(a.v, b.v)}; }
inline F4 GreaterEqual(F4 a, F4 b) { return {_mm_cmpge_ps(a.v, b.v)}; }
// All-ones lanes where a != b, true for NaN, as the scalar comparison.
inline F4 NotEqual(F4 a, F4 b) { return {_mm_cmpneq_ps(a.v, b.v)}; }
// All-ones lanes where a or b is NaN.
inline F4 Unordered(F4 a, F4 b) { return {_mm_cmpunord_ps(a.v, b.v)}; }
// mask ? a : b, lane by lane; the chosen value's bits pass unchanged.
inline F4 Select(F4 mask, F4 a, F4 b) { return {_mm_or_ps(_mm_and_ps(mask.v, a.v), _mm_andnot_ps(mask.v, b.v))}; }
// Bitwise operations on the lanes' bit patterns (masks, absolute values, exponents).
inline F4 BitAnd(F4 a, F4 b) { return {_mm_and_ps(a.v, b.v)}; }
inline F4 BitOr(F4 a, F4 b) { return {_mm_or_ps(a.v, b.v)}; }
inline F4 BitNot(F4 a) { return {_mm_xor_ps(a.v, _mm_castsi128_ps(_mm_set1_epi32(-1)))}; }
// The bit pattern minus `k`, as a 32-bit integer.
inline F4 SubFromBits(F4 a, int k) {
    return {_mm_castsi128_ps(_mm_sub_epi32(_mm_castps_si128(a.v), _mm_set1_epi32(k)))};
}
// Bit i set where lane i's mask is set.
inline int LaneBits(F4 mask) { return _mm_movemask_ps(mask.v); }

#if defined(SQUISH_KERNEL_WITH_AVX2)
// ---------------------------------------------------------------------------------------------
// F8: eight lanes of AVX2 (only in the file compiled for it; chosen at run time)
// ---------------------------------------------------------------------------------------------
struct F8 {
    static constexpr int kLanes = 8;
    static constexpr bool kFusedMultiply = true;  // MultiplySubtract (the AVX2 flavour also needs FMA)
    __m256 v;

    static F8 Set(float s) { return {_mm256_set1_ps(s)}; }
    static F8 Zero() { return {_mm256_setzero_ps()}; }
    static F8 FromBits(int bits) { return {_mm256_castsi256_ps(_mm256_set1_epi32(bits))}; }
    static F8 Load(const float* p) { return {_mm256_loadu_ps(p)}; }
    static F8 Gather(const float* base, const int* index) {
        return {_mm256_i32gather_ps(base, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index)), 4)};
    }
    static void Store(float* p, F8 a) { _mm256_storeu_ps(p, a.v); }

    // Eight consecutive Vector3 (24 floats) into lanes of x, y and z, and back:
    //   a = x0 y0 z0 x1 y1 z1 x2 y2 | b = z2 x3 y3 z3 x4 y4 z4 x5 | c = y5 z5 x6 y6 z6 x7 y7 z7.
    // Two blends gather one component's eight values (out of order), one permute orders them.
    static void Load3(const Vector3* p, F8& x, F8& y, F8& z) {
        const float* f = &p->x;
        const __m256 a = _mm256_loadu_ps(f), b = _mm256_loadu_ps(f + 8), c = _mm256_loadu_ps(f + 16);
        // Blend masks: bit k takes lane k from the second operand.
        const __m256 tx = _mm256_blend_ps(_mm256_blend_ps(a, b, 0b10010010), c, 0b00100100);  // x0 x3 x6 x1 x4 x7 x2 x5
        const __m256 ty = _mm256_blend_ps(_mm256_blend_ps(a, b, 0b00100100), c, 0b01001001);  // y5 y0 y3 y6 y1 y4 y7 y2
        const __m256 tz = _mm256_blend_ps(_mm256_blend_ps(a, b, 0b01001001), c, 0b10010010);  // z2 z5 z0 z3 z6 z1 z4 z7
        x.v = _mm256_permutevar8x32_ps(tx, _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5));
        y.v = _mm256_permutevar8x32_ps(ty, _mm256_setr_epi32(1, 4, 7, 2, 5, 0, 3, 6));
        z.v = _mm256_permutevar8x32_ps(tz, _mm256_setr_epi32(2, 5, 0, 3, 6, 1, 4, 7));
    }
    static void Store3(Vector3* p, F8 x, F8 y, F8 z) {
        // The inverse of Load3: each component is permuted to where the outputs take it from
        // (the blends are Load3's).
        const __m256 px = _mm256_permutevar8x32_ps(x.v, _mm256_setr_epi32(0, 3, 6, 1, 4, 7, 2, 5));
        const __m256 py = _mm256_permutevar8x32_ps(y.v, _mm256_setr_epi32(5, 0, 3, 6, 1, 4, 7, 2));
        const __m256 pz = _mm256_permutevar8x32_ps(z.v, _mm256_setr_epi32(2, 5, 0, 3, 6, 1, 4, 7));
        // px = x0 x3 x6 x1 x4 x7 x2 x5, py = y5 y0 y3 y6 y1 y4 y7 y2, pz = z2 z5 z0 z3 z6 z1 z4 z7.
        const __m256 a = _mm256_blend_ps(_mm256_blend_ps(px, py, 0b10010010), pz, 0b00100100);
        const __m256 b = _mm256_blend_ps(_mm256_blend_ps(px, py, 0b00100100), pz, 0b01001001);
        const __m256 c = _mm256_blend_ps(_mm256_blend_ps(px, py, 0b01001001), pz, 0b10010010);
        float* f = &p->x;
        _mm256_storeu_ps(f, a);
        _mm256_storeu_ps(f + 8, b);
        _mm256_storeu_ps(f + 16, c);
    }

    // Eight consecutive Vector2 into lanes of u and v.
    static void Load2(const Vector2* p, F8& u, F8& v) {
        const float* f = &p->x;
        const __m256 a = _mm256_loadu_ps(f), b = _mm256_loadu_ps(f + 8);
        // Within each 128-bit half: u0 u1 u4 u5 | u2 u3 u6 u7; the permute puts them in order.
        const __m256 pu = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
        const __m256 pv = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
        u.v = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(pu), _MM_SHUFFLE(3, 1, 2, 0)));
        v.v = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(pv), _MM_SHUFFLE(3, 1, 2, 0)));
    }
    // Lanes of x, y, z and w into eight consecutive Vector4.
    static void Store4(Vector4* p, F8 x, F8 y, F8 z, F8 w) {
        const __m256 xy0 = _mm256_unpacklo_ps(x.v, y.v);  // x0 y0 x1 y1 | x4 y4 x5 y5
        const __m256 xy1 = _mm256_unpackhi_ps(x.v, y.v);  // x2 y2 x3 y3 | x6 y6 x7 y7
        const __m256 zw0 = _mm256_unpacklo_ps(z.v, w.v);
        const __m256 zw1 = _mm256_unpackhi_ps(z.v, w.v);
        const __m256 r0 = _mm256_shuffle_ps(xy0, zw0, _MM_SHUFFLE(1, 0, 1, 0));  // vertex 0 | 4
        const __m256 r1 = _mm256_shuffle_ps(xy0, zw0, _MM_SHUFFLE(3, 2, 3, 2));  // 1 | 5
        const __m256 r2 = _mm256_shuffle_ps(xy1, zw1, _MM_SHUFFLE(1, 0, 1, 0));  // 2 | 6
        const __m256 r3 = _mm256_shuffle_ps(xy1, zw1, _MM_SHUFFLE(3, 2, 3, 2));  // 3 | 7
        float* f = &p->x;
        _mm256_storeu_ps(f, _mm256_permute2f128_ps(r0, r1, 0x20));
        _mm256_storeu_ps(f + 8, _mm256_permute2f128_ps(r2, r3, 0x20));
        _mm256_storeu_ps(f + 16, _mm256_permute2f128_ps(r0, r1, 0x31));
        _mm256_storeu_ps(f + 24, _mm256_permute2f128_ps(r2, r3, 0x31));
    }
};

inline F8 operator+(F8 a, F8 b) { return {_mm256_add_ps(a.v, b.v)}; }
inline F8 operator-(F8 a, F8 b) { return {_mm256_sub_ps(a.v, b.v)}; }
inline F8 operator*(F8 a, F8 b) { return {_mm256_mul_ps(a.v, b.v)}; }
inline F8 operator/(F8 a, F8 b) { return {_mm256_div_ps(a.v, b.v)}; }
inline F8 Sqrt(F8 a) { return {_mm256_sqrt_ps(a.v)}; }
// a * b - c rounded once. Only where a loop wants exactly that (the exact error of a product):
// it is not a product followed by a subtraction, and nothing else here fuses.
inline F8 MultiplySubtract(F8 a, F8 b, F8 c) { return {_mm256_fmsub_ps(a.v, b.v, c.v)}; }
// Ordered, non-signalling: false for NaN, like the scalar < and >.
inline F8 Less(F8 a, F8 b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_LT_OQ)}; }
inline F8 Greater(F8 a, F8 b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_GT_OQ)}; }
inline F8 GreaterEqual(F8 a, F8 b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_GE_OQ)}; }
inline F8 NotEqual(F8 a, F8 b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_NEQ_UQ)}; }
inline F8 Unordered(F8 a, F8 b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_UNORD_Q)}; }
inline F8 Select(F8 mask, F8 a, F8 b) { return {_mm256_blendv_ps(b.v, a.v, mask.v)}; }
inline F8 BitAnd(F8 a, F8 b) { return {_mm256_and_ps(a.v, b.v)}; }
inline F8 BitOr(F8 a, F8 b) { return {_mm256_or_ps(a.v, b.v)}; }
inline F8 BitNot(F8 a) { return {_mm256_xor_ps(a.v, _mm256_castsi256_ps(_mm256_set1_epi32(-1)))}; }
inline F8 SubFromBits(F8 a, int k) {
    return {_mm256_castsi256_ps(_mm256_sub_epi32(_mm256_castps_si256(a.v), _mm256_set1_epi32(k)))};
}
inline int LaneBits(F8 mask) { return _mm256_movemask_ps(mask.v); }
#endif

}  // namespace squish::kernels::SQUISH_KERNEL_TARGET
