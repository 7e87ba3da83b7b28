// Smooth normals and uv tangents of a mesh, recomputed every frame while its positions move and
// its triangles stay.
//
// The result is defined by the plain walk: take the triangles in order and add each one's face
// terms (the area-weighted normal, and the u and v directions solved from the uv) into running
// sums of its three corners, starting from zero; then normalise each vertex's sum (the tangent
// after Gram-Schmidt against the normal). See kernels/shading_terms.h for the formulas.
//
// That walk is slow on a modern core: neighbouring triangles share corners, so most additions
// wait for the one before, one float operation at a time. Here the same sums are formed in
// another order that gives the same bits. A table built once from the triangles gives each
// triangle a slot for its terms and lists, per vertex, the slots of its triangles in triangle
// order. Each frame the terms of every triangle are computed into their slots, then every
// vertex adds its slots from zero in its listed order: the same additions of the same values
// in the same order as the walk, per vertex, so the same bits. Meshes made of grids of quads
// (every mesh the game builds) fall into runs: triangles whose corners are consecutive
// vertices, and consecutive vertices whose k-th triangles sit in consecutive slots. Those run
// as vector loops over columns, many triangles or vertices per instruction; whatever is not
// part of a run goes one at a time through the same formulas.
//
// On a pool of several threads (JobPool::Shared()) a large mesh goes in three sweeps instead of
// the parts' one: positions written and split, face terms, vertex sums and finish, each cut into
// pieces that write apart, runs cut into chunks so that the pieces come out even. Every term and
// every sum is the same as in the parts, so the bits are the same for any number of threads; what
// the single sweep gains in cache reuse the threads make up for above kThreadedVertices.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/job_pool.h"
#include "platform/base/math.h"
#include "platform/base/simd/cache_line_vector.h"
#include "platform/mesh/kernels/shading_kernels.h"

namespace squish {

// The arrays of a mesh that its shading reads and writes (Mesh::shadingArrays() gives them), so
// the shading knows nothing of the mesh type built on it.
struct MeshArrays {
    std::vector<Vector3>& vertices;  // written only by a Recalculate writer
    const std::vector<Vector2>& uv;
    const std::vector<int>& triangles;
    std::vector<Vector3>& normals;
    std::vector<Vector4>& tangents;
    std::uint64_t topologyVersion;  // changes whenever the triangles or the uv may have changed
    const std::string& name;        // for the log
};

class MeshShading {
public:
    // Writes mesh.normals (wantNormals) and mesh.tangents (wantTangents), resized to the vertex
    // count. Tangents need mesh.uv of the vertex count, and mesh.normals of it when wantNormals
    // is false. Rebuilds the table when the triangles or the uv may have changed
    // (the topology version or a size differs); nothing is allocated otherwise.
    // With a `writer`, the positions are first written by it, in pieces in increasing order
    // from vertex 0, each just before the triangles that read it (see
    // Mesh::WriteVerticesAndRecalculate); every vertex is written once, whatever is wanted.
    // On the threaded sweeps the writer is called for pieces on several threads at once, each
    // vertex once and the pieces in no set order.
    // `writerColumns`, when given, are the writer's own columns of the positions, read in place;
    // `bounds`, when given, gets the written positions (LaneBounds::Add()).
    void Recalculate(const MeshArrays& mesh, bool wantNormals, bool wantTangents, kernels::VertexWriter writer = {},
                     ColumnPointers writerColumns = {}, kernels::LaneBounds* bounds = nullptr);

    // The plain walk itself, one Vector3 operation at a time: the definition of the result, and
    // what runs where no vector flavour does (the scalar flavour, the web build). Triangles
    // naming a vertex that does not exist add nothing. `sums` is its scratch.
    static void PlainWalk(const MeshArrays& mesh, bool wantNormals, bool wantTangents, std::vector<Vector3> (&sums)[3]);

    // Meshes of at least this many vertices take the threaded sweeps when the shared pool has
    // more than one thread: below it, waking the workers three times costs more than they win.
    static constexpr int kThreadedVertices = 8192;

    // How much of the mesh the vector loops cover (for tests and benchmarks).
    struct Coverage {
        int triangles = 0, trianglesInRuns = 0;
        int vertices = 0, verticesInRuns = 0;
        int skippedTriangles = 0;  // naming a vertex that does not exist: they add nothing
    };
    [[nodiscard]] Coverage coverage() const { return coverage_; }

private:
    void Build(const MeshArrays& mesh);
    // Cuts the work into parts, from what Build() made in slot order: (a face run or a loose
    // triangle, the slots made up to it).
    void Schedule(const std::vector<std::pair<bool, int>>& made);
    // The threaded sweeps' lists, from the table.
    void Chunk();
#if defined(SQUISH_KERNELS_X86)
    void RecalculateThreaded(JobPool& pool, kernels::ShadingWork& w);
#endif

    // What the table was built from.
    std::uint64_t builtFor_ = 0;
    std::size_t vertexCount_ = 0;
    std::size_t indexCount_ = 0;
    bool built_ = false;
    bool uvSplit_ = false;  // columns_[3] and [4] hold the uv of this table's version
    Coverage coverage_;

    std::vector<kernels::FaceRun> faceRuns_;
    std::vector<int> looseFaces_[4];  // triangles outside runs, in columns: a, b, c, slot
    std::vector<kernels::VertexRun> vertexRuns_;
    std::vector<int> runSlots_;
    std::vector<int> looseVertices_;  // per vertex outside runs: vertex, first, degree (into looseSlots_)
    std::vector<int> looseSlots_;
    std::vector<int> looseSteps_;   // see kernels::ShadingWork::looseSteps
    std::vector<float> looseSums_;  // their running sums between steps, 9 floats each
    std::vector<kernels::ShadingPart> parts_;

    // The threaded sweeps' work: runs in chunks of at most kChunk, each with the count of the
    // sweep's items (triangles, vertices) before it, loose vertices in one step each.
    std::vector<kernels::FaceRun> chunkFaceRuns_;
    std::vector<int> faceItemsBefore_;
    std::vector<kernels::VertexRun> chunkVertexRuns_;
    std::vector<int> chunkRunSlots_;
    std::vector<int> vertexItemsBefore_;
    std::vector<int> wholeLooseSteps_;
    kernels::LaneBounds pieceBounds_[JobPool::kMaxThreads];

    std::vector<Vector3> plainSums_[3];  // PlainWalk()'s scratch
    CacheLineVector<float> columns_[5];  // positions x, y, z and uv, per vertex
    CacheLineVector<float> terms_[9];    // face terms per slot
};

}  // namespace squish
