// Mesh normals and tangents by scattering: each triangle's terms added into per-vertex sums in
// triangle order, then finished four vertices a step. A copy of Mesh's own code, kept as the
// yardstick: a faster Mesh is timed against it in the same run (bench/mesh_bench.cpp), so the
// ratio holds on a noisy machine.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include <emmintrin.h>
#include <xmmintrin.h>

#include "platform/mesh.h"

#define SQUISH_MESH_SSE 1

namespace squish::reference {

// Per-vertex sums in records of four floats (normals) and eight (u then v sums).
struct Scratch {
    std::vector<float> normalSum;
    std::vector<float> tangentSum;
};

namespace detail {

#if SQUISH_MESH_SSE
// Vertex i as (x, y, z, junk); the last vertex is read without running past the array.
inline __m128 Load3(const Vector3* v, int i, int last) {
    const float* p = &v[i].x;
    return i != last ? _mm_loadu_ps(p) : _mm_setr_ps(p[0], p[1], p[2], 0.0f);
}

// (a.y b.z - a.z b.y, a.z b.x - a.x b.z, a.x b.y - a.y b.x), as Cross().
inline __m128 Cross4(__m128 a, __m128 b) {
    const __m128 ayzx = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 azxy = _mm_shuffle_ps(a, a, _MM_SHUFFLE(3, 1, 0, 2));
    const __m128 byzx = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 bzxy = _mm_shuffle_ps(b, b, _MM_SHUFFLE(3, 1, 0, 2));
    return _mm_sub_ps(_mm_mul_ps(ayzx, bzxy), _mm_mul_ps(azxy, byzx));
}

inline void AddTo(float* sum, __m128 value) { _mm_storeu_ps(sum, _mm_add_ps(_mm_loadu_ps(sum), value)); }

inline __m128 Select(__m128 mask, __m128 a, __m128 b) { return _mm_or_ps(_mm_and_ps(mask, a), _mm_andnot_ps(mask, b)); }
#endif

#if !SQUISH_MESH_SSE
inline void AddTo3(float* sum, Vector3 v) {
    sum[0] += v.x;
    sum[1] += v.y;
    sum[2] += v.z;
}
#endif

// Unit vector s / |s|, zero when |s| is 0.
inline Vector3 NormalizeOrZero(float x, float y, float z) {
    const float len = std::sqrt(x * x + y * y + z * z);
    return len > 0.0f ? Vector3{x / len, y / len, z / len} : Vector3{};
}

// Tangent of one vertex from its normal n and its u and v direction sums ts and bs.
inline Vector4 TangentOf(Vector3 nn, Vector3 ts, Vector3 bs) {
    Vector3 o = ts - nn * Dot(nn, ts);
    float len = std::sqrt(o.x * o.x + o.y * o.y + o.z * o.z);
    if (!(len > 0.0f)) {
        // No usable u direction: any unit vector across the normal keeps shading defined.
        o = std::fabs(nn.x) < 0.9f ? Cross(nn, Vector3::Right()) : Cross(nn, Vector3::Up());
        len = std::sqrt(o.x * o.x + o.y * o.y + o.z * o.z);
        if (!(len > 0.0f)) return {1.0f, 0.0f, 0.0f, 1.0f};
    }
    const float handedness = Dot(Cross(nn, ts), bs) < 0.0f ? -1.0f : 1.0f;
    return {o.x / len, o.y / len, o.z / len, handedness};
}


}  // namespace detail

using namespace detail;

inline void AccumulateFaces(Mesh& mesh, Scratch& s, bool wantNormals, bool wantTangents) {
    auto& vertices = mesh.vertices;
    auto& uv = mesh.uv;
    auto& triangles = mesh.triangles;
    auto& normalSum_ = s.normalSum;
    auto& tangentSum_ = s.tangentSum;
    const size_t n = vertices.size();
    if (wantNormals) normalSum_.assign(n * 4, 0.0f);
    // One record of eight floats a vertex for tangents: u sum (x, y, z, -), then v sum
    // (x, y, z, -), so a triangle's updates touch one cache line per corner.
    if (wantTangents) tangentSum_.assign(n * 8, 0.0f);
    const Vector3* v = vertices.data();
    const Vector2* w = uv.data();
    float* sum = normalSum_.data();
    float* tan = tangentSum_.data();
    float* bit = tan ? tan + 4 : nullptr;
    const int* t = triangles.data();
    const size_t indexCount = triangles.size() - triangles.size() % 3;
#if SQUISH_MESH_SSE
    const int last = static_cast<int>(n) - 1;
#endif
    for (size_t k = 0; k < indexCount; k += 3) {
        const int a = t[k], b = t[k + 1], c = t[k + 2];
#if SQUISH_MESH_SSE
        const __m128 pa = Load3(v, a, last);
        const __m128 e1 = _mm_sub_ps(Load3(v, b, last), pa);
        const __m128 e2 = _mm_sub_ps(Load3(v, c, last), pa);
#else
        const Vector3 pa = v[a];
        const Vector3 e1 = v[b] - pa;
        const Vector3 e2 = v[c] - pa;
#endif
        if (wantNormals) {
            // The cross product's length is twice the triangle's area: summing it unnormalised
            // weighs every face by its area.
#if SQUISH_MESH_SSE
            const __m128 face = Cross4(e1, e2);
            AddTo(sum + a * 4, face);
            AddTo(sum + b * 4, face);
            AddTo(sum + c * 4, face);
#else
            const Vector3 face = Cross(e1, e2);
            AddTo3(sum + a * 4, face);
            AddTo3(sum + b * 4, face);
            AddTo3(sum + c * 4, face);
#endif
        }
        if (wantTangents) {
            // Solve e1 = s1 T + t1 B, e2 = s2 T + t2 B for the u direction T and the v direction
            // B; a triangle with degenerate uv contributes nothing.
            const Vector2 wa = w[a];
            const float s1 = w[b].x - wa.x, s2 = w[c].x - wa.x;
            const float t1 = w[b].y - wa.y, t2 = w[c].y - wa.y;
            const float det = s1 * t2 - s2 * t1;
            if (det == 0.0f) continue;
            const float r = 1.0f / det;
#if SQUISH_MESH_SSE
            const __m128 rr = _mm_set1_ps(r);
            const __m128 sdir =
                _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(e1, _mm_set1_ps(t2)), _mm_mul_ps(e2, _mm_set1_ps(t1))), rr);
            const __m128 tdir =
                _mm_mul_ps(_mm_sub_ps(_mm_mul_ps(e2, _mm_set1_ps(s1)), _mm_mul_ps(e1, _mm_set1_ps(s2))), rr);
            AddTo(tan + a * 8, sdir);
            AddTo(tan + b * 8, sdir);
            AddTo(tan + c * 8, sdir);
            AddTo(bit + a * 8, tdir);
            AddTo(bit + b * 8, tdir);
            AddTo(bit + c * 8, tdir);
#else
            const Vector3 sdir = (e1 * t2 - e2 * t1) * r;
            const Vector3 tdir = (e2 * s1 - e1 * s2) * r;
            AddTo3(tan + a * 8, sdir);
            AddTo3(tan + b * 8, sdir);
            AddTo3(tan + c * 8, sdir);
            AddTo3(bit + a * 8, tdir);
            AddTo3(bit + b * 8, tdir);
            AddTo3(bit + c * 8, tdir);
#endif
        }
    }
}

