// Mesh normals and tangents written plainly: walk the triangles in order, add each face's terms
// into running per-vertex sums (from zero), one Vector3 operation at a time, then normalise per
// vertex (MeshShading::PlainWalk). This is the definition Mesh's vector loops must reproduce bit
// for bit (tests/platform/mesh/mesh_test.cpp), and the yardstick the soft-body references call where
// the behaviour calls RecalculateNormals() and RecalculateTangents(). It marks the mesh changed
// (MarkChanged()), as any code that writes a mesh's fields directly must.
#pragma once

#include <vector>

#include "platform/mesh.h"

namespace squish::reference {

// Per-vertex sums kept between calls, so a timed frame allocates nothing.
struct Scratch {
    std::vector<Vector3> sums[3];
};

inline void RecalculateNormals(Mesh& mesh, Scratch& s) {
    MeshShading::PlainWalk(mesh.shadingArrays(), true, false, s.sums);
    mesh.MarkChanged();
}

inline void RecalculateTangents(Mesh& mesh, Scratch& s) {
    const size_t n = mesh.vertices.size();
    if (mesh.uv.size() != n) {
        mesh.tangents.assign(n, Vector4{1.0f, 0.0f, 0.0f, 1.0f});
        mesh.MarkChanged();
        return;
    }
    MeshShading::PlainWalk(mesh.shadingArrays(), mesh.normals.size() != n, true, s.sums);
    mesh.MarkChanged();
}

}  // namespace squish::reference
