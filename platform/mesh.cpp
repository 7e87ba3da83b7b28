/*
 * Stores a mesh's vertex data and recomputes its bounds, normals and tangents. Setters replace a
 * whole array and then record the change, through MarkChanged for uv and triangles and through
 * BumpVersion for the other arrays. The normal and tangent routes share shading_, which is told
 * which of the two to make; a uv array that does not match the vertex count leads to one constant
 * tangent instead. MeshFilter gives its object a private copy of a shared mesh the first time it
 * is asked for.
 */
#include "platform/mesh.h"

#include <algorithm>
#include <cassert>
#include <cmath>

// SQUISH_NO_SIMD builds the plain loops only (they give the same bits).
#if defined(__SSE2__) && !defined(SQUISH_NO_SIMD)
#include <emmintrin.h>
#include <xmmintrin.h>
#define SQUISH_MESH_SSE 1
#else
#define SQUISH_MESH_SSE 0
#endif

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
    // Indices are checked against the vertices present at this moment, and only in builds without
    // NDEBUG.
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
// Bounds: the plain per-vertex min and max; with SSE2 the same comparisons run four lanes at a
// time, which gives the same result.

void Mesh::RecalculateBounds() {
    const size_t n = vertices.size();
    // The code below seeds the extremes from vertex 0, so an empty mesh has to leave here.
    if (n == 0) {
        bounds = {};
        BumpVersion();
        return;
    }
    const Vector3* v = vertices.data();
    float minX = v[0].x, minY = v[0].y, minZ = v[0].z;
    float maxX = minX, maxY = minY, maxZ = minZ;
    size_t i = 1;
#if SQUISH_MESH_SSE
    if (n >= 5) {
        // Four vertices are twelve floats: three registers whose lanes hold a fixed pattern of
        // axes (x y z x | y z x y | z x y z), so each lane keeps one axis's extreme.
        const float* f = &v[0].x;
        // Reads vertices as one run of floats, which relies on Vector3 being three floats without
        // padding.
        __m128 lo0 = _mm_loadu_ps(f), lo1 = _mm_loadu_ps(f + 4), lo2 = _mm_loadu_ps(f + 8);
        __m128 hi0 = lo0, hi1 = lo1, hi2 = lo2;
        size_t k = 4;
        for (; k + 4 <= n; k += 4) {
            const float* q = f + k * 3;
            const __m128 a = _mm_loadu_ps(q), b = _mm_loadu_ps(q + 4), c = _mm_loadu_ps(q + 8);
            // The new value goes first because this instruction returns its second operand when
            // the comparison fails, NaN included, just as x < minX ? x : minX keeps the old value.
            lo0 = _mm_min_ps(a, lo0);
            lo1 = _mm_min_ps(b, lo1);
            lo2 = _mm_min_ps(c, lo2);
            hi0 = _mm_max_ps(a, hi0);
            hi1 = _mm_max_ps(b, hi1);
            hi2 = _mm_max_ps(c, hi2);
        }
        alignas(16) float lo[12], hi[12];
        _mm_store_ps(lo, lo0);
        _mm_store_ps(lo + 4, lo1);
        _mm_store_ps(lo + 8, lo2);
        _mm_store_ps(hi, hi0);
        _mm_store_ps(hi + 4, hi1);
        _mm_store_ps(hi + 8, hi2);
        // The twelve lanes are again x y z four times over, so steps of three fold the four
        // partial extremes of each axis into one.
        for (int j = 0; j < 12; j += 3) {
            minX = lo[j] < minX ? lo[j] : minX;
            minY = lo[j + 1] < minY ? lo[j + 1] : minY;
            minZ = lo[j + 2] < minZ ? lo[j + 2] : minZ;
            maxX = hi[j] > maxX ? hi[j] : maxX;
            maxY = hi[j + 1] > maxY ? hi[j + 1] : maxY;
            maxZ = hi[j + 2] > maxZ ? hi[j + 2] : maxZ;
        }
        // The plain loop goes on from the first vertex no vector step took: with 10 vertices, the
        // seed covers 0 to 3, one step covers 4 to 7, and 8 and 9 are left.
        i = k;
    }
#endif
    for (; i < n; ++i) {
        const float x = v[i].x, y = v[i].y, z = v[i].z;
        minX = x < minX ? x : minX;
        maxX = x > maxX ? x : maxX;
        minY = y < minY ? y : minY;
        maxY = y > maxY ? y : maxY;
        minZ = z < minZ ? z : minZ;
        maxZ = z > maxZ ? z : maxZ;
    }
    bounds = Bounds::FromMinMax({minX, minY, minZ}, {maxX, maxY, maxZ});
    BumpVersion();
}

void Mesh::RecalculateNormals() {
    shading_.Recalculate(*this, true, false);
    BumpVersion();
}

void Mesh::RecalculateTangents() {
    const size_t n = vertices.size();
    // Tangents need one uv per vertex. Otherwise each vertex gets the same tangent along x, so the
    // array still matches the vertices in length.
    if (uv.size() != n) {
        tangents.resize(n);
        std::fill(tangents.begin(), tangents.end(), Vector4{1.0f, 0.0f, 0.0f, 1.0f});
        BumpVersion();
        return;
    }
    // Without normals of every vertex, they are made first, as RecalculateNormals() makes them.
    shading_.Recalculate(*this, normals.size() != n, true);
    BumpVersion();
}

void Mesh::RecalculateNormalsAndTangents() {
    if (uv.size() != vertices.size()) {
        // Normals do not depend on uv and are still made; the second call then takes its
        // constant-tangent path.
        RecalculateNormals();
        RecalculateTangents();
        return;
    }
    shading_.Recalculate(*this, true, true);
    BumpVersion();
}

void Mesh::WriteVerticesAndRecalculate(kernels::VertexWriter writer, bool withTangents, kernels::PositionColumns columns) {
    if (withTangents && uv.size() != vertices.size()) {
        // The writer replaces the positions, so normals are remade in any case. No version bump
        // follows on this path because RecalculateTangents() makes it.
        shading_.Recalculate(*this, true, false, writer, columns);
        RecalculateTangents();  // without uv: every tangent (1, 0, 0, 1)
        return;
    }
    shading_.Recalculate(*this, true, withTangents, writer, columns);
    BumpVersion();
}

// Copies the data arrays, name and bounds only. The copy has a shading_ of its own, not this
// mesh's.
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
    // Clones once, then returns the same instance, since sharedMesh now points to it. Assigning
    // another mesh to sharedMesh makes the next call clone again.
    if (sharedMesh != instance_) {
        instance_ = sharedMesh->Clone();
        instance_->name = sharedMesh->name + " Instance";
        sharedMesh = instance_;
    }
    return instance_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> own) {
    // Setting both pointers makes mesh() return this mesh itself, without a clone. The copy must
    // come before the move, which empties own.
    instance_ = own;
    sharedMesh = std::move(own);
}

}  // namespace squish
