// The vector loops of Mesh's normal and tangent recomputation (see mesh_shading.h): splitting
// positions and uv into columns, the face terms of triangle runs, and the sums and finish of
// vertex runs. One flavour per vector instruction set (SSE2 or AVX2, by ActiveIsa()); each
// gives, lane by lane, the bits of the plain functions in shading_terms.h. Where there is no
// vector flavour (the scalar flavour, other processors) the recomputation is the plain walk.
#pragma once

#include "platform/base/math.h"
#include "platform/base/simd/column_pointers.h"
#include "platform/base/simd/kernel_isa.h"
#include "platform/mesh/kernels/shading_terms.h"

namespace squish::kernels {

// Writes the positions of vertices [begin, end) into out[begin, end): how a mesh whose every
// vertex moves each frame has its new positions written piece by piece while its normals are
// recomputed (see Mesh::WriteVerticesAndRecalculate).
struct VertexWriter {
    void (*write)(void* context, int begin, int end, Vector3* out) = nullptr;
    void* context = nullptr;
};

// What one recomputation works on.
struct ShadingWork {
    Vector3* positions = nullptr;
    // When set, ShadeParts() has it write positions [0, n) piece by piece into `positions`,
    // each piece just before the first part that reads it, and
    // splits each piece into the position columns while it is still in the near caches, unless
    // the columns are the writer's own (writerColumns: it writes them with the piece).
    // SplitColumns() then leaves the positions alone.
    VertexWriter writer;
    bool writerColumns = false;
    LaneBounds* bounds = nullptr;  // with a writer: the pieces' bounds go in here
    const Vector2* uv = nullptr;   // tangents only
    int vertexCount = 0;
    ShadingColumns columns;
    const FaceRun* faceRuns = nullptr;
    const VertexRun* vertexRuns = nullptr;
    const int* runSlots = nullptr;
    const int* looseFaces[4] = {};       // triangles outside runs, in columns: a, b, c, slot
    const int* looseVertices = nullptr;  // per vertex outside runs: vertex, first, degree (into looseSlots)
    const int* looseSlots = nullptr;
    // Vertices outside runs add up their slots in steps, each once the slots it adds are made
    // (a vertex on the edge between two grids far apart in slot order waits for the second in a
    // step of its own): per step the loose vertex, its slots [begin, end) in looseSlots, and
    // kFirstStep / kLastStep. Between steps the running sums wait in looseSums (9 floats a loose
    // vertex, side by side).
    const int* looseSteps = nullptr;
    float* looseSums = nullptr;
    Vector3* normals = nullptr;
    Vector4* tangents = nullptr;
    bool wantNormals = false;  // else the normals are read, for the tangents
    bool wantTangents = false;
};

// A part of the work: face runs [faceRuns, faceRunsEnd) and loose faces [looseFaces,
// looseFacesEnd) make their terms, then vertex runs and loose vertices in their ranges add theirs
// up and are finished. The recomputation goes through a list of such parts, in an order in
// which every vertex comes after all its triangles and soon after them, while their terms are
// still in the near caches.
struct ShadingPart {
    int faceRuns = 0, faceRunsEnd = 0;
    int looseFaces = 0, looseFacesEnd = 0;
    int vertexRuns = 0, vertexRunsEnd = 0;
    int looseSteps = 0, looseStepsEnd = 0;
    int verticesRead = 0;  // its triangles read positions below this index (and no part before it reads more)
};

inline constexpr int kFirstStep = 1, kLastStep = 2;

// A piece of one sweep of the threaded recomputation: runs [runs, runsEnd) of w.faceRuns (or
// w.vertexRuns), and loose faces (or loose steps) [loose, looseEnd).
struct ShadingRange {
    int runs = 0, runsEnd = 0;
    int loose = 0, looseEnd = 0;
};

// LaneBounds::Add() for points [0, count), in vectors where there is a vector flavour.
void AddBounds(LaneBounds& bounds, const Vector3* points, int count) noexcept;

#if defined(SQUISH_KERNELS_X86)
// Positions (unless w.writer is set) and, when w.uv is set, uv into columns.
void SplitColumns(const ShadingWork& w) noexcept;
// The parts, in order.
void ShadeParts(const ShadingWork& w, const ShadingPart* parts, int count) noexcept;
// The three sweeps of the threaded recomputation, each on a piece of its own: the writer's
// vertices [begin, end) (begin a multiple of kBoundsLanes) written, split and bounded into
// `bounds` (may be null); the face terms of a range; the sums and finish of a range of vertices.
// Pieces of one sweep may run at the same time; each sweep must be finished before the next.
void PrepareRange(const ShadingWork& w, int begin, int end, LaneBounds* bounds) noexcept;
void ShadeFaceRange(const ShadingWork& w, const ShadingRange& range) noexcept;
void ShadeVertexRange(const ShadingWork& w, const ShadingRange& range) noexcept;

namespace detail {
// The same two loops, once per flavour.
#define SQUISH_SHADING_ENTRIES                                                                \
    void SplitColumns(const ShadingWork& w) noexcept;                                         \
    void AddBounds(LaneBounds& bounds, const Vector3* points, int count) noexcept;            \
    void ShadeParts(const ShadingWork& w, const ShadingPart* parts, int count) noexcept;      \
    void PrepareRange(const ShadingWork& w, int begin, int end, LaneBounds* bounds) noexcept; \
    void ShadeFaceRange(const ShadingWork& w, const ShadingRange& range) noexcept;            \
    void ShadeVertexRange(const ShadingWork& w, const ShadingRange& range) noexcept;
namespace shading_sse2 {
SQUISH_SHADING_ENTRIES
}
namespace shading_avx2 {
SQUISH_SHADING_ENTRIES
}
#undef SQUISH_SHADING_ENTRIES
}  // namespace detail
#endif  // SQUISH_KERNELS_X86

}  // namespace squish::kernels
