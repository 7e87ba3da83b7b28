// The ripple surface: grid set-up, the first frame, wakes along a drag, obstructions, the axis of
// a flat mesh, random drops, and grids too small to ripple.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/engine.h"
#include "platform/mesh.h"
#include "simulation/meld_dynamic_ripple.h"
#include "tests/simulation/soft_body_fixture.h"

namespace squish {
namespace {

using test::FirstBitDifference;

constexpr float kSize = 4.0f;  // the plane is kSize x kSize world units, centred on the origin

class RippleTest : public test::SoftBodyTest {
protected:
    // A flat surface in the x-z plane under a camera looking straight down at it, with a thin
    // box collider for the pointer.
    MeldDynamicRipple& MakeRipple(int cols, int rows, std::shared_ptr<Mesh> mesh = nullptr) {
        Camera& cam = MakeCamera();
        cam.transform().localPosition = {0.0f, 10.0f, 0.0f};
        cam.transform().localRotation = Quaternion::Euler(90.0f, 0.0f, 0.0f);
        camera = &cam;
        GameObject& object = MakeMeshObject("Ripple", mesh ? mesh : MakeRipplePlaneMesh(32, 32, kSize, kSize));
        object.AddComponent<BoxCollider>().size = {kSize, 0.01f, kSize};
        host = &object.AddComponent<ModifyObject>();
        MeldDynamicRipple& ripple = object.AddComponent<MeldDynamicRipple>();
        ripple.cols = cols;
        ripple.rows = rows;
        ripple.DropsPerSec = 0.0f;
        return ripple;
    }
    // The screen point over grid position (gx, gy) of the ripple `r`.
    Vector3 Screen(const MeldDynamicRipple& r, float gx, float gy) const {
        const float x = (gx / static_cast<float>(r.cols - 1) - 0.5f) * kSize;
        const float z = (gy / static_cast<float>(r.rows - 1) - 0.5f) * kSize;
        return camera->WorldToScreenPoint({x, 0.005f, z});
    }
    void PointerDown(const MeldDynamicRipple& r, float gx, float gy) {
        const Vector3 s = Screen(r, gx, gy);
        MouseDown(s.x, s.y);
    }
    void PointerMove(const MeldDynamicRipple& r, float gx, float gy) {
        const Vector3 s = Screen(r, gx, gy);
        MouseMove(s.x, s.y);
    }
    static float Input(const MeldDynamicRipple& r, int x, int y) {
        return r.input[static_cast<size_t>(y * r.cols + x)];
    }
    static float Largest(const std::vector<float>& v) {
        float most = 0.0f;
        for (float h : v) most = std::fmax(most, std::fabs(h));
        return most;
    }

