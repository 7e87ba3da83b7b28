/*
 * Fills a mesh's arrays and derives its bounds, normals and tangents from them. Setters replace
 * one array whole and don't recompute anything, so callers ask for derived data after the
 * positions, uv and triangles are in place. Changes to uv or triangles go through MarkChanged(),
 * while the other setters and the recomputations call BumpVersion(). Normals and tangents come
 * from shading_, which works on the arrays that shadingArrays() hands it. MeshFilter adds
 * copy-on-access, so that a mesh shared by several owners can be edited through one of them.
 */
#include "platform/mesh/mesh.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace squish {

void Mesh::SetVertices(std::span<const Vector3> positions) {
    vertices.assign(positions.begin(), positions.end());
    BumpVersion();
}

void Mesh::SetNormals(std::span<const Vector3> values) {
    normals.assign(values.begin(), values.end());
    BumpVersion();
}

void Mesh::SetUVs(std::span<const Vector2> values) {
    uv.assign(values.begin(), values.end());
    MarkChanged();  // the recomputation keeps a copy of the uv
}

void Mesh::SetTangents(std::span<const Vector4> values) {
    tangents.assign(values.begin(), values.end());
    BumpVersion();
}

void Mesh::SetTriangles(std::span<const int> indices) {
    assert(indices.size() % 3 == 0 && "SetTriangles: give three indices per triangle");
#ifndef NDEBUG
    for (int i : indices)
        assert(i >= 0 && i < vertexCount() && "SetTriangles: an index is outside the vertices; set vertices first");
#endif
    triangles.assign(indices.begin(), indices.end());
    MarkChanged();
}

void Mesh::Clear() {
    vertices.clear();
    normals.clear();
    tangents.clear();
    uv.clear();
    triangles.clear();
    bounds = {};
    MarkChanged();
}

// =============================================================================================
// Recomputation
// =============================================================================================
// Bounds: the lanes of kernels::LaneBounds, in vectors where there are vector flavours.

void Mesh::RecalculateBounds() {
    // With no vertices the lanes would keep their starting +inf and -inf, an inverted box, so the
    // bounds are reset instead.
    if (vertices.empty()) {
        bounds = {};
        BumpVersion();
        return;
    }
    kernels::LaneBounds lanes;
    AddBounds(lanes, vertices.data(), vertexCount());
    bounds = lanes.Result();
    BumpVersion();
}

void Mesh::RecalculateNormals() {
    shading_.Recalculate(shadingArrays(), true, false);
    BumpVersion();
}

void Mesh::RecalculateTangents() {
    const size_t n = vertices.size();
    // Tangents need one uv per vertex; on a mismatch each vertex gets the constant tangent and the
    // normals stay untouched.
    if (uv.size() != n) {
        tangents.resize(n);
        std::fill(tangents.begin(), tangents.end(), Vector4{1.0f, 0.0f, 0.0f, 1.0f});
        BumpVersion();
        return;
    }
    // Without normals of every vertex, they are made first, as RecalculateNormals() makes them.
    shading_.Recalculate(shadingArrays(), normals.size() != n, true);
    BumpVersion();
}

void Mesh::RecalculateNormalsAndTangents() {
    if (uv.size() != vertices.size()) {
        RecalculateNormals();
        RecalculateTangents();
        return;
    }
    shading_.Recalculate(shadingArrays(), true, true);
    BumpVersion();
}

void Mesh::WriteVerticesAndRecalculate(kernels::VertexWriter writer, const VertexWrite& what) {
    const bool withUv = what.tangents && uv.size() == vertices.size();
    kernels::LaneBounds lanes;
    shading_.Recalculate(shadingArrays(), true, withUv, writer, what.columns, what.bounds ? &lanes : nullptr);
    // The lanes hold a result only after Recalculate() has run with a pointer to them.
    if (what.bounds) bounds = vertices.empty() ? Bounds{} : lanes.Result();
    if (what.tangents && !withUv) RecalculateTangents();  // without uv: every tangent (1, 0, 0, 1)
    BumpVersion();
}

// Copies the arrays, name and bounds, but not shading_, so the copy starts with its own
// recomputation state.
std::shared_ptr<Mesh> Mesh::Clone() const {
    auto copy = std::make_shared<Mesh>();
    copy->name = name;
    copy->vertices = vertices;
    copy->normals = normals;
    copy->tangents = tangents;
    copy->uv = uv;
    copy->triangles = triangles;
    copy->bounds = bounds;
    return copy;
}

std::shared_ptr<Mesh> MeshFilter::mesh() {
    if (!sharedMesh) return nullptr;
    // True on first access and again whenever sharedMesh has been pointed at another mesh;
    // otherwise the existing instance is returned without cloning.
    if (sharedMesh != instance_) {
        instance_ = sharedMesh->Clone();
        instance_->name = sharedMesh->name + " Instance";
        sharedMesh = instance_;
    }
    return instance_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> own) {
    // Both pointers now match, so mesh() returns this object itself, uncloned and not renamed.
    instance_ = own;
    sharedMesh = std::move(own);
}

}  // namespace squish