inline void FinishNormals(Mesh& mesh, Scratch& s) {
    auto& vertices = mesh.vertices;
    auto& normals = mesh.normals;
    auto& normalSum_ = s.normalSum;
    const size_t n = vertices.size();
    normals.resize(n);
    const float* sum = normalSum_.data();
    Vector3* out = normals.data();
    size_t i = 0;
#if SQUISH_MESH_SSE
    // Four vertices a step, transposed to one register per axis. The store of vertex i + 3 runs
    // one float into vertex i + 4, so the vector loop stops while that vertex still exists.
    const __m128 zero = _mm_setzero_ps();
    for (; i + 4 < n; i += 4) {
        __m128 x = _mm_loadu_ps(sum + i * 4), y = _mm_loadu_ps(sum + i * 4 + 4);
        __m128 z = _mm_loadu_ps(sum + i * 4 + 8), w = _mm_loadu_ps(sum + i * 4 + 12);
        _MM_TRANSPOSE4_PS(x, y, z, w);
        const __m128 len =
            _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z)));
        const __m128 ok = _mm_cmpgt_ps(len, zero);
        x = _mm_and_ps(ok, _mm_div_ps(x, len));
        y = _mm_and_ps(ok, _mm_div_ps(y, len));
        z = _mm_and_ps(ok, _mm_div_ps(z, len));
        w = zero;
        _MM_TRANSPOSE4_PS(x, y, z, w);
        float* o = &out[i].x;
        _mm_storeu_ps(o, x);
        _mm_storeu_ps(o + 3, y);
        _mm_storeu_ps(o + 6, z);
        _mm_storeu_ps(o + 9, w);
    }
#endif
    for (; i < n; ++i) out[i] = NormalizeOrZero(sum[i * 4], sum[i * 4 + 1], sum[i * 4 + 2]);
}

