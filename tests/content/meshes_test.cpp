// The procedural slime meshes: sizes, the engine's winding rule, smooth seamless normals, and a
// ripple surface whose uv agrees with the ripple's own grid.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "content/meshes.h"
#include "testkit/mesh_reference.h"
#include "tests/support/kernel_flavours.h"

namespace squish {
namespace {

// Every triangle's face normal Cross(b - a, c - a) points away from `inside`.
int InwardTriangles(const Mesh& mesh, Vector3 inside) {
    int inward = 0;
    for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
        const Vector3 a = mesh.vertices[static_cast<size_t>(mesh.triangles[t])];
        const Vector3 b = mesh.vertices[static_cast<size_t>(mesh.triangles[t + 1])];
        const Vector3 c = mesh.vertices[static_cast<size_t>(mesh.triangles[t + 2])];
        if (Dot(Cross(b - a, c - a), (a + b + c) / 3.0f - inside) <= 0.0f) ++inward;
    }
    return inward;
}

void ExpectCompleteArrays(const Mesh& mesh) {
    EXPECT_EQ(mesh.normals.size(), mesh.vertices.size());
    EXPECT_EQ(mesh.tangents.size(), mesh.vertices.size());
    EXPECT_EQ(mesh.uv.size(), mesh.vertices.size());
    EXPECT_EQ(mesh.triangles.size() % 3, 0u);
    for (int i : mesh.triangles) ASSERT_TRUE(i >= 0 && i < mesh.vertexCount());
}

TEST(SlimeMeshes, DetailsGiveTheAdvertisedVertexCounts) {
    struct Case {
        MeshDetail detail;
        int minimum, maximum;
    };
    for (Case c : {Case{MeshDetail::Low, 2000, 3000}, Case{MeshDetail::Medium, 9000, 11000},
                   Case{MeshDetail::High, 38000, 42000}}) {
        const int n = SegmentsFor(c.detail);
        auto mesh = MakeSphereMesh(n);
        EXPECT_EQ(mesh->vertexCount(), 6 * n * n + 2) << "welded cube-sphere";
        EXPECT_GE(mesh->vertexCount(), c.minimum);
        EXPECT_LE(mesh->vertexCount(), c.maximum);
        EXPECT_EQ(mesh->triangleCount(), 12 * n * n);
    }
}

// The slime meshes are laid out row by row so that the mesh's normal and tangent loops take
// them as vectors: losing that layout would not show as a wrong picture, only a slow frame. On
// such a mesh, pressed out of shape, every flavour gives the plain walk's bits, including on
// the cube's edges, where a vertex's triangles come from two faces.
TEST(SlimeMeshes, SphereRowsRunAsVectorsAndGiveThePlainBits) {
    for (int n : {SegmentsFor(MeshDetail::Low), SegmentsFor(MeshDetail::High)}) {
        auto mesh = MakeSphereMesh(n);
        mesh->RecalculateNormalsAndTangents();
        const MeshShading::Coverage c = mesh->shadingCoverage();
        EXPECT_GT(c.trianglesInRuns, c.triangles * 9 / 10) << n << " segments";
        EXPECT_GT(c.verticesInRuns, c.vertices * 85 / 100) << n << " segments";
    }
    auto mesh = MakeSphereMesh(12);
    std::vector<Vector3> pressed = mesh->vertices;
    for (size_t i = 0; i < pressed.size(); ++i)
        pressed[i] = pressed[i] * (1.0f + 0.03f * std::sin(static_cast<float>(i) * 0.7f));
    mesh->SetVertices(pressed);
    auto plain = mesh->Clone();
    reference::Scratch scratch;
    reference::RecalculateNormals(*plain, scratch);
    reference::RecalculateTangents(*plain, scratch);
    for (kernels::Isa isa : test::SupportedIsas()) {
        test::ScopedIsa flavour(isa);
        mesh->RecalculateNormalsAndTangents();
        ASSERT_GT(mesh->shadingCoverage().verticesInRuns, 0);
        EXPECT_EQ(std::memcmp(mesh->normals.data(), plain->normals.data(), plain->normals.size() * sizeof(Vector3)), 0)
            << kernels::IsaName(isa);
        EXPECT_EQ(std::memcmp(mesh->tangents.data(), plain->tangents.data(), plain->tangents.size() * sizeof(Vector4)),
                  0)
            << kernels::IsaName(isa);
    }
}

TEST(SlimeMeshes, SphereIsClosedOutwardAndSmooth) {
    auto mesh = MakeSphereMesh(12, 0.5f);
    ExpectCompleteArrays(*mesh);
    EXPECT_EQ(InwardTriangles(*mesh, {}), 0);
    // No seam: no two vertices share a position, so recomputed normals cannot crease.
    std::set<std::tuple<float, float, float>> positions;
    for (const Vector3& v : mesh->vertices) positions.insert({v.x, v.y, v.z});
    EXPECT_EQ(positions.size(), mesh->vertices.size());
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        EXPECT_NEAR(mesh->vertices[i].Magnitude(), 0.5f, 1e-5f);
        EXPECT_GT(Dot(mesh->normals[i], mesh->vertices[i].Normalized()), 0.999f) << "vertex " << i;
        EXPECT_NEAR(mesh->tangents[i].w * mesh->tangents[i].w, 1.0f, 1e-6f);
    }
    EXPECT_NEAR(mesh->bounds.extents.x, 0.5f, 1e-5f);
}