    Camera* camera = nullptr;
    ModifyObject* host = nullptr;
};

TEST_F(RippleTest, FirstFrameBuildsTheGridAndLeavesTheMeshAlone) {
    MeldDynamicRipple& ripple = MakeRipple(24, 20);
    ripple.scale = 0.5f;
    const std::shared_ptr<Mesh> mesh = ripple.gameObject().GetComponent<MeshFilter>()->mesh();
    const std::uint64_t before = mesh->version();
    Step();
    EXPECT_EQ(ripple.buffer1.size(), 24u * 20u);
    EXPECT_EQ(ripple.currentBuffer, &ripple.buffer2);
    EXPECT_FALSE(ripple.swapMe);
    EXPECT_EQ(mesh->version(), before) << "no upload on the set-up frame";
    ripple.splashAtPoint(12, 10, 1.0f);
    std::vector<float> shown = ripple.buffer2;
    for (int frame = 2; frame <= 9; ++frame) {
        Step();
        // From now on the mesh shows buffer2, which the wave step writes every second frame.
        for (size_t i = 0; i < host->verts.size(); ++i) {
            const float height = ripple.buffer2[static_cast<size_t>(ripple.vertexIndices[i])];
            ASSERT_EQ(mesh->vertices[i].y, host->verts[i].y + height * ripple.scale) << frame;
            ASSERT_EQ(mesh->vertices[i].x, host->verts[i].x);
        }
        const bool wroteBuffer2 = frame % 2 == 1;
        EXPECT_EQ(FirstBitDifference(ripple.buffer2, shown) == -1, !wroteBuffer2) << frame;
        shown = ripple.buffer2;
    }
    EXPECT_GT(Largest(ripple.buffer2), 0.01f);
    // Map of a single point agrees with the displacement (the pivot is the mesh's own frame);
    // a negative index maps without displacement.
    for (size_t i = 0; i < host->verts.size(); i += 41) {
        const Vector3 mapped = ripple.Map(static_cast<int>(i), host->verts[i]);
        EXPECT_NEAR(mapped.y, mesh->vertices[i].y, 1e-6f) << i;
        EXPECT_NEAR(mapped.x, host->verts[i].x, 1e-6f) << i;
        EXPECT_NEAR(ripple.Map(-1, host->verts[i]).y, host->verts[i].y, 1e-6f) << i;
    }
}

// The mesh is written, recomputed and uploaded only on frames whose shown heights changed: not on
// the frames whose step writes buffer1, not while the surface is at rest; the scale's change and
// HeightsChanged() write it anew. What is written is what the copying path gives.
TEST_F(RippleTest, TheMeshChangesOnlyWhenTheShownHeightsDo) {
    MeldDynamicRipple& ripple = MakeRipple(24, 20);
    const std::shared_ptr<Mesh> mesh = ripple.gameObject().GetComponent<MeshFilter>()->mesh();
    Step(2);  // the set-up frame, then the first write (a flat surface)
    std::uint64_t version = mesh->version();
    Step(4);
    EXPECT_EQ(mesh->version(), version) << "a surface at rest is not uploaded";
    ripple.splashAtPoint(12, 10, 1.0f);
    for (int frame = 0; frame < 6; ++frame) {
        const bool writesBuffer2 = ripple.swapMe;
        Step();
        EXPECT_EQ(mesh->version() != version, writesBuffer2) << frame;
        version = mesh->version();
        // The copying path, on a copy of the mesh: the ripple's Modify, SetVertices, the recomputations.
        Mesh plain(*mesh);
        ripple.Modify(*host);
        plain.SetVertices(host->sverts);
        plain.RecalculateNormals();
        plain.RecalculateBounds();
        ASSERT_EQ(FirstBitDifference(mesh->vertices, plain.vertices), -1) << frame;
        ASSERT_EQ(FirstBitDifference(mesh->normals, plain.normals), -1) << frame;
        ASSERT_EQ(mesh->bounds, plain.bounds) << frame;
    }
    // Steps that write buffer1, where only the scale, or HeightsChanged(), makes a write.
    if (ripple.swapMe) Step();
    ASSERT_FALSE(ripple.swapMe);
    version = mesh->version();
    ripple.scale = 2.0f;
    Step();
    EXPECT_NE(mesh->version(), version);
    Step();
    ASSERT_FALSE(ripple.swapMe);
    version = mesh->version();
    ripple.HeightsChanged();
    Step();
    EXPECT_NE(mesh->version(), version);
}

TEST_F(RippleTest, DragLeavesAnUnbrokenLineOfWakes) {
    MeldDynamicRipple& ripple = MakeRipple(40, 30);
    Step();
    PointerDown(ripple, 5.0f, 15.0f);
    Step();
    PointerMove(ripple, 30.0f, 15.0f);
    Step();
    for (int x = 5; x <= 29; ++x)
        EXPECT_LT(std::min(Input(ripple, x, 14), Input(ripple, x, 15)), 0.0f) << "column " << x;
    EXPECT_EQ(Input(ripple, 33, 15), 0.0f);
    // Held still: the wake is written again every frame (a line of length 0 is one wake), so it
    // does not fade away.
    // (Elsewhere the input decays by inputdamp every step.)
    Step();
    auto around = [&] {
        return std::vector<float>{Input(ripple, 29, 14), Input(ripple, 30, 14), Input(ripple, 29, 15),
                                  Input(ripple, 30, 15)};
    };
    const std::vector<float> held = around();
    Step(10);
    EXPECT_EQ(FirstBitDifference(around(), held), -1);
    EXPECT_LT(*std::min_element(held.begin(), held.end()), 0.0f);
    EXPECT_LT(std::fabs(Input(ripple, 10, 15)), std::fabs(held[0]) * 0.95f) << "the old part of the line fades";
}

TEST_F(RippleTest, PressAfterAReleaseStartsANewLine) {
    MeldDynamicRipple& ripple = MakeRipple(40, 30);
    Step();
    PointerDown(ripple, 5.0f, 10.0f);
    Step();
    PointerMove(ripple, 12.0f, 10.0f);
    Step();
    const Vector3 up = Screen(ripple, 12.0f, 10.0f);
    MouseUp(up.x, up.y);
    Step();
    EXPECT_FALSE(ripple.lastdown);
    PointerDown(ripple, 32.0f, 22.0f);
    Step();
    // Nothing was written between the end of the first line and the new press.
    for (int x = 15; x <= 29; ++x)
        for (int y = 9; y <= 23; ++y) ASSERT_EQ(Input(ripple, x, y), 0.0f) << x << ", " << y;
    float wake = 0.0f;  // the new press's own wake, in the cells around it
    for (int x = 30; x <= 33; ++x)
        for (int y = 20; y <= 23; ++y) wake = std::fmin(wake, Input(ripple, x, y));
    EXPECT_LT(wake, 0.0f);
}

TEST_F(RippleTest, WavesStayOutOfABlackRegionOfTheObstructionMap) {
    for (const bool obstructed : {true, false}) {
        MeldDynamicRipple& ripple = MakeRipple(32, 32);
        auto map = std::make_shared<Texture2D>(32, 32, TextureFormat::RGBA32, false);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) map->SetPixel(x, y, x < 12 ? Color::Black() : Color::White());
        ripple.obTexture = map;
        ripple.Obstructions = obstructed;
        Step();
        ripple.splashAtPoint(22, 16, 1.0f);
        Step(120);
        float inside = 0.0f;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 12; ++x)
                inside = std::fmax(inside, std::fabs(ripple.buffer2[static_cast<size_t>(y * 32 + x)]));
        if (obstructed)
            EXPECT_EQ(inside, 0.0f);
        else
            EXPECT_GT(inside, 1e-3f) << "without obstructions the wave gets there";
        engine->Destroy(ripple.gameObject());
        engine->Destroy(camera->gameObject());
        Step();
    }
}

