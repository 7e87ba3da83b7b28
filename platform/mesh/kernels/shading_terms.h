// Normals and tangents of a mesh, term by term, the plain way: what one triangle adds (its face
// terms) and how one vertex turns its sums into a normal and a tangent. Mesh's recomputation
// (mesh_shading.h) is built from these; its vector loops (shading_loops.h) run the same float
// operations in the same order in every lane, and use these for the lanes they leave over.
#pragma once

#include <cmath>
#include <limits>

#include "platform/base/geometry.h"
#include "platform/base/math.h"

namespace squish::kernels {

// Structure-of-arrays storage the recomputation works in.
struct ShadingColumns {
    float* px = nullptr;  // positions, per vertex
    float* py = nullptr;
    float* pz = nullptr;
    float* u = nullptr;  // texture coordinates, per vertex (tangents only)
    float* v = nullptr;
    // Face terms, per slot: the normal (x, y, z), the u direction, the v direction.
    float* term[9] = {};
};

// A run of triangles: triangle k has corners (a + k, b + k, c + k) and its terms go to slot
// `slot + k`. Regular grids of quads are made of such runs.
struct FaceRun {
    int a = 0, b = 0, c = 0;
    int count = 0;
    int slot = 0;
};

// Vertices in more triangles than this are not put in runs.
inline constexpr int kMostRunDegree = 8;

// A run of vertices: vertex first + l is in `degree` triangles, the k-th of which (in triangle
// order) has its terms in slot runSlots[slots + k] + l.
struct VertexRun {
    int first = 0;
    int count = 0;
    int degree = 0;
    int slots = 0;
};

// The bounds of a mesh's vertices, defined so that vector loops and pieces of vertices give the
// same bits: vertex i goes to lane i % kBoundsLanes, where each axis keeps x < lo ? x : lo and
// x > hi ? x : hi from +inf and -inf (a NaN coordinate is never taken); then the lanes are
// combined the same way in lane order.
inline constexpr int kBoundsLanes = 8;

struct LaneBounds {
    float lo[3][kBoundsLanes], hi[3][kBoundsLanes];

    LaneBounds() {
        for (int a = 0; a < 3; ++a)
            for (int l = 0; l < kBoundsLanes; ++l) {
                lo[a][l] = std::numeric_limits<float>::infinity();
                hi[a][l] = -std::numeric_limits<float>::infinity();
            }
    }
    // Vertex i at p, one at a time.
    void Add(int i, Vector3 p) {
        const int l = i % kBoundsLanes;
        const float c[3] = {p.x, p.y, p.z};
        for (int a = 0; a < 3; ++a) {
            lo[a][l] = c[a] < lo[a][l] ? c[a] : lo[a][l];
            hi[a][l] = c[a] > hi[a][l] ? c[a] : hi[a][l];
        }
    }
    [[nodiscard]] Bounds Result() const {
        float mn[3], mx[3];
        for (int a = 0; a < 3; ++a) {
            mn[a] = lo[a][0], mx[a] = hi[a][0];
            for (int l = 1; l < kBoundsLanes; ++l) {
                mn[a] = lo[a][l] < mn[a] ? lo[a][l] : mn[a];
                mx[a] = hi[a][l] > mx[a] ? hi[a][l] : mx[a];
            }
        }
        return Bounds::FromMinMax({mn[0], mn[1], mn[2]}, {mx[0], mx[1], mx[2]});
    }
};

// What triangle (pa, pb, pc) with texture coordinates (wa, wb, wc) adds to its corners' sums:
//   normal = Cross(e1, e2), e1 = pb - pa, e2 = pc - pa (its length is twice the area, so the
//   sums weigh faces by area);
//   u direction = (e1 t2 - e2 t1) r, v direction = (e2 s1 - e1 s2) r, with (s1, t1), (s2, t2) the
//   uv steps and r = 1 / (s1 t2 - s2 t1): the solution of e1 = s1 T + t1 B, e2 = s2 T + t2 B.
// A triangle whose uv has no extent (det 0) adds nothing to the tangent sums (uvExtent false,
// directions +0).
struct TriangleTerms {
    Vector3 normal, u, v;
    bool uvExtent = false;
};

inline TriangleTerms TermsOf(Vector3 pa, Vector3 pb, Vector3 pc, Vector2 wa, Vector2 wb, Vector2 wc, bool tangents) {
    TriangleTerms out;
    const Vector3 e1 = pb - pa, e2 = pc - pa;
    out.normal = Cross(e1, e2);
    if (!tangents) return out;
    const float s1 = wb.x - wa.x, s2 = wc.x - wa.x;
    const float t1 = wb.y - wa.y, t2 = wc.y - wa.y;
    const float det = s1 * t2 - s2 * t1;
    out.uvExtent = det != 0.0f;
    if (out.uvExtent) {
        const float r = 1.0f / det;
        out.u = (e1 * t2 - e2 * t1) * r;
        out.v = (e2 * s1 - e1 * s2) * r;
    }
    return out;
}

// TermsOf() triangle (a, b, cc) of the columns into slot s. A triangle without uv extent stores
// +0, and adding +0 to a sum that started at +0 changes no bit (such a sum is never -0).
inline void FaceTerms(const ShadingColumns& c, int a, int b, int cc, int s, bool normals, bool tangents) {
    const auto at = [&](int i) { return Vector3{c.px[i], c.py[i], c.pz[i]}; };
    const auto uvAt = [&](int i) { return tangents ? Vector2{c.u[i], c.v[i]} : Vector2{}; };
    const TriangleTerms t = TermsOf(at(a), at(b), at(cc), uvAt(a), uvAt(b), uvAt(cc), tangents);
    if (normals) c.term[0][s] = t.normal.x, c.term[1][s] = t.normal.y, c.term[2][s] = t.normal.z;
    if (tangents) {
        c.term[3][s] = t.u.x, c.term[4][s] = t.u.y, c.term[5][s] = t.u.z;
        c.term[6][s] = t.v.x, c.term[7][s] = t.v.y, c.term[8][s] = t.v.z;
    }
}

// The unit vector s / |s|, zero when |s| is 0.
inline Vector3 NormalizeOrZero(Vector3 s) {
    const float len = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
    return len > 0.0f ? Vector3{s.x / len, s.y / len, s.z / len} : Vector3{};
}

// The tangent of one vertex from its normal nn and its u and v direction sums ts and bs:
// Gram-Schmidt against the normal, w = the handedness of (normal, u, v).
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

// Vertex v: the sums of its triangles' terms (slots[k] + shift, k < degree), from zero in the
// listed order, then normals[v] (wantNormals; else the one there is used) and tangents[v].
inline void ShadeVertex(const ShadingColumns& c, const int* slots, int degree, int shift, Vector3* normals,
                        Vector4* tangents, int v, bool wantNormals, bool wantTangents) {
    Vector3 n, ts, bs;
    for (int k = 0; k < degree; ++k) {
        const int s = slots[k] + shift;
        if (wantNormals) n = n + Vector3{c.term[0][s], c.term[1][s], c.term[2][s]};
        if (wantTangents) {
            ts = ts + Vector3{c.term[3][s], c.term[4][s], c.term[5][s]};
            bs = bs + Vector3{c.term[6][s], c.term[7][s], c.term[8][s]};
        }
    }
    if (wantNormals) normals[v] = NormalizeOrZero(n);
    if (wantTangents) tangents[v] = TangentOf(normals[v], ts, bs);
}

}  // namespace squish::kernels
