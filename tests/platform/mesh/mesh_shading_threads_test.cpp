// Mesh shading on the shared job pool: a mesh large enough for the threaded sweeps gives the bits
// of the plain walk for any number of threads, through every entry point, and a writer is asked
// for every vertex once.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine.h"
#include "platform/mesh.h"
#include "testkit/mesh_reference.h"
#include "testkit/test_meshes.h"
#include "tests/support/kernel_flavours.h"
#include "tests/support/scoped_threads.h"

namespace squish {
namespace {

template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// A wide strip of quads, bent: runs of triangles and of vertices far longer than one piece, a
// patch of one uv (no usable u direction), a NaN position, and a vertex of no triangle.
std::shared_ptr<Mesh> WideBentGrid() {
    constexpr int cols = 4099, rows = 3, row = cols + 1;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "WideBentGrid";
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= cols; ++i) {
            const float x = static_cast<float>(i) * 0.01f, y = static_cast<float>(j) * 0.13f;
            mesh->vertices.push_back({x, y, 0.2f * std::sin(x * 3.0f) + 0.1f * y * y});
            const bool flat = i >= 900 && i <= 1300 && j >= 1;
            mesh->uv.push_back(flat ? Vector2{0.5f, 0.5f} : Vector2{x * 0.9f, y * 1.1f});
        }
    mesh->vertices[static_cast<size_t>(2 * row + 3000)].y = std::nanf("");
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            const int a = j * row + i, b = a + row;
            mesh->triangles.insert(mesh->triangles.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    mesh->vertices.push_back({9, 9, 9});
    mesh->uv.push_back({0.1f, 0.2f});
    mesh->MarkChanged();
    return mesh;
}

// A sphere whose triangles come in a scrambled order, so that nothing falls into runs: every
// face and vertex goes the one-at-a-time way, with degenerate triangles among them.
std::shared_ptr<Mesh> ScrambledSphere() {
    auto mesh = test::MakeSphere(90, 110);
    for (size_t i = 0; i < mesh->vertices.size(); ++i) {
        Vector3& p = mesh->vertices[i];
        p = {p.x * 1.3f + 0.02f * static_cast<float>(i % 5), p.y * 0.7f, p.z + 0.01f * static_cast<float>(i % 7)};
    }
    std::vector<int> t;
    const int faces = mesh->triangleCount();
    for (int k = 0; k < faces; ++k) {
        const int f = static_cast<int>((static_cast<long>(k) * 7919) % faces);
        t.insert(t.end(), {mesh->triangles[f * 3], mesh->triangles[f * 3 + 1], mesh->triangles[f * 3 + 2]});
    }
    t.insert(t.end(), {100, 100, 101});  // no area
    mesh->SetTriangles(t);
    mesh->SetUVs(std::vector<Vector2>(mesh->uv));
    return mesh;
}

struct ThreadCase {
    const char* name;
    std::shared_ptr<Mesh> (*make)();
};
void PrintTo(const ThreadCase& c, std::ostream* os) { *os << c.name; }

class MeshShadingThreads : public ::testing::TestWithParam<std::tuple<ThreadCase, kernels::Isa>> {};

TEST_P(MeshShadingThreads, EveryThreadCountGivesThePlainBits) {
    test::ScopedIsa flavour(std::get<1>(GetParam()));
    const std::shared_ptr<Mesh> source = std::get<0>(GetParam()).make();
    ASSERT_GE(source->vertexCount(), MeshShading::kThreadedVertices) << "the mesh must take the threaded sweeps";

    // Two frames: the rest pose, then a new one, as a soft body gives.
    std::vector<std::vector<Vector3>> poses{source->vertices, source->vertices};
    for (size_t i = 0; i < poses[1].size(); ++i)
        poses[1][i] = poses[1][i] * 1.05f + Vector3{0.0f, 0.003f * static_cast<float>(i % 11), 0.0f};

    for (int threads : test::kThreadCounts) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        test::ScopedThreads pool(threads);
        auto fused = source->Clone(), separate = source->Clone(), written = source->Clone();
        std::vector<float> x(source->vertices.size()), y(x.size()), z(x.size());
        for (size_t frame = 0; frame < poses.size(); ++frame) {
            SCOPED_TRACE(testing::Message() << "frame " << frame);
            const std::vector<Vector3>& pose = poses[frame];
            fused->SetVertices(pose);
            separate->SetVertices(pose);
            fused->RecalculateNormalsAndTangents();
            separate->RecalculateNormals();
            separate->RecalculateTangents();

            // The writer keeps columns of its own, as the soft bodies do; it is asked for every
            // vertex once, from any thread.
            std::vector<std::atomic<int>> asked(pose.size());
            std::atomic<int> calls{0};
            const auto write = [&](int begin, int end, Vector3* out) {
                ++calls;
                for (int i = begin; i < end; ++i) {
                    const Vector3 p = pose[static_cast<size_t>(i)];
                    out[i] = p;
                    x[static_cast<size_t>(i)] = p.x, y[static_cast<size_t>(i)] = p.y, z[static_cast<size_t>(i)] = p.z;
                    ++asked[static_cast<size_t>(i)];
                }
            };
            written->WriteVerticesAndRecalculate(
                write, {.tangents = true, .bounds = true, .columns = {x.data(), y.data(), z.data()}});
            for (size_t i = 0; i < asked.size(); ++i) ASSERT_EQ(asked[i].load(), 1) << "vertex " << i;
            if (threads > 1 && kernels::ActiveIsa() != kernels::Isa::Scalar) {
                // One piece a thread, where one thread asks for many small pieces in turn.
                EXPECT_LE(calls.load(), threads);
                EXPECT_GE(calls.load(), 2);
            }

            auto plain = source->Clone();
            plain->SetVertices(pose);
            reference::Scratch scratch;
            reference::RecalculateNormals(*plain, scratch);
            reference::RecalculateTangents(*plain, scratch);
            kernels::LaneBounds lanes;
            for (int i = 0; i < plain->vertexCount(); ++i) lanes.Add(i, pose[static_cast<size_t>(i)]);
            const Bounds plainBounds = lanes.Result();

            EXPECT_TRUE(SameBits(fused->normals, plain->normals));
            EXPECT_TRUE(SameBits(separate->normals, plain->normals));
            EXPECT_TRUE(SameBits(written->normals, plain->normals));
            EXPECT_TRUE(SameBits(fused->tangents, plain->tangents));
            EXPECT_TRUE(SameBits(separate->tangents, plain->tangents));
            EXPECT_TRUE(SameBits(written->tangents, plain->tangents));
            EXPECT_TRUE(SameBits(written->vertices, pose));
            EXPECT_EQ(std::memcmp(&written->bounds, &plainBounds, sizeof(Bounds)), 0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Meshes, MeshShadingThreads,
                         ::testing::Combine(::testing::Values(ThreadCase{"WideBentGrid", WideBentGrid},
                                                              ThreadCase{"ScrambledSphere", ScrambledSphere}),
                                            ::testing::ValuesIn(test::SupportedIsas())),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    std::string(kernels::IsaName(std::get<1>(param.param)));
                         });

}  // namespace
}  // namespace squish
