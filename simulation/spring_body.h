// What the two spring soft bodies (Jellyfier, MeshDeformer) share around their vertex loops: the
// mesh they deform, taken at start-up with its rest shape, and the write of each step's positions
// into it, which also puts a mesh right that code outside gave other vertices.
//
// Each body keeps its vertex state in its own float columns and steps them with its own kernels;
// the step reaches WriteIntoMesh as the body's own lambda, so the per-vertex loops are the
// bodies' and run as they did (no virtual call, no extra pass).
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "platform/engine.h"
#include "platform/mesh.h"
#include "simulation/vector3_columns.h"

namespace squish::spring_body {

// The object's own instance of the mesh in `filter` (null: the object has no MeshFilter). Null,
// after one error line naming `bodyType` and the object, when there is no mesh: the body then
// stays still.
[[nodiscard]] std::shared_ptr<Mesh> TakeMesh(MeshFilter* filter, const GameObject& object, std::string_view bodyType);

// A body of at least this many vertices has its vertex loops cut into pieces on the shared job
// pool; below it, handing pieces to other threads costs more than they save.
inline constexpr int kThreadedVertices = 8192;
// The least a piece takes (a multiple of every vector width, so each piece's columns start on a
// cache line).
inline constexpr int kPieceVertices = 2048;

// Calls body(begin, end) over pieces of [0, count): all of it at once on this thread for a small
// body, else pieces on JobPool::Shared(), all done when this returns. Each vertex's sums are its
// own, so any cut gives the same bits.
template <class Body>
void ForEachPiece(int count, Body&& body) {
    if (count <= 0) return;
    if (count < kThreadedVertices) return body(0, count);
    JobPool::Shared().ParallelFor(
        static_cast<std::size_t>(count), kPieceVertices,
        [&](std::size_t begin, std::size_t end) { body(static_cast<int>(begin), static_cast<int>(end)); });
}

// Rest positions and positions from the mesh's vertices, velocities zero: the three columns are
// sized here, once (the body's only allocation).
void CaptureRestShape(const Mesh& mesh, Vector3Columns& rest, Vector3Columns& position, Vector3Columns& velocity);

// Writes the body's `count` positions into `mesh` through `write(begin, end, out)`, which steps
// vertices [begin, end) and writes each new position to out[i] (Mesh::WriteVerticesAndRecalculate
// has the contract: on a large mesh and several threads, pieces are written on several threads at
// once), then the normals and what `what` asks for from them.
//
// A mesh that was given another vertex count behind the body's back takes the body's again: the
// body keeps its state, the mesh is sized to `count`, written in one piece, marked changed (it was
// written from outside) and recomputed by the whole-mesh calls, since the piecewise write needs
// the count to stay.
template <class Write>
void WriteIntoMesh(Mesh& mesh, int count, Write&& write, const Mesh::VertexWrite& what) {
    if (mesh.vertexCount() == count) {
        mesh.WriteVerticesAndRecalculate(write, what);
        return;
    }
    mesh.vertices.resize(static_cast<std::size_t>(count));
    write(0, count, mesh.vertices.data());
    mesh.MarkChanged();
    if (what.bounds) mesh.RecalculateBounds();
    if (what.tangents)
        mesh.RecalculateNormalsAndTangents();
    else
        mesh.RecalculateNormals();
}

}  // namespace squish::spring_body
