// Meshes: vertex data, triangle indices, bounds, and the per-frame recomputation of bounds,
// normals and tangents. Rendering data only; the GL renderer uploads it when `version` changes.
//
// Conventions (left-handed world, like a conventional component engine):
// - A triangle (a, b, c) faces the side from which it is seen clockwise; its face normal is
//   Cross(b - a, c - a). The GL renderer culls with glFrontFace(GL_CW) for that reason.
// - Tangents are (x, y, z, w): the direction of increasing u, and w = +1 or -1 such that the
//   bitangent (direction of increasing v) is Cross(normal, tangent.xyz) * w.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/mesh/mesh_shading.h"

namespace squish {

class Mesh {
public:
    std::string name;
    // Parallel per-vertex arrays; `normals`, `tangents` and `uv` are empty or vertex-sized.
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uv;
    std::vector<int> triangles;  // three vertex indices per triangle
    Bounds bounds;               // of `vertices`, in mesh-local units

    // Bumped by every operation below. After writing a field directly, call MarkChanged().
    [[nodiscard]] std::uint64_t version() const { return version_; }
    // Also drops what the normal and tangent recomputation keeps about `triangles` and `uv` (it
    // cannot know which field was written), so the next one rebuilds it.
    void MarkChanged() {
        ++version_;
        ++topologyVersion_;
    }
    // Bumped by SetTriangles(), SetUVs(), Clear() and MarkChanged(), not by the per-frame work
    // (SetVertices() and the recomputations): the triangles and uv the recomputation last saw.
    [[nodiscard]] std::uint64_t topologyVersion() const { return topologyVersion_; }

    [[nodiscard]] int vertexCount() const { return static_cast<int>(vertices.size()); }
    [[nodiscard]] int triangleCount() const { return static_cast<int>(triangles.size() / 3); }

    // Copies the positions; no allocation when the count is unchanged.
    void SetVertices(std::span<const Vector3> positions);
    // For a writer that has written `vertices` in place (the count unchanged): bumps the version
    // as SetVertices() does, and keeps what the recomputation knows of the triangles and uv.
    void MarkVerticesChanged() { BumpVersion(); }
    void SetNormals(std::span<const Vector3> values);
    void SetUVs(std::span<const Vector2> values);
    void SetTangents(std::span<const Vector4> values);
    // Indices must lie in [0, vertexCount()); checked with an assert.
    void SetTriangles(std::span<const int> indices);
    // Empties every array.
    void Clear();

    // Bounds of `vertices` (zero box for an empty mesh; NaN coordinates are left out). The
    // extremes are found as kernels::LaneBounds defines, so every way of making them agrees.
    void RecalculateBounds();
    // Smooth normals: each vertex gets the normalised sum of the area-weighted face normals of
    // its triangles. Vertices at the same position with separate indices stay separate (a seam
    // or a hard edge in the source mesh stays as authored). A vertex of no triangle, or whose
    // face normals cancel, gets (0, 0, 0).
    void RecalculateNormals();
    // Per-vertex tangents from `uv` (needs uv and normals; without uv every tangent is
    // (1, 0, 0, 1)). Orthogonalised against the normal (Gram-Schmidt), w = handedness.
    void RecalculateTangents();
    // RecalculateNormals() then RecalculateTangents() in one pass: the same results, bit for
    // bit, in less time (what a per-frame deformer wants).
    void RecalculateNormalsAndTangents();
    // Normals and tangents are defined by the plain walk over the triangles in order (see
    // mesh_shading.h); a table of the triangles is built on the first call and kept until the
    // triangles or the uv change, so later frames allocate nothing. Triangles naming a vertex
    // that does not exist add nothing (logged once).

    // For a deformer that moves every vertex each frame: the new positions, then normals (and
    // what `what` asks for) recomputed from them. write(begin, end, out) must write the new
    // position of vertex i to out[i] for every i in [begin, end), from the caller's own state
    // alone. The same results as writing every vertex, then RecalculateNormals() (or
    // RecalculateNormalsAndTangents()) and RecalculateBounds(), in less time: the mesh calls
    // `write` in pieces, in increasing order from vertex 0, each just before the first
    // triangles that read it, and takes each piece in while it is still in the near caches.
    // A mesh of MeshShading::kThreadedVertices or more, with a shared job pool of several
    // threads, calls `write` for a few large pieces on those threads at once, in no set order:
    // each call must then touch only the state of its own vertices. The vertex count stays.
    struct VertexWrite {
        bool tangents = false;
        bool bounds = false;
        // A writer that keeps its positions in float columns too passes them here: write() must
        // then have written them as well, and the mesh reads them there.
        ColumnPointers columns;
    };
    template <class Write>
    void WriteVerticesAndRecalculate(Write&& write, const VertexWrite& what) {
        using W = std::remove_reference_t<Write>;
        WriteVerticesAndRecalculate(kernels::VertexWriter{[](void* context, int begin, int end, Vector3* out) {
                                                              (*static_cast<W*>(context))(begin, end, out);
                                                          },
                                                          const_cast<void*>(static_cast<const void*>(&write))},
                                    what);
    }

    // How much of the last recomputation's table the vector loops cover.
    [[nodiscard]] MeshShading::Coverage shadingCoverage() const { return shading_.coverage(); }
    // The arrays the shading reads and writes, by reference.
    [[nodiscard]] MeshArrays shadingArrays() {
        return {vertices, uv, triangles, normals, tangents, topologyVersion_, name};
    }

    // A deep copy (scratch not included), with the same name and a fresh version.
    [[nodiscard]] std::shared_ptr<Mesh> Clone() const;

private:
    void BumpVersion() { ++version_; }
    void WriteVerticesAndRecalculate(kernels::VertexWriter writer, const VertexWrite& what);
    std::uint64_t version_ = 1;
    std::uint64_t topologyVersion_ = 1;
    MeshShading shading_;  // kept between calls (not copied by Clone())
};

// Holds the mesh an object draws and collides with.
class MeshFilter : public Component {
public:
    SQUISH_COMPONENT_KIND(MeshFilter, Component, kind::kMeshFilter);
    std::shared_ptr<Mesh> sharedMesh;  // the asset, possibly shared by many objects

    // This object's own mesh: copied from `sharedMesh` on first access and kept; from then on
    // `sharedMesh` is that copy too, so the renderer draws what the game deforms.
    [[nodiscard]] std::shared_ptr<Mesh> mesh();
    // Replaces the mesh with one this object owns (no copy is made).
    void SetMesh(std::shared_ptr<Mesh> own);

private:
    std::shared_ptr<Mesh> instance_;
};

}  // namespace squish