struct FlatCase {
    const char* name;
    int flatAxis;  // the mesh has no extent along this axis
};
void PrintTo(const FlatCase& c, std::ostream* os) { *os << c.name; }

class FlatMesh : public RippleTest, public ::testing::WithParamInterface<FlatCase> {};

TEST_P(FlatMesh, IsDisplacedAlongItsFlatAxis) {
    // The x-z plane with its coordinates turned so that it is flat along `flatAxis`.
    auto mesh = MakeRipplePlaneMesh(16, 16, kSize, kSize);
    const int flat = GetParam().flatAxis;
    for (Vector3& v : mesh->vertices) {
        const Vector3 p = v;  // flat along y
        if (flat == 0) v = {p.y, p.x, p.z};
        if (flat == 2) v = {p.x, p.z, p.y};
    }
    MeldDynamicRipple& ripple = MakeRipple(16, 16, mesh);
    ripple.axis = flat == 1 ? MeldDynamicRipple::Axis::X : MeldDynamicRipple::Axis::Y;  // set otherwise
    Step();
    EXPECT_EQ(static_cast<int>(ripple.axis), flat);
    EXPECT_EQ(ripple.vertcomponent, flat);
    ripple.splashAtPoint(8, 8, 1.0f);
    Step(5);
    bool moved = false;
    for (size_t i = 0; i < host->verts.size(); ++i) {
        const Vector3 a = host->mesh->vertices[i], b = host->verts[i];
        for (int c = 0; c < 3; ++c) {
            if (c == flat)
                moved = moved || a[c] != b[c];
            else
                ASSERT_EQ(a[c], b[c]) << "component " << c << " of vertex " << i;
        }
    }
    EXPECT_TRUE(moved);
}

