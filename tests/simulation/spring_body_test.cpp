// What the two spring bodies share, through one table of both: the start-up check of the mesh
// they deform, and a mesh given another vertex count behind the body's back.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "simulation/jellyfier.h"
#include "simulation/mesh_deformer.h"
#include "tests/simulation/soft_body_fixture.h"

namespace squish {
namespace {

using test::FirstBitDifference;

// One spring body type, seen the same way for both.
struct Body {
    const char* type;
    std::function<void(GameObject&)> add;
    std::function<std::shared_ptr<Mesh>(GameObject&)> mesh;      // the mesh the body deforms
    std::function<std::vector<Vector3>(GameObject&)> positions;  // its simulated positions
    std::function<void(GameObject&, Vector3)> press;             // one press at a world point
    bool bounds;                                                 // its step recomputes the mesh's bounds
    bool tangents;                                               // and its tangents
};

const Body kBodies[] = {
    {"Jellyfier", [](GameObject& o) { o.AddComponent<Jellyfier>(); },
     [](GameObject& o) { return o.GetComponent<Jellyfier>()->mesh; },
     [](GameObject& o) {
         std::vector<Vector3> out;
         for (JellyVertex v : o.GetComponent<Jellyfier>()->jellyVertices) out.push_back(v.currentVertexPosition);
         return out;
     },
     [](GameObject& o, Vector3 p) {
         o.GetComponent<Jellyfier>()->ApplyPressureToPoint(p, 2.0f, 0.1f, 1.0f, 1.0f, 2.0f, 0.2f);
     },
     true, true},
    {"MeshDeformer", [](GameObject& o) { o.AddComponent<MeshDeformer>(); },
     [](GameObject& o) { return o.GetComponent<MeshDeformer>()->deformingMesh; },
     [](GameObject& o) { return o.GetComponent<MeshDeformer>()->displacedVertices.ToVectors(); },
     [](GameObject& o, Vector3 p) { o.GetComponent<MeshDeformer>()->AddDeformingForce(p, 10.0f); }, false, false},
};

class SpringBodyTest : public test::SoftBodyTest {};

TEST_F(SpringBodyTest, WithoutAMeshTheBodyLogsOneLineAndStaysStill) {
    struct Case {
        const char* what;
        bool filter;  // a MeshFilter, empty
    };
    for (const Body& body : kBodies) {
        for (const Case& c : {Case{"no MeshFilter", false}, Case{"a MeshFilter without a mesh", true}}) {
            SCOPED_TRACE(std::string(body.type) + ", " + c.what);
            Log::Clear();
            GameObject& object = engine->CreateObject("Bare Slime");
            if (c.filter) object.AddComponent<MeshFilter>();
            body.add(object);
            Step();
            body.press(object, {0.0f, 0.0f, -0.5f});
            Step(3);
            ASSERT_EQ(Log::Lines().size(), 1u);
            ASSERT_EQ(Log::Errors().size(), 1u);
            EXPECT_EQ(Log::Errors()[0], std::string(body.type) +
                                            " on \"Bare Slime\": no mesh to deform (add a MeshFilter with a mesh); "
                                            "it stays still");
            EXPECT_EQ(body.mesh(object), nullptr);
            EXPECT_TRUE(body.positions(object).empty());
            engine->Destroy(object);
            Step();
        }
    }
}

// The body keeps its own state: the step after the mesh was given other vertices writes the
// body's positions back, and the mesh is then that of a twin whose mesh was left alone (normals,
// and the jelly's bounds and tangents, made from them), on that step and the usual one after.
TEST_F(SpringBodyTest, AMeshGivenOtherVerticesTakesTheBodysBack) {
    struct Case {
        const char* what;
        size_t count;
    };
    for (const Body& body : kBodies) {
        for (const Case& c : {Case{"fewer", 7}, Case{"more", 500}, Case{"none", 0}}) {
            SCOPED_TRACE(std::string(body.type) + ", " + c.what + " vertices");
            GameObject& changed = MakeMeshObject("Changed", SlimeMesh());
            GameObject& twin = MakeMeshObject("Twin", SlimeMesh());
            body.add(changed);
            body.add(twin);
            Step();
            for (GameObject* o : {&changed, &twin}) body.press(*o, {0.1f, 0.05f, -0.5f});
            Step();
            const std::shared_ptr<Mesh> mesh = body.mesh(changed);
            mesh->SetVertices(std::vector<Vector3>(c.count, Vector3{9.0f, 9.0f, 9.0f}));
            const std::uint64_t version = mesh->version();
            Step();
            for (int frame = 0; frame < 2; ++frame) {  // the step that restores, and the usual one after
                SCOPED_TRACE(frame);
                const std::vector<Vector3> positions = body.positions(changed);
                ASSERT_EQ(FirstBitDifference(positions, body.positions(twin)), -1);
                EXPECT_EQ(FirstBitDifference(mesh->vertices, positions), -1);
                EXPECT_EQ(FirstBitDifference(mesh->normals, body.mesh(twin)->normals), -1);
                EXPECT_GT(mesh->version(), version) << "the renderer uploads it again";
                EXPECT_EQ(mesh->tangents, body.mesh(twin)->tangents);
                EXPECT_EQ(mesh->bounds, body.mesh(twin)->bounds);
                Step();
            }
            EXPECT_TRUE(Log::Errors().empty());
            engine->Destroy(changed);
            engine->Destroy(twin);
            Step();
        }
    }
}

}  // namespace
}  // namespace squish