inline void FinishTangents(Mesh& mesh, Scratch& s) {
    auto& vertices = mesh.vertices;
    auto& normals = mesh.normals;
    auto& tangents = mesh.tangents;
    auto& tangentSum_ = s.tangentSum;
    const size_t n = vertices.size();
    tangents.resize(n);
    const float* tan = tangentSum_.data();
    const float* bit = tan + 4;
    const Vector3* nrm = normals.data();
    Vector4* out = tangents.data();
    size_t i = 0;
#if SQUISH_MESH_SSE
    // Four vertices a step. Lanes without a usable u direction are redone by the plain path.
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), minusOne = _mm_set1_ps(-1.0f);
    for (; i + 4 < n; i += 4) {
        const float* np = &nrm[i].x;  // reads one float of vertex i + 4 (it exists)
        __m128 nx = _mm_loadu_ps(np), ny = _mm_loadu_ps(np + 3), nz = _mm_loadu_ps(np + 6), nw = _mm_loadu_ps(np + 9);
        _MM_TRANSPOSE4_PS(nx, ny, nz, nw);
        __m128 tx = _mm_loadu_ps(tan + i * 8), ty = _mm_loadu_ps(tan + i * 8 + 8);
        __m128 tz = _mm_loadu_ps(tan + i * 8 + 16), tw = _mm_loadu_ps(tan + i * 8 + 24);
        _MM_TRANSPOSE4_PS(tx, ty, tz, tw);
        __m128 bx = _mm_loadu_ps(bit + i * 8), by = _mm_loadu_ps(bit + i * 8 + 8);
        __m128 bz = _mm_loadu_ps(bit + i * 8 + 16), bw = _mm_loadu_ps(bit + i * 8 + 24);
        _MM_TRANSPOSE4_PS(bx, by, bz, bw);
        const __m128 d = _mm_add_ps(_mm_add_ps(_mm_mul_ps(nx, tx), _mm_mul_ps(ny, ty)), _mm_mul_ps(nz, tz));
        __m128 ox = _mm_sub_ps(tx, _mm_mul_ps(nx, d));
        __m128 oy = _mm_sub_ps(ty, _mm_mul_ps(ny, d));
        __m128 oz = _mm_sub_ps(tz, _mm_mul_ps(nz, d));
        const __m128 len =
            _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(ox, ox), _mm_mul_ps(oy, oy)), _mm_mul_ps(oz, oz)));
        const __m128 cx = _mm_sub_ps(_mm_mul_ps(ny, tz), _mm_mul_ps(nz, ty));
        const __m128 cy = _mm_sub_ps(_mm_mul_ps(nz, tx), _mm_mul_ps(nx, tz));
        const __m128 cz = _mm_sub_ps(_mm_mul_ps(nx, ty), _mm_mul_ps(ny, tx));
        const __m128 h = _mm_add_ps(_mm_add_ps(_mm_mul_ps(cx, bx), _mm_mul_ps(cy, by)), _mm_mul_ps(cz, bz));
        __m128 hw = Select(_mm_cmplt_ps(h, zero), minusOne, one);
        ox = _mm_div_ps(ox, len);
        oy = _mm_div_ps(oy, len);
        oz = _mm_div_ps(oz, len);
        _MM_TRANSPOSE4_PS(ox, oy, oz, hw);
        _mm_storeu_ps(&out[i].x, ox);
        _mm_storeu_ps(&out[i + 1].x, oy);
        _mm_storeu_ps(&out[i + 2].x, oz);
        _mm_storeu_ps(&out[i + 3].x, hw);
        const int usable = _mm_movemask_ps(_mm_cmpgt_ps(len, zero));
        if (usable != 0xF)
            for (int lane = 0; lane < 4; ++lane)
                if (!(usable & (1 << lane))) {
                    const size_t j = i + static_cast<size_t>(lane);
                    out[j] = TangentOf(nrm[j], {tan[j * 8], tan[j * 8 + 1], tan[j * 8 + 2]},
                                       {bit[j * 8], bit[j * 8 + 1], bit[j * 8 + 2]});
                }
    }
#endif
    for (; i < n; ++i)
        out[i] = TangentOf(nrm[i], {tan[i * 8], tan[i * 8 + 1], tan[i * 8 + 2]},
                           {bit[i * 8], bit[i * 8 + 1], bit[i * 8 + 2]});
}

inline void RecalculateNormals(Mesh& mesh, Scratch& s) {
    AccumulateFaces(mesh, s, true, false);
    FinishNormals(mesh, s);
    mesh.MarkChanged();
}

inline void RecalculateTangents(Mesh& mesh, Scratch& s) {
    const size_t n = mesh.vertices.size();
    if (mesh.uv.size() != n) {
        mesh.tangents.assign(n, Vector4{1.0f, 0.0f, 0.0f, 1.0f});
        mesh.MarkChanged();
        return;
    }
    if (mesh.normals.size() != n) {
        AccumulateFaces(mesh, s, true, true);
        FinishNormals(mesh, s);
    } else {
        AccumulateFaces(mesh, s, false, true);
    }
    FinishTangents(mesh, s);
    mesh.MarkChanged();
}

inline void RecalculateNormalsAndTangents(Mesh& mesh, Scratch& s) {
    if (mesh.uv.size() != mesh.vertices.size()) {
        RecalculateNormals(mesh, s);
        RecalculateTangents(mesh, s);
        return;
    }
    AccumulateFaces(mesh, s, true, true);
    FinishNormals(mesh, s);
    FinishTangents(mesh, s);
    mesh.MarkChanged();
}

}  // namespace squish::reference

#undef SQUISH_MESH_SSE
