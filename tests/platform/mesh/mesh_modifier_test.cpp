/*
 * Drives mesh modifiers through whole engine frames and checks what ends up in the drawn mesh. The
 * host, ModifyObject, gives a modifier the rest shape in verts and takes the result from sverts;
 * with several modifiers, the result of one is the input of the next. A modifier that is alone on
 * its object may instead write the mesh directly through WriteMesh. The small modifiers defined
 * here log or count their calls, so the tests can tell which path ran and in what order. The mesh
 * version serves as the sign of an upload: it must change with new content and stay put without
 * it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mesh.h"
#include "platform/render.h"
#include "testkit/test_meshes.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

using Calls = std::vector<std::string>;

// Lifts every vertex along z by `lift` times its x (a flat quad tilts about the y axis). It
// declines to modify on its first frame, as a modifier that builds its state there does.
class TiltModifier : public MeshModifier {
public:
    // Keeps a reference to the call log, so the log must outlive the component. In these tests it
    // belongs to the fixture.
    TiltModifier(Calls& calls, float liftPerX) : calls_(calls), lift(liftPerX) {}
    bool ModLateUpdate(ModContext& context) override {
        calls_.push_back("late-step");
        EXPECT_EQ(&context.host, context.host.gameObject().GetComponent<ModifyObject>());
        // Returning false keeps the host from calling Modify in this frame, so the first frame
        // logs "late-step" without "modify".
        if (firstFrame_) {
            firstFrame_ = false;
            return false;
        }
        return Prepare(context);
    }
    void Modify(ModifyObject& host) override {
        calls_.push_back("modify");
        for (size_t i = 0; i < host.verts.size(); ++i) {
            // Reads verts and writes sverts, never the other way round. Adding to sverts in place
            // would make the tilt build up from frame to frame.
            Vector3 p = host.verts[i];
            p.z += p.x * lift;
            host.sverts[i] = p;
        }
    }
    [[nodiscard]] std::string_view ModName() const override { return "Tilt"; }

private:
    Calls& calls_;
    bool firstFrame_ = true;

public:
    float lift;
};

// Shifts every vertex by `offset` (a second modifier of a chain).
class ShiftModifier : public MeshModifier {
public:
    // Has no late step of its own, so the base class default applies and it modifies from the
    // first frame on, one frame before TiltModifier.
    explicit ShiftModifier(Vector3 by) : offset(by) {}
    void Modify(ModifyObject& host) override {
        for (size_t i = 0; i < host.verts.size(); ++i) host.sverts[i] = host.verts[i] + offset;
    }
    Vector3 offset;
};

// Lifts every vertex along y by `lift`, straight into the mesh; writes nothing while the lift
// stays what the mesh shows, unless the host says the mesh may have changed.
class InPlaceLift : public MeshModifier {
public:
    // Used only when the modifier shares the host with another one; the counter shows which of the
    // two paths was taken.
    void Modify(ModifyObject& host) override {
        ++modifies;
        for (size_t i = 0; i < host.verts.size(); ++i) host.sverts[i] = host.verts[i] + Vector3{0, lift, 0};
    }
    bool WriteMesh(ModifyObject& host, MeshWrite& write) override {
        ++writes;
        // True means the modifier has dealt with the frame, even if it wrote nothing; write.wrote
        // tells the two apart. mustWrite overrides the shortcut, because shown describes only this
        // modifier's own last write.
        if (!write.mustWrite && lift == shown) return true;
        kernels::LaneBounds lanes;
        for (size_t i = 0; i < host.verts.size(); ++i) {
            write.vertices[i] = host.verts[i] + Vector3{0, lift, 0};
            lanes.Add(static_cast<int>(i), write.vertices[i]);
        }
        write.wrote = true;
        // Axis 1 is y, the only one a lift changes, so x and z bounds need no update. With -1 no
        // axis is handed over and the host has to work out the bounds itself.
        write.axis = handsOverBounds ? 1 : -1;
        for (int l = 0; l < kernels::kBoundsLanes; ++l) {
            write.bounds.lo[1][l] = lanes.lo[1][l];
            write.bounds.hi[1][l] = lanes.hi[1][l];
        }
        shown = lift;
        return true;
    }
    float lift = 0.5f;
    // Differs from the starting lift, so the first call cannot mistake the untouched mesh for a
    // finished one.
    float shown = -1.0f;
    bool handsOverBounds = true;
    int writes = 0, modifies = 0;
};

class Recorder : public Component {
public:
    // Logs the ordinary LateUpdate in the same list as the modifier, which shows that the host's
    // late step runs after it.
    explicit Recorder(Calls& calls) : calls_(calls) {}
    void LateUpdate() override { calls_.push_back("late"); }

private:
    Calls& calls_;
};

class MeshModifiers : public test::EngineTest {
protected:
    // The object starts out with the shared asset, so a host that wrote without taking its own
    // copy would change the asset, which the tests compare against.
    GameObject& Make() {
        GameObject& object = engine->CreateObject("Surface");
        object.AddComponent<MeshFilter>().sharedMesh = asset;
        object.AddComponent<Recorder>(calls);
        object.AddComponent<ModifyObject>();
        tilt = &object.AddComponent<TiltModifier>(calls, 1.0f);
        return object;
    }
    // Looks the mesh up anew at each call, because the first frame replaces the asset in the
    // filter with the object's own copy.
    std::shared_ptr<Mesh> Drawn(GameObject& object) { return object.GetComponent<MeshFilter>()->sharedMesh; }

    std::shared_ptr<Mesh> asset = test::MakeQuad();
    TiltModifier* tilt = nullptr;
    Calls calls;
};

TEST_F(MeshModifiers, FirstFrameDeclinesThenTheMeshFollowsTheModifier) {
    GameObject& object = Make();
    Step();
    EXPECT_EQ(calls, (Calls{"late", "late-step"}));
    auto mesh = Drawn(object);
    ASSERT_NE(mesh, asset);  // the host works on the object's own copy
    const auto& host = *object.GetComponent<ModifyObject>();
    EXPECT_EQ(host.mesh, mesh);
    EXPECT_EQ(host.verts, asset->vertices);
    EXPECT_EQ(host.bbox.min(), (Vector3{-1, -1, 0}));
    EXPECT_EQ(host.bbox.max(), (Vector3{1, 1, 0}));
    EXPECT_EQ(mesh->vertices, asset->vertices);  // undisplaced

    calls.clear();
    const auto version = mesh->version();
    Step();
    EXPECT_EQ(calls, (Calls{"late", "late-step", "modify"}));
    EXPECT_NE(mesh->version(), version);
    ASSERT_EQ(mesh->vertexCount(), 4);
    for (int i = 0; i < 4; ++i) {
        const Vector3 rest = asset->vertices[static_cast<size_t>(i)];
        // With a lift of 1 the new z is 0 + x * 1, so it equals the vertex's x.
        EXPECT_EQ(mesh->vertices[static_cast<size_t>(i)], (Vector3{rest.x, rest.y, rest.x}));
    }
    // Normals and bounds follow the tilted shape: z = x faces (1, 0, -1) / sqrt 2.
    for (const Vector3& n : mesh->normals) {
        EXPECT_NEAR(n.x, 0.70710678f, 1e-5f);
        EXPECT_NEAR(n.z, -0.70710678f, 1e-5f);
    }
    EXPECT_EQ(mesh->bounds.max(), (Vector3{1, 1, 1}));
    // The asset is never touched.
    EXPECT_EQ(asset->vertices[0], (Vector3{-1, -1, 0}));
}

TEST_F(MeshModifiers, ModifiersReadTheRestShapeEveryFrame) {
    GameObject& object = Make();
    // The first of these frames declines and the next two modify. If results piled up, vertex 2
    // would stand at z = 2 here and reach 4 after the step with lift 2, instead of 2.
    Step(3);
    tilt->lift = 2.0f;
    Step();
    // Not compounded: the tilt applies to the rest shape, not to last frame's result.
    EXPECT_EQ(Drawn(object)->vertices[2], (Vector3{1, 1, 2}));
}

TEST_F(MeshModifiers, ChainedModifierStartsFromThePreviousResult) {
    GameObject& object = Make();
    object.AddComponent<ShiftModifier>(Vector3{0, 0, 10});
    Step();
    // Frame 1: only the shift modified.
    EXPECT_EQ(Drawn(object)->vertices[2], (Vector3{1, 1, 10}));
    Step();
    // The tilt now takes part: vertex 2 has x = 1, so z is 1 from the tilt plus 10 from the shift.
    // Vertex 0 has x = -1 and gets -1 + 10 = 9 below.
    EXPECT_EQ(Drawn(object)->vertices[2], (Vector3{1, 1, 11}));
    // The chain hands intermediate results on through verts, so the host must put the rest shape
    // back there by the end of the frame.
    EXPECT_EQ(object.GetComponent<ModifyObject>()->verts, asset->vertices);
    Step();
    EXPECT_EQ(Drawn(object)->vertices[0], (Vector3{-1, -1, 9}));
}

TEST_F(MeshModifiers, DisabledModifiersLeaveTheRestShape) {
    GameObject& object = Make();
    Step(2);
    EXPECT_EQ(Drawn(object)->vertices[2], (Vector3{1, 1, 1}));
    tilt->SetEnabled(false);
    calls.clear();
    // One frame without an enabled modifier has to restore vertices and normals; otherwise the
    // last tilt would stay on screen.
    Step();
    EXPECT_EQ(calls, (Calls{"late"}));
    EXPECT_EQ(Drawn(object)->vertices, asset->vertices);
    EXPECT_NEAR(Drawn(object)->normals[0].z, -1.0f, 1e-6f);
    // Once back at rest nothing is uploaded again.
    const auto version = Drawn(object)->version();
    Step();
    EXPECT_EQ(Drawn(object)->version(), version);
}

TEST_F(MeshModifiers, InactiveObjectIsNotModified) {
    GameObject& object = Make();
    Step();
    object.SetActive(false);
    calls.clear();
    // The recorder is silent as well, since it sits on the same inactive object. The mesh is still
    // at rest because the single earlier frame declined to modify.
    Step(2);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Drawn(object)->vertices, asset->vertices);
}

TEST_F(MeshModifiers, PlacementIsRefreshedBeforeTheLateStep) {
    GameObject& object = Make();
    tilt->pivotPosition = {1, 2, 3};
    // TiltModifier returns before Prepare in its first frame, so tm and invtm must have been
    // filled without that call. The pivot is where the modifier's origin lands in the object's
    // space, and invtm leads back.
    Step();
    EXPECT_EQ(tilt->tm.MultiplyPoint3x4({0, 0, 0}), (Vector3{1, 2, 3}));
    EXPECT_EQ(tilt->invtm.MultiplyPoint3x4({1, 2, 3}), (Vector3{0, 0, 0}));
    (void)object;
}

class InPlaceWrites : public test::EngineTest {
protected:
    InPlaceWrites() {
        GameObject& object = engine->CreateObject("Lifted");
        object.AddComponent<MeshFilter>().sharedMesh = test::MakeQuad();
        host = &object.AddComponent<ModifyObject>();
        lift = &object.AddComponent<InPlaceLift>();
        // Fetched before the first step and kept: the tests read results through this pointer, so
        // the host must go on using this very mesh.
        mesh = object.GetComponent<MeshFilter>()->mesh();
    }
    ModifyObject* host = nullptr;
    InPlaceLift* lift = nullptr;
    std::shared_ptr<Mesh> mesh;
};

TEST_F(InPlaceWrites, TheModifierWritesTheMeshAndTheHostRecomputesOnlyWhatChanged) {
    Step();
    ASSERT_EQ(lift->writes, 1);
    EXPECT_EQ(lift->modifies, 0);
    EXPECT_EQ(host->sverts, host->verts) << "the copy is not used";
    EXPECT_EQ(mesh->vertices[2], (Vector3{1, 1.5f, 0}));
    // A copy recomputed from scratch serves as the reference: bounds pieced together from the
    // handed-over y axis must equal it exactly.
    Mesh plain(*mesh);
    plain.RecalculateBounds();
    plain.RecalculateNormals();
    EXPECT_EQ(mesh->bounds, plain.bounds);
    EXPECT_EQ(mesh->normals, plain.normals);

    // Nothing new to show: no write, no recomputation, the version stays (no upload).
    const auto version = mesh->version();
    Step(2);
    // WriteMesh is still called in both frames, 1 + 2 = 3, but leaves wrote unset.
    EXPECT_EQ(lift->writes, 3);
    EXPECT_EQ(mesh->version(), version);

    // Someone else wrote the mesh: the host asks for the whole result again.
    mesh->SetVertices(std::vector<Vector3>(4, Vector3{9, 9, 9}));
    // The lift has not changed, so only mustWrite can bring the shape back. Vertex 0 returns to y
    // = -1 + 0.5 = -0.5.
    Step();
    EXPECT_EQ(mesh->vertices[0], (Vector3{-1, -0.5f, 0}));
    EXPECT_NE(mesh->version(), version);
}

TEST_F(InPlaceWrites, BoundsTheModifierDoesNotHandOverAreRecomputed) {
    lift->handsOverBounds = false;
    lift->lift = 3.0f;
    Step();
    // The quad's y range of -1 to 1 moves up by 3 to become 2 to 4. Stale bounds would still show
    // the rest shape.
    EXPECT_EQ(mesh->bounds.max(), (Vector3{1, 4, 0}));
    EXPECT_EQ(mesh->bounds.min(), (Vector3{-1, 2, 0}));
}

TEST_F(InPlaceWrites, ASecondModifierTakesTheCopyingChain) {
    host->gameObject().AddComponent<ShiftModifier>(Vector3{0, 0, 10});
    Step();
    // A direct write starts from the rest shape and ends in the mesh, leaving no result in sverts
    // for a second modifier. With two on the host, Modify is called instead and both effects add
    // up: y = 1 + 0.5 and z = 0 + 10.
    EXPECT_EQ(lift->writes, 0);
    EXPECT_EQ(lift->modifies, 1);
    EXPECT_EQ(mesh->vertices[2], (Vector3{1, 1.5f, 10}));
}

TEST_F(MeshModifiers, HostWithoutAMeshSaysWhichObject) {
    GameObject& object = engine->CreateObject("Empty");
    object.AddComponent<ModifyObject>();
    object.AddComponent<TiltModifier>(calls, 1.0f);
    // Three frames but one error: the message is logged once, not per frame, and without a mesh
    // the modifier's late step is not reached either.
    Step(3);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(Log::Errors().size(), 1u);
    EXPECT_TRUE(Log::Contains("Empty"));
}

}  // namespace
}  // namespace squish
