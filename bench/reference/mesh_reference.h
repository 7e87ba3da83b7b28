// Mesh normals and tangents written plainly: walk the triangles in order, add each face's terms
// into running per-vertex sums (from zero), one Vector3 operation at a time, then normalise per
// vertex. This is the definition Mesh's faster code must reproduce bit for bit
// (tests/platform/mesh_test.cpp), and the yardstick the soft-body references call where the
// behaviour calls RecalculateNormals() and RecalculateTangents(). It marks the mesh changed
// (MarkChanged()), as any code that writes a mesh's fields directly must.
#pragma once

#include <vector>

#include "platform/kernels/shading_terms.h"
#include "platform/mesh.h"

namespace squish::reference {

// Per-vertex sums kept between calls, so a timed frame allocates nothing.
struct Scratch {
    std::vector<Vector3> normalSum;
    std::vector<Vector3> tangentSum;
    std::vector<Vector3> bitangentSum;
};

// The per-vertex finish (normalising, Gram-Schmidt and handedness) is the plain function
// Mesh's loops use for their leftover lanes too.
using kernels::NormalizeOrZero;
using kernels::TangentOf;

inline void RecalculateNormals(Mesh& mesh, Scratch& s) {
    const auto& v = mesh.vertices;
    const auto& t = mesh.triangles;
    s.normalSum.assign(v.size(), Vector3{});
    for (size_t k = 0; k + 2 < t.size(); k += 3) {
        const int a = t[k], b = t[k + 1], c = t[k + 2];
        // The cross product's length is twice the triangle's area: summing it unnormalised
        // weighs every face by its area.
        const Vector3 face = Cross(v[b] - v[a], v[c] - v[a]);
        s.normalSum[a] = s.normalSum[a] + face;
        s.normalSum[b] = s.normalSum[b] + face;
        s.normalSum[c] = s.normalSum[c] + face;
    }
    mesh.normals.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) mesh.normals[i] = NormalizeOrZero(s.normalSum[i]);
    mesh.MarkChanged();
}

inline void RecalculateTangents(Mesh& mesh, Scratch& s) {
    const auto& v = mesh.vertices;
    const auto& w = mesh.uv;
    const auto& t = mesh.triangles;
    const size_t n = v.size();
    if (w.size() != n) {
        mesh.tangents.assign(n, Vector4{1.0f, 0.0f, 0.0f, 1.0f});
        mesh.MarkChanged();
        return;
    }
    if (mesh.normals.size() != n) RecalculateNormals(mesh, s);
    s.tangentSum.assign(n, Vector3{});
    s.bitangentSum.assign(n, Vector3{});
    for (size_t k = 0; k + 2 < t.size(); k += 3) {
        const int a = t[k], b = t[k + 1], c = t[k + 2];
        // Solve e1 = s1 T + t1 B, e2 = s2 T + t2 B for the u direction T and the v direction B;
        // a triangle with degenerate uv contributes nothing.
        const Vector3 e1 = v[b] - v[a], e2 = v[c] - v[a];
        const float s1 = w[b].x - w[a].x, s2 = w[c].x - w[a].x;
        const float t1 = w[b].y - w[a].y, t2 = w[c].y - w[a].y;
        const float det = s1 * t2 - s2 * t1;
        if (det == 0.0f) continue;
        const float r = 1.0f / det;
        const Vector3 sdir = (e1 * t2 - e2 * t1) * r;
        const Vector3 tdir = (e2 * s1 - e1 * s2) * r;
        for (int i : {a, b, c}) {
            s.tangentSum[i] = s.tangentSum[i] + sdir;
            s.bitangentSum[i] = s.bitangentSum[i] + tdir;
        }
    }
    mesh.tangents.resize(n);
    for (size_t i = 0; i < n; ++i)
        mesh.tangents[i] = TangentOf(mesh.normals[i], s.tangentSum[i], s.bitangentSum[i]);
    mesh.MarkChanged();
}

}  // namespace squish::reference