TEST(SlimeMeshes, BlobIsLumpyButRepeatable) {
    auto a = MakeBlobMesh(16, 0.5f, 0.1f, 0.8f, 7u);
    auto b = MakeBlobMesh(16, 0.5f, 0.1f, 0.8f, 7u);
    auto c = MakeBlobMesh(16, 0.5f, 0.1f, 0.8f, 8u);
    ExpectCompleteArrays(*a);
    EXPECT_EQ(a->vertices, b->vertices);
    EXPECT_NE(a->vertices, c->vertices);
    EXPECT_EQ(InwardTriangles(*a, {}), 0);
    // Squashed: lower than it is wide, and flatter underneath than on top.
    EXPECT_LT(a->bounds.size().y, a->bounds.size().x);
    EXPECT_LT(-a->bounds.min().y, a->bounds.max().y);
}

TEST(SlimeMeshes, RippleSurfacesAreFlatAlongYAndFaceUp) {
    for (const auto& mesh : {MakeRipplePlaneMesh(20, 10, 2.0f, 1.0f), MakeRipplePoolMesh(24, 2.0f)}) {
        SCOPED_TRACE(mesh->name);
        ExpectCompleteArrays(*mesh);
        EXPECT_EQ(mesh->bounds.size().y, 0.0f) << "the ripple finds its axis from the flat side";
        for (const Vector3& n : mesh->normals) ASSERT_GT(n.y, 0.999f);
        EXPECT_EQ(InwardTriangles(*mesh, {0.0f, -1.0f, 0.0f}), 0);
    }
    auto plane = MakeRipplePlaneMesh(20, 10, 2.0f, 1.0f);
    EXPECT_EQ(plane->vertexCount(), 21 * 11);
    EXPECT_FLOAT_EQ(plane->bounds.size().x, 2.0f);
    EXPECT_FLOAT_EQ(plane->bounds.size().z, 1.0f);
}

// The ripple puts vertex v into column trunc(u_v * cols) with u_v = (v.x - min.x) / size.x, and
// a pointer hit with texture coordinate (u, v) at grid x = (1 - u) * (cols - 1). Both must name
// (about) the same cell, or the wake would appear away from the finger.
TEST(SlimeMeshes, RippleUvPointsAtTheVertexOwnGridCell) {
    constexpr int kCells = 101;
    for (const auto& mesh : {MakeRipplePlaneMesh(100, 100, 1.0f, 1.0f), MakeRipplePoolMesh(100, 1.0f)}) {
        SCOPED_TRACE(mesh->name);
        const Vector3 lo = mesh->bounds.min(), size = mesh->bounds.size();
        float worst = 0.0f;
        for (size_t i = 0; i < mesh->vertices.size(); ++i) {
            const Vector3 p = mesh->vertices[i];
            const float column = std::min((p.x - lo.x) / size.x, 0.999f) * kCells;
            const float row = std::min((p.z - lo.z) / size.z, 0.999f) * kCells;
            const float hitColumn = (1.0f - mesh->uv[i].x) * (kCells - 1);
            const float hitRow = mesh->uv[i].y * (kCells - 1);
            worst = std::max({worst, std::fabs(column - hitColumn), std::fabs(row - hitRow)});
        }
        EXPECT_LT(worst, 1.5f) << "cells apart";
    }
}

TEST(SlimeMeshes, TorusIsClosedAndOutward) {
    auto ring = MakeTorusMesh(0.5f, 0.05f, 32, 12);
    ExpectCompleteArrays(*ring);
    EXPECT_EQ(ring->vertexCount(), 32 * 12);
    for (size_t i = 0; i < ring->vertices.size(); ++i) {
        const Vector3 p = ring->vertices[i];
        const Vector3 centre = Vector3{p.x, 0.0f, p.z}.Normalized() * 0.5f;
        ASSERT_GT(Dot(ring->normals[i], (p - centre).Normalized()), 0.99f) << "vertex " << i;
    }
}

TEST(SlimeMeshes, QuadFacesTheCamera) {
    auto quad = MakeQuadMesh(2.0f, 1.0f);
    ExpectCompleteArrays(*quad);
    for (const Vector3& n : quad->normals) EXPECT_LT(n.z, -0.999f) << "towards a camera looking along +z";
}

}  // namespace
}  // namespace squish