INSTANTIATE_TEST_SUITE_P(Axes, FlatMesh,
                         ::testing::Values(FlatCase{"FlatAlongX", 0}, FlatCase{"FlatAlongY", 1},
                                           FlatCase{"FlatAlongZ", 2}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

struct DropCase {
    const char* name;
    int size;
    bool drops;
};
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class Drops : public RippleTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(Drops, FallOnGridsOfNineByNineOrMoreAwayFromTheBorder) {
    const DropCase& c = GetParam();
    MeldDynamicRipple& ripple = MakeRipple(c.size, c.size);
    ripple.DropsPerSec = 2.0f;  // one drop every 30 frames at 60 frames a second
    ripple.Force = 0.8f;
    Step(29);
    ASSERT_EQ(Largest(ripple.buffer1) + Largest(ripple.buffer2), 0.0f);
    Step(2);
    if (!c.drops) {
        EXPECT_EQ(Largest(ripple.buffer1) + Largest(ripple.buffer2), 0.0f);
        return;
    }
    // One drop: its centre is the largest height, 8 or more cells from the border (the middle
    // cell on grids too small for that), and its force is 0.08 to 0.8.
    const auto peak = std::max_element(ripple.buffer1.begin(), ripple.buffer1.end(),
                                       [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    const int index = static_cast<int>(peak - ripple.buffer1.begin());
    const int x = index % c.size, y = index / c.size;
    if (c.size <= 16) {
        EXPECT_EQ(x, c.size / 2);
        EXPECT_EQ(y, c.size / 2);
    } else {
        EXPECT_TRUE(x >= 8 && x < c.size - 8 && y >= 8 && y < c.size - 8) << x << ", " << y;
    }
    EXPECT_GE(std::fabs(*peak), 0.08f * ripple.damping * 0.99f);
    EXPECT_LE(std::fabs(*peak), 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Grids, Drops,
                         ::testing::Values(DropCase{"EightByEight", 8, false}, DropCase{"NineByNine", 9, true},
                                           DropCase{"ThirtyTwo", 32, true}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

TEST_F(RippleTest, ClassicDampingDiesOutWithinAFewSteps) {
    for (const float damping : {0.56f, 0.999f}) {
        MeldDynamicRipple& ripple = MakeRipple(32, 32);
        ripple.damping = damping;
        Step();
        ripple.splashAtPoint(16, 16, 1.0f);
        Step(20);
        if (damping < 0.6f)
            EXPECT_LT(Largest(ripple.buffer2), 1e-3f);
        else
            EXPECT_GT(Largest(ripple.buffer2), 0.05f);
        engine->Destroy(ripple.gameObject());
        engine->Destroy(camera->gameObject());
        Step();
    }
}

class TinyGrid : public RippleTest, public ::testing::WithParamInterface<int> {};

TEST_P(TinyGrid, StaysFlatWithOneLogLine) {
    const int size = GetParam();
    MeldDynamicRipple& ripple = MakeRipple(size, size);
    ripple.DropsPerSec = 100.0f;
    Step();
    PointerDown(ripple, 0.5f, 0.5f);
    Step();
    PointerMove(ripple, 0.9f, 0.2f);
    Step(10);
    ripple.splashAtPoint(0, 0, 1.0f);
    ripple.wakeAtPointAdd1(0.5f, 0.5f, -0.1f);
    Step(3);
    EXPECT_TRUE(test::AllFinite(host->mesh->vertices));
    EXPECT_EQ(FirstBitDifference(host->mesh->vertices, host->verts), -1);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("\"Ripple\""), std::string::npos) << Log::Errors()[0];
}

INSTANTIATE_TEST_SUITE_P(Sizes, TinyGrid, ::testing::Values(0, 1),
                         [](const auto& paramInfo) { return "Grid" + std::to_string(paramInfo.param); });

}  // namespace
}  // namespace squish
