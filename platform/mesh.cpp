#include "platform/mesh.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace squish {

void Mesh::SetVertices(std::span<const Vector3> positions) {
    vertices.assign(positions.begin(), positions.end());
    MarkChanged();
}

void Mesh::SetNormals(std::span<const Vector3> values) {
    normals.assign(values.begin(), values.end());
    MarkChanged();
}

void Mesh::SetUVs(std::span<const Vector2> values) {
    uv.assign(values.begin(), values.end());
    MarkChanged();
}

void Mesh::SetTangents(std::span<const Vector4> values) {
    tangents.assign(values.begin(), values.end());
    MarkChanged();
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

void Mesh::RecalculateBounds() {
    const size_t n = vertices.size();
    if (n == 0) {
        bounds = {};
        MarkChanged();
        return;
    }
    // Over the flat float array, one axis per running pair, so the compiler keeps six registers.
    const Vector3* v = vertices.data();
    float minX = v[0].x, minY = v[0].y, minZ = v[0].z;
    float maxX = minX, maxY = minY, maxZ = minZ;
    for (size_t i = 1; i < n; ++i) {
        const float x = v[i].x, y = v[i].y, z = v[i].z;
        minX = x < minX ? x : minX;
        maxX = x > maxX ? x : maxX;
        minY = y < minY ? y : minY;
        maxY = y > maxY ? y : maxY;
        minZ = z < minZ ? z : minZ;
        maxZ = z > maxZ ? z : maxZ;
    }
    bounds = Bounds::FromMinMax({minX, minY, minZ}, {maxX, maxY, maxZ});
    MarkChanged();
}

void Mesh::RecalculateNormals() {
    const size_t n = vertices.size();
    normals.resize(n);
    std::fill(normals.begin(), normals.end(), Vector3{});
    const Vector3* v = vertices.data();
    Vector3* out = normals.data();
    const int* t = triangles.data();
    const size_t indexCount = triangles.size() - triangles.size() % 3;
    // The cross product's length is twice the triangle's area: summing it unnormalised weighs
    // every face by its area.
    for (size_t k = 0; k < indexCount; k += 3) {
        const int a = t[k], b = t[k + 1], c = t[k + 2];
        const Vector3 pa = v[a];
        const Vector3 e1 = v[b] - pa;
        const Vector3 e2 = v[c] - pa;
        const Vector3 face = Cross(e1, e2);
        out[a] += face;
        out[b] += face;
        out[c] += face;
    }
    for (size_t i = 0; i < n; ++i) {
        const Vector3 s = out[i];
        const float len = std::sqrt(s.x * s.x + s.y * s.y + s.z * s.z);
        out[i] = len > 0.0f ? Vector3{s.x / len, s.y / len, s.z / len} : Vector3{};
    }
    MarkChanged();
}

void Mesh::RecalculateTangents() {
    const size_t n = vertices.size();
    tangents.resize(n);
    if (uv.size() != n) {
        std::fill(tangents.begin(), tangents.end(), Vector4{1.0f, 0.0f, 0.0f, 1.0f});
        MarkChanged();
        return;
    }
    if (normals.size() != n) RecalculateNormals();
    tangentSum_.resize(n);
    bitangentSum_.resize(n);
    std::fill(tangentSum_.begin(), tangentSum_.end(), Vector3{});
    std::fill(bitangentSum_.begin(), bitangentSum_.end(), Vector3{});
    const Vector3* v = vertices.data();
    const Vector2* w = uv.data();
    Vector3* tan = tangentSum_.data();
    Vector3* bit = bitangentSum_.data();
    const int* t = triangles.data();
    const size_t indexCount = triangles.size() - triangles.size() % 3;
    // Per triangle, solve e1 = s1 T + t1 B, e2 = s2 T + t2 B for the u direction T and the v
    // direction B; triangles with degenerate uv contribute nothing.
    for (size_t k = 0; k < indexCount; k += 3) {
        const int a = t[k], b = t[k + 1], c = t[k + 2];
        const Vector3 pa = v[a];
        const Vector3 e1 = v[b] - pa;
        const Vector3 e2 = v[c] - pa;
        const Vector2 wa = w[a];
        const float s1 = w[b].x - wa.x, s2 = w[c].x - wa.x;
        const float t1 = w[b].y - wa.y, t2 = w[c].y - wa.y;
        const float det = s1 * t2 - s2 * t1;
        if (det == 0.0f) continue;
        const float r = 1.0f / det;
        const Vector3 sdir = (e1 * t2 - e2 * t1) * r;
        const Vector3 tdir = (e2 * s1 - e1 * s2) * r;
        tan[a] += sdir;
        tan[b] += sdir;
        tan[c] += sdir;
        bit[a] += tdir;
        bit[b] += tdir;
        bit[c] += tdir;
    }
    const Vector3* nrm = normals.data();
    Vector4* out = tangents.data();
    for (size_t i = 0; i < n; ++i) {
        const Vector3 nn = nrm[i];
        const Vector3 ts = tan[i];
        Vector3 o = ts - nn * Dot(nn, ts);
        float len = std::sqrt(o.x * o.x + o.y * o.y + o.z * o.z);
        if (!(len > 0.0f)) {
            // No usable u direction: any unit vector across the normal keeps shading defined.
            o = std::fabs(nn.x) < 0.9f ? Cross(nn, Vector3::Right()) : Cross(nn, Vector3::Up());
            len = std::sqrt(o.x * o.x + o.y * o.y + o.z * o.z);
            if (!(len > 0.0f)) {
                out[i] = {1.0f, 0.0f, 0.0f, 1.0f};
                continue;
            }
        }
        const float handedness = Dot(Cross(nn, ts), bit[i]) < 0.0f ? -1.0f : 1.0f;
        out[i] = {o.x / len, o.y / len, o.z / len, handedness};
    }
    MarkChanged();
}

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
    if (sharedMesh != instance_) {
        instance_ = sharedMesh->Clone();
        instance_->name = sharedMesh->name + " Instance";
        sharedMesh = instance_;
    }
    return instance_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> own) {
    instance_ = own;
    sharedMesh = std::move(own);
}

}  // namespace squish
