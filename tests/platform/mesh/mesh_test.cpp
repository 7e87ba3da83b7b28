#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine.h"
#include "platform/mesh.h"
#include "testkit/mesh_reference.h"
#include "testkit/test_meshes.h"
#include "tests/support/expect_near.h"
#include "tests/support/harness.h"
#include "tests/support/kernel_flavours.h"

namespace squish {
namespace {

// The plain walk over the triangles (testkit/mesh_reference.h), on a copy.
std::vector<Vector3> PlainNormals(const Mesh& mesh) {
    auto copy = mesh.Clone();
    reference::Scratch scratch;
    reference::RecalculateNormals(*copy, scratch);
    return copy->normals;
}

// The plain tangents of `mesh` with its own normals.
std::vector<Vector4> PlainTangents(const Mesh& mesh) {
    auto copy = mesh.Clone();
    reference::Scratch scratch;
    reference::RecalculateTangents(*copy, scratch);
    return copy->tangents;
}

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

TEST(MeshNormals, FlatQuadFacesTheViewerOfItsClockwiseSide) {
    auto quad = test::MakeQuad();
    quad->RecalculateNormals();
    ASSERT_EQ(quad->normals.size(), 4u);
    for (const Vector3& n : quad->normals) test::ExpectNear(n, {0, 0, -1}, 1e-5f);
}

TEST(MeshNormals, SphereNormalsPointOutwardAlongTheRadius) {
    auto sphere = test::MakeSphere(16, 24);
    sphere->RecalculateNormals();
    const int row = 25;
    for (int i = 0; i < sphere->vertexCount(); ++i) {
        const int stack = i / row, column = i % row;
        const Vector3 radial = sphere->vertices[static_cast<size_t>(i)].Normalized();
        const Vector3 n = sphere->normals[static_cast<size_t>(i)];
        // A pole vertex has the normal of its one fan triangle, tilted by half a stack.
        const bool pole = stack == 0 || stack == 16;
        if ((stack == 0 && column == 0) || (stack == 16 && column == 24)) continue;  // in no triangle
        EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-5f) << "vertex " << i;
        EXPECT_GT(Dot(n, radial), pole ? 0.98f : 0.99f) << "vertex " << i;
        // Away from poles and seam a vertex sees its whole ring of faces: the normal is radial.
        if (stack > 1 && stack < 15 && column > 0 && column < 24) {
            EXPECT_GT(Dot(n, radial), 0.999f) << "vertex " << i;
        }
    }
}

TEST(MeshNormals, SeamVerticesAtOnePositionStaySeparate) {
    // Two triangles folded at a right angle along the edge x = 0, not sharing indices there.
    auto mesh = std::make_shared<Mesh>();
    const Vector3 v[] = {{0, 0, 0}, {0, 1, 0}, {-1, 0, 0},  // in the z = 0 plane
                         {0, 0, 0}, {0, 0, 1}, {0, 1, 0}};  // in the x = 0 plane
    const int t[] = {0, 1, 2, 3, 4, 5};
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    mesh->RecalculateNormals();
    const Vector3 first = Cross(v[1] - v[0], v[2] - v[0]).Normalized();
    const Vector3 second = Cross(v[4] - v[3], v[5] - v[3]).Normalized();
    test::ExpectNear(mesh->normals[0], first, 1e-5f);
    test::ExpectNear(mesh->normals[3], second, 1e-5f);
    EXPECT_LT(Dot(mesh->normals[0], mesh->normals[3]), 0.5f);
}

TEST(MeshNormals, AreaWeightsAndTheLoopMatchesThePlainFormulaBitForBit) {
    auto sphere = test::MakeSphere(12, 20);
    // Squash and jitter so faces differ in size and the sums are not symmetric.
    for (size_t i = 0; i < sphere->vertices.size(); ++i) {
        Vector3& p = sphere->vertices[i];
        p = {p.x * 1.7f, p.y * 0.6f + 0.01f * static_cast<float>(i % 7), p.z};
    }
    sphere->RecalculateNormals();
    const std::vector<Vector3> plain = PlainNormals(*sphere);
    ASSERT_EQ(sphere->normals.size(), plain.size());
    EXPECT_EQ(std::memcmp(sphere->normals.data(), plain.data(), plain.size() * sizeof(Vector3)), 0);
}

TEST(MeshNormals, VertexOfNoTriangleGetsZero) {
    auto quad = test::MakeQuad();
    quad->vertices.push_back({5, 5, 5});
    quad->RecalculateNormals();
    EXPECT_EQ(quad->normals.back(), Vector3{});
}

struct TangentCase {
    const char* name;
    bool mirrorU;
    bool mirrorV;
    Vector3 tangent;
    float w;
};
void PrintTo(const TangentCase& c, std::ostream* os) { *os << c.name; }

class MeshTangents : public ::testing::TestWithParam<TangentCase> {};

TEST_P(MeshTangents, QuadTangentFollowsUAndHandednessGivesV) {
    const TangentCase& c = GetParam();
    auto quad = test::MakeQuad();
    for (Vector2& t : quad->uv) {
        if (c.mirrorU) t.x = 1.0f - t.x;
        if (c.mirrorV) t.y = 1.0f - t.y;
    }
    quad->RecalculateNormals();
    quad->RecalculateTangents();
    for (size_t i = 0; i < 4; ++i) {
        const Vector4 t = quad->tangents[i];
        test::ExpectNear({t.x, t.y, t.z}, c.tangent, 1e-5f);
        EXPECT_EQ(t.w, c.w);
        // The bitangent Cross(n, t) * w runs the way v grows: +y unless v is mirrored.
        const Vector3 b = Cross(quad->normals[i], {t.x, t.y, t.z}) * t.w;
        test::ExpectNear(b, {0, c.mirrorV ? -1.0f : 1.0f, 0}, 1e-5f);
    }
}

INSTANTIATE_TEST_SUITE_P(Uv, MeshTangents,
                         ::testing::Values(TangentCase{"Plain", false, false, {1, 0, 0}, -1.0f},
                                           TangentCase{"MirroredU", true, false, {-1, 0, 0}, 1.0f},
                                           TangentCase{"MirroredV", false, true, {1, 0, 0}, 1.0f},
                                           TangentCase{"MirroredBoth", true, true, {-1, 0, 0}, -1.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(MeshTangentsOnSphere, UnitOrthogonalToNormalAndAlongLongitude) {
    auto sphere = test::MakeSphere(16, 24);
    sphere->RecalculateNormals();
    sphere->RecalculateTangents();
    const int row = 25;
    for (int i = 0; i < sphere->vertexCount(); ++i) {
        const int stack = i / row;
        if (stack == 0 || stack == 16) continue;  // poles: u is undefined there
        const Vector4 t4 = sphere->tangents[static_cast<size_t>(i)];
        const Vector3 t{t4.x, t4.y, t4.z};
        const Vector3 n = sphere->normals[static_cast<size_t>(i)];
        EXPECT_NEAR(t.Magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(Dot(t, n), 0.0f, 1e-5f);
        // u grows with the longitude phi: d/dphi of (cos phi, ., sin phi) is (-sin phi, 0, cos phi).
        const Vector3 p = sphere->vertices[static_cast<size_t>(i)];
        const Vector3 east = Vector3{-p.z, 0.0f, p.x}.Normalized();
        EXPECT_GT(Dot(t, east), 0.99f) << "vertex " << i;
        // v grows upwards, so the bitangent has a positive y.
        EXPECT_GT((Cross(n, t) * t4.w).y, 0.0f) << "vertex " << i;
    }
}

TEST(MeshTangentsOnSphere, TheLoopMatchesThePlainFormulaBitForBit) {
    auto sphere = test::MakeSphere(13, 17);
    for (size_t i = 0; i < sphere->vertices.size(); ++i) {
        Vector3& p = sphere->vertices[i];
        p = {p.x * 1.3f + 0.02f * static_cast<float>(i % 5), p.y, p.z * 0.8f};
        sphere->uv[i].y = sphere->uv[i].y * 0.9f + 0.001f * static_cast<float>(i % 3);
    }
    sphere->RecalculateNormals();
    sphere->RecalculateTangents();
    const std::vector<Vector4> plain = PlainTangents(*sphere);
    ASSERT_EQ(sphere->tangents.size(), plain.size());
    EXPECT_EQ(std::memcmp(sphere->tangents.data(), plain.data(), plain.size() * sizeof(Vector4)), 0);
}

TEST(MeshTangentsOnSphere, OneWalkGivesWhatTwoCallsGive) {
    auto separate = test::MakeSphere(9, 14);
    for (Vector3& p : separate->vertices) p.y = p.y * 1.4f + p.x * 0.1f;
    auto fused = separate->Clone();
    separate->RecalculateNormals();
    separate->RecalculateTangents();
    fused->RecalculateNormalsAndTangents();
    EXPECT_EQ(std::memcmp(fused->normals.data(), separate->normals.data(), separate->normals.size() * sizeof(Vector3)),
              0);
    EXPECT_EQ(
        std::memcmp(fused->tangents.data(), separate->tangents.data(), separate->tangents.size() * sizeof(Vector4)), 0);
}

TEST(MeshTangents, WithoutUvEveryTangentIsTheDefault) {
    auto quad = test::MakeQuad();
    quad->uv.clear();
    quad->RecalculateTangents();
    for (const Vector4& t : quad->tangents) EXPECT_EQ(t, (Vector4{1, 0, 0, 1}));
}

TEST(MeshBounds, CoverTheVerticesExactly) {
    auto mesh = std::make_shared<Mesh>();
    const Vector3 v[] = {{1, -2, 3}, {-4, 5, 0.5f}, {2, 0, -6}};
    mesh->SetVertices(v);
    mesh->RecalculateBounds();
    EXPECT_EQ(mesh->bounds.min(), (Vector3{-4, -2, -6}));
    EXPECT_EQ(mesh->bounds.max(), (Vector3{2, 5, 3}));
    EXPECT_EQ(mesh->bounds.size(), (Vector3{6, 7, 9}));
    mesh->Clear();
    mesh->RecalculateBounds();
    EXPECT_EQ(mesh->bounds, Bounds{});
}

// Enough vertices for vector steps and a tail, the extremes in different lanes, and a NaN
// coordinate, which is left out: in every flavour.
TEST(MeshBounds, ExtremesInAnyLaneAndNaNLeftOutInEveryFlavour) {
    std::vector<Vector3> v(21);
    for (size_t i = 0; i < v.size(); ++i) v[i] = {0.1f * static_cast<float>(i), 1.0f, -0.5f};
    v[5] = {-3.0f, 7.0f, 2.0f};
    v[12] = {9.0f, -1.0f, -8.0f};
    v[20] = {1.0f, 8.0f, 4.0f};  // in the tail
    v[9].y = std::nanf("");
    for (const kernels::Isa isa : test::SupportedIsas()) {
        test::ScopedIsa flavour(isa);
        Mesh mesh;
        mesh.SetVertices(v);
        mesh.RecalculateBounds();
        EXPECT_EQ(mesh.bounds.min(), (Vector3{-3, -1, -8})) << kernels::IsaName(isa);
        EXPECT_EQ(mesh.bounds.max(), (Vector3{9, 8, 4})) << kernels::IsaName(isa);
    }
}

TEST(BoundsEncapsulate, GrowsToHoldPointsAndBoxes) {
    Bounds b = Bounds::FromMinMax({0, 0, 0}, {1, 1, 1});
    b.Encapsulate(Vector3{-1, 2, 0.5f});
    EXPECT_EQ(b.min(), (Vector3{-1, 0, 0}));
    EXPECT_EQ(b.max(), (Vector3{1, 2, 1}));
    b.Encapsulate(Bounds{{0, 0, 5}, {1, 1, 1}});
    EXPECT_EQ(b.max(), (Vector3{1, 2, 6}));
    EXPECT_TRUE(b.Contains({0, 1, 5}));
    EXPECT_FALSE(b.Contains({0, 3, 5}));
}

TEST(MeshUpdates, RepeatedFrameWorkKeepsItsStorage) {
    auto sphere = test::MakeSphere(8, 8);
    std::vector<Vector3> moved = sphere->vertices;
    sphere->SetVertices(moved);
    sphere->RecalculateBounds();
    sphere->RecalculateNormals();
    sphere->RecalculateTangents();
    const Vector3* vertices = sphere->vertices.data();
    const Vector3* normals = sphere->normals.data();
    const Vector4* tangents = sphere->tangents.data();
    for (Vector3& p : moved) p = p * 1.1f;
    for (int frame = 0; frame < 3; ++frame) {
        sphere->SetVertices(moved);
        sphere->RecalculateBounds();
        sphere->RecalculateNormals();
        sphere->RecalculateTangents();
    }
    EXPECT_EQ(sphere->vertices.data(), vertices);
    EXPECT_EQ(sphere->normals.data(), normals);
    EXPECT_EQ(sphere->tangents.data(), tangents);
    EXPECT_EQ(sphere->vertices[5], moved[5]);
}

TEST(MeshUpdates, EveryOperationBumpsTheVersion) {
    auto quad = test::MakeQuad();
    auto before = quad->version();
    auto bumped = [&] {
        const bool changed = quad->version() != before;
        before = quad->version();
        return changed;
    };
    quad->SetVertices(quad->vertices);
    EXPECT_TRUE(bumped());
    quad->RecalculateBounds();
    EXPECT_TRUE(bumped());
    quad->RecalculateNormals();
    EXPECT_TRUE(bumped());
    quad->RecalculateTangents();
    EXPECT_TRUE(bumped());
    quad->MarkChanged();
    EXPECT_TRUE(bumped());
}

TEST(MeshClone, IsDeepAndIndependent) {
    auto quad = test::MakeQuad();
    quad->RecalculateNormals();
    auto copy = quad->Clone();
    EXPECT_EQ(copy->vertices, quad->vertices);
    EXPECT_EQ(copy->triangles, quad->triangles);
    EXPECT_EQ(copy->normals, quad->normals);
    copy->vertices[0] = {9, 9, 9};
    EXPECT_EQ(quad->vertices[0], (Vector3{-1, -1, 0}));
}

// ---------------------------------------------------------------------------------------------
// The vector loops against the plain formulas on meshes that reach their corners: vertex counts
// that leave a partial vector step, triangles out of vertex order, degenerate faces, a uv seam,
// and new positions frame after frame.

// A sphere (seam, pole fans, vertices of no triangle), squashed and jittered.
std::shared_ptr<Mesh> JitteredSphere(int stacks, int slices) {
    auto sphere = test::MakeSphere(stacks, slices);
    for (size_t i = 0; i < sphere->vertices.size(); ++i) {
        Vector3& p = sphere->vertices[i];
        p = {p.x * 1.3f + 0.02f * static_cast<float>(i % 5), p.y * 0.7f, p.z + 0.01f * static_cast<float>(i % 7)};
        sphere->uv[i].y = sphere->uv[i].y * 0.9f + 0.001f * static_cast<float>(i % 3);
    }
    sphere->MarkChanged();
    return sphere;
}

// The sphere's triangles in a scrambled order, plus degenerate ones: a repeated index (no
// area), three coincident corners, and a triangle of area whose corners share one uv (det 0),
// on its own vertices, two of which another triangle shares.
std::shared_ptr<Mesh> ScrambledSphereWithDegenerates() {
    auto mesh = JitteredSphere(21, 34);
    std::vector<int> t;
    const int faces = mesh->triangleCount();
    for (int k = 0; k < faces; ++k) {
        const int f = (k * 7919) % faces;  // 7919 is prime and does not divide the count
        t.insert(t.end(), {mesh->triangles[f * 3], mesh->triangles[f * 3 + 1], mesh->triangles[f * 3 + 2]});
    }
    const int first = mesh->vertexCount();
    for (const Vector3& p : {Vector3{2, 0, 0}, Vector3{2, 1, 0}, Vector3{2, 0, 1}, Vector3{3, 3, 3}}) {
        mesh->vertices.push_back(p);
        mesh->uv.push_back({0.25f, 0.75f});
    }
    t.insert(t.end(), {100, 100, 101});                    // repeated index
    t.insert(t.end(), {first + 3, first + 3, first + 3});  // one point
    t.insert(t.end(), {first, first + 1, first + 2});      // area but no uv extent
    t.insert(t.end(), {200, first, first + 1});
    mesh->SetTriangles(t);
    mesh->SetUVs(std::vector<Vector2>(mesh->uv));
    return mesh;
}

// A grid of quads (two triangles each, as the game's meshes are built), bent out of its plane,
// with rows whose length leaves part of a vector step, and inside the runs: a patch of constant
// uv (triangles with det 0, vertices with no usable u direction) and a NaN position.
std::shared_ptr<Mesh> BentGridWithFlaws() {
    constexpr int cols = 29, rows = 11, row = cols + 1;
    auto mesh = std::make_shared<Mesh>();
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            const float x = static_cast<float>(i) * 0.1f, y = static_cast<float>(j) * 0.13f;
            mesh->vertices.push_back({x, y, 0.2f * std::sin(x * 3.0f) + 0.1f * y * y});
            const bool flat = i >= 9 && i <= 20 && j >= 3 && j <= 6;
            mesh->uv.push_back(flat ? Vector2{0.5f, 0.5f} : Vector2{x * 0.9f, y * 1.1f});
        }
    mesh->vertices[static_cast<size_t>(8 * row + 24)].y = std::nanf("");
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const int a = j * row + i, b = a + row;
            mesh->triangles.insert(mesh->triangles.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    mesh->MarkChanged();
    return mesh;
}

struct PlainCase {
    const char* name;
    std::shared_ptr<Mesh> (*make)();
};
void PrintTo(const PlainCase& c, std::ostream* os) { *os << c.name; }

class MeshMatchesPlain : public ::testing::TestWithParam<std::tuple<PlainCase, kernels::Isa>> {};

// Writes `moved` through WriteVerticesAndRecalculate(), checking that the pieces asked for
// follow each other from vertex 0 and cover every vertex once. With `columns`, the writer keeps
// the positions in columns of its own too, which the mesh reads in place.
struct PieceWriter {
    bool withColumns = false;
    std::vector<float> x, y, z;

    void Write(Mesh& mesh, const std::vector<Vector3>& moved, bool withTangents) {
        const int n = mesh.vertexCount();
        x.resize(moved.size()), y.resize(moved.size()), z.resize(moved.size());
        int next = 0;
        const auto write = [&](int begin, int end, Vector3* out) {
            EXPECT_EQ(begin, next);
            EXPECT_LT(begin, end);
            EXPECT_LE(end, n);
            for (int i = begin; i < end; ++i) {
                const Vector3 p = moved[static_cast<size_t>(i)];
                out[i] = p;
                x[static_cast<size_t>(i)] = p.x, y[static_cast<size_t>(i)] = p.y, z[static_cast<size_t>(i)] = p.z;
            }
            next = end;
        };
        if (withColumns)
            mesh.WriteVerticesAndRecalculate(
                write, {.tangents = withTangents, .bounds = true, .columns = {x.data(), y.data(), z.data()}});
        else
            mesh.WriteVerticesAndRecalculate(write, {.tangents = withTangents, .bounds = true, .columns = {}});
        EXPECT_EQ(next, n);
        EXPECT_TRUE(SameBits(mesh.vertices, moved));
    }
};

TEST_P(MeshMatchesPlain, EveryEntryPointGivesThePlainBitsFrameAfterFrame) {
    test::ScopedIsa flavour(std::get<1>(GetParam()));
    auto fused = std::get<0>(GetParam()).make();
    auto separate = fused->Clone();
    // Positions written piece by piece while the normals (and tangents) are made.
    auto written = fused->Clone();
    auto writtenNormals = fused->Clone();
    PieceWriter ownColumns, splitByTheMesh;
    ownColumns.withColumns = true;
    for (int frame = 0; frame < 3; ++frame) {
        std::vector<Vector3> moved = fused->vertices;
        if (frame > 0) {
            // A new pose, as a soft body gives each frame.
            for (size_t i = 0; i < moved.size(); ++i)
                moved[i] = moved[i] * (1.0f + 0.05f * static_cast<float>(frame)) +
                           Vector3{0.0f, 0.003f * static_cast<float>(i % 11), 0.0f};
            fused->SetVertices(moved);
            separate->SetVertices(moved);
        }
        fused->RecalculateNormalsAndTangents();
        fused->RecalculateBounds();
        separate->RecalculateNormals();
        separate->RecalculateTangents();
        ownColumns.Write(*written, moved, true);
        splitByTheMesh.Write(*writtenNormals, moved, false);
        // Bounds: the lanes' definition, one vertex at a time.
        kernels::LaneBounds lanes;
        for (int i = 0; i < fused->vertexCount(); ++i) lanes.Add(i, fused->vertices[static_cast<size_t>(i)]);
        const Bounds plainBounds = lanes.Result();
        EXPECT_EQ(std::memcmp(&fused->bounds, &plainBounds, sizeof(Bounds)), 0) << "frame " << frame;
        EXPECT_EQ(std::memcmp(&written->bounds, &plainBounds, sizeof(Bounds)), 0) << "frame " << frame;
        EXPECT_EQ(std::memcmp(&writtenNormals->bounds, &plainBounds, sizeof(Bounds)), 0) << "frame " << frame;
        const std::vector<Vector3> normals = PlainNormals(*fused);
        EXPECT_TRUE(SameBits(fused->normals, normals)) << "frame " << frame;
        EXPECT_TRUE(SameBits(separate->normals, normals)) << "frame " << frame;
        EXPECT_TRUE(SameBits(written->normals, normals)) << "frame " << frame;
        EXPECT_TRUE(SameBits(writtenNormals->normals, normals)) << "frame " << frame;
        const std::vector<Vector4> tangents = PlainTangents(*fused);
        EXPECT_TRUE(SameBits(fused->tangents, tangents)) << "frame " << frame;
        EXPECT_TRUE(SameBits(separate->tangents, tangents)) << "frame " << frame;
        EXPECT_TRUE(SameBits(written->tangents, tangents)) << "frame " << frame;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Meshes, MeshMatchesPlain,
    ::testing::Combine(::testing::Values(PlainCase{"SphereOfManyRuns", [] { return JitteredSphere(40, 61); }},
                                         PlainCase{"BentGridWithFlaws", BentGridWithFlaws},
                                         PlainCase{"ScrambledWithDegenerates", ScrambledSphereWithDegenerates},
                                         PlainCase{"QuadAndALooseVertex",
                                                   [] {
                                                       auto quad = test::MakeQuad();
                                                       quad->vertices.push_back({5, 5, 5});
                                                       quad->uv.push_back({0.5f, 0.5f});
                                                       quad->MarkChanged();
                                                       return quad;
                                                   }}),
                       ::testing::ValuesIn(test::SupportedIsas())),
    [](const auto& param) {
        return std::string(std::get<0>(param.param).name) + "_" +
               std::string(kernels::IsaName(std::get<1>(param.param)));
    });

// The vector loops must actually carry a grid: a layout change that loses them shows here, not
// only as a slower frame.
TEST(MeshShadingRuns, GridsRunAsVectorsAndScrambledTrianglesDoNot) {
    auto grid = BentGridWithFlaws();
    grid->RecalculateNormals();
    const MeshShading::Coverage c = grid->shadingCoverage();
    EXPECT_EQ(c.triangles, grid->triangleCount());
    EXPECT_EQ(c.trianglesInRuns, c.triangles);  // every row is a run of each kind of triangle
    // Every row but its end vertices: interior rows, and the first and last row (degree 3).
    EXPECT_EQ(c.verticesInRuns, (29 - 1) * (11 + 1));
    auto scrambled = ScrambledSphereWithDegenerates();
    scrambled->RecalculateNormals();
    EXPECT_EQ(scrambled->shadingCoverage().trianglesInRuns, 0);
}

// The table of triangles (and the copy of the uv) is rebuilt when they change, including to
// another set of the same size written in place.
TEST(MeshShadingRuns, NewTrianglesOrUvOfTheSameCountAreUsed) {
    auto mesh = BentGridWithFlaws();
    mesh->RecalculateNormalsAndTangents();
    std::vector<int> flipped = mesh->triangles;
    for (size_t k = 0; k < flipped.size(); k += 3) std::swap(flipped[k + 1], flipped[k + 2]);
    mesh->SetTriangles(flipped);
    mesh->RecalculateNormalsAndTangents();
    EXPECT_TRUE(SameBits(mesh->normals, PlainNormals(*mesh)));
    EXPECT_TRUE(SameBits(mesh->tangents, PlainTangents(*mesh)));
    for (size_t k = 0; k < flipped.size(); k += 3) std::swap(mesh->triangles[k], mesh->triangles[k + 1]);
    mesh->MarkChanged();
    mesh->RecalculateNormalsAndTangents();
    EXPECT_TRUE(SameBits(mesh->normals, PlainNormals(*mesh)));
    EXPECT_TRUE(SameBits(mesh->tangents, PlainTangents(*mesh)));
    std::vector<Vector2> turned = mesh->uv;
    for (Vector2& w : turned) w = {w.y, -w.x};
    mesh->SetUVs(turned);
    mesh->RecalculateNormalsAndTangents();
    EXPECT_TRUE(SameBits(mesh->tangents, PlainTangents(*mesh)));
    for (Vector2& w : mesh->uv) w.x = w.x * 2.0f;
    mesh->MarkChanged();
    mesh->RecalculateTangents();
    EXPECT_TRUE(SameBits(mesh->tangents, PlainTangents(*mesh)));
}

// A triangle naming a vertex that does not exist (written past SetTriangles' check) adds nothing
// and is reported once, not on every frame.
TEST(MeshShadingRuns, TrianglesOutsideTheVerticesAreLeftOutAndLoggedOnce) {
    Log::Clear();
    auto mesh = BentGridWithFlaws();
    auto valid = mesh->Clone();
    mesh->triangles.insert(mesh->triangles.end(), {0, 1, 100000, -1, 2, 3});
    mesh->MarkChanged();
    for (int frame = 0; frame < 3; ++frame) mesh->RecalculateNormalsAndTangents();
    valid->RecalculateNormalsAndTangents();
    EXPECT_TRUE(SameBits(mesh->normals, valid->normals));
    EXPECT_TRUE(SameBits(mesh->tangents, valid->tangents));
    EXPECT_EQ(mesh->shadingCoverage().skippedTriangles, 2);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("2 triangles name a vertex that does not exist"), std::string::npos);
    Log::Clear();
}

TEST(MeshDegenerateFaces, AddNothingAndLeaveTheirOwnVerticesZeroWithTheDefaultTangent) {
    auto mesh = ScrambledSphereWithDegenerates();
    mesh->RecalculateNormalsAndTangents();
    const size_t point = mesh->vertices.size() - 1;  // only in the one-point triangle
    EXPECT_EQ(mesh->normals[point], Vector3{});
    EXPECT_EQ(mesh->tangents[point], (Vector4{1, 0, 0, 1}));
    // The triangles with area but no uv extent: a normal, and a unit tangent across it (made up
    // for the vertex that no triangle with uv extent reaches).
    const size_t flat = point - 3;
    for (size_t i : {flat, flat + 1, flat + 2}) {
        const Vector4 t = mesh->tangents[i];
        EXPECT_NEAR(mesh->normals[i].Magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(Vector3(t.x, t.y, t.z).Magnitude(), 1.0f, 1e-5f);
        EXPECT_NEAR(Dot(mesh->normals[i], {t.x, t.y, t.z}), 0.0f, 1e-5f);
    }
}

class MeshFilterInstances : public test::EngineTest {};

TEST_F(MeshFilterInstances, OwnMeshIsCopiedOnceAndLeavesTheAssetAlone) {
    auto asset = test::MakeQuad();
    GameObject& a = engine->CreateObject("A");
    GameObject& b = engine->CreateObject("B");
    auto& fa = a.AddComponent<MeshFilter>();
    auto& fb = b.AddComponent<MeshFilter>();
    fa.sharedMesh = asset;
    fb.sharedMesh = asset;
    std::shared_ptr<Mesh> own = fa.mesh();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, asset);
    EXPECT_EQ(fa.mesh(), own);
    EXPECT_EQ(fa.sharedMesh, own);
    own->vertices[0] = {7, 7, 7};
    EXPECT_EQ(asset->vertices[0], (Vector3{-1, -1, 0}));
    EXPECT_EQ(fb.sharedMesh, asset);
    // A new asset assigned later is copied again.
    auto other = test::MakeQuad();
    fa.sharedMesh = other;
    EXPECT_NE(fa.mesh(), other);
    EXPECT_NE(fa.mesh(), own);
}

}  // namespace
}  // namespace squish
