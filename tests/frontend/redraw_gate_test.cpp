// Frames whose picture is the one on the screen are not drawn again: the gate's fingerprint of
// the draw list against what reaches the screen, and the idle wait of the desktop loop. No GL:
// the engine's render step builds the list and asks the gate, as the front ends do.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/meshes.h"
#include "frontend/gl/draw_list.h"
#include "frontend/gl/redraw_gate.h"
#include "frontend/idle_wait.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

class RedrawGateTest : public test::EngineTest {
public:  // the tables' changes reach the fixture from outside
    void SetUp() override {
        engine->screen.width = kWidth;
        engine->screen.height = kHeight;
        engine->render = [this] {
            list.Build(*engine, engine->screen.width, engine->screen.height, nullptr);
            drawnThisFrame = gate.NeedsDraw(list);
        };
        Build([&](Engine& e) {
            GameObject& cam = e.CreateObject("Main Camera");
            cam.tag = "MainCamera";
            cam.transform().localPosition = {0, 0, -10};
            camera = &cam.AddComponent<Camera>();

            GameObject& body = e.CreateObject("Slime");
            mesh = MakeQuadMesh(1.0f, 1.0f);
            body.AddComponent<MeshFilter>().sharedMesh = mesh;
            renderer = &body.AddComponent<MeshRenderer>();
            material = std::make_shared<Material>();
            texture = std::make_shared<Texture2D>(4, 4);
            material->mainTexture = texture;
            renderer->sharedMaterials = {material};
            slime = &body.transform();

            GameObject& canvasObject = e.CreateObject("Canvas");
            canvasObject.AddComponent<RectTransform>();
            canvasObject.AddComponent<Canvas>();
            group = &canvasObject.AddComponent<CanvasGroup>();
            GameObject& imageObject = e.CreateObject("Badge", &canvasObject.transform());
            RectTransform& rt = imageObject.AddComponent<RectTransform>();
            rt.sizeDelta = {100.0f, 50.0f};
            image = &imageObject.AddComponent<Image>();
        });
    }
    // Steps `frames` frames and returns how many of them were drawn.
    int DrawnOver(int frames) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            Step();
            drawn += drawnThisFrame ? 1 : 0;
        }
        return drawn;
    }

    Engine& Eng() { return *engine; }
    // Rewrites the mesh's positions as a deformer does, the first vertex moved by `dx`.
    void MoveVertex(float dx) {
        std::vector<Vector3> positions = mesh->vertices;
        positions[0].x += dx;
        mesh->SetVertices(positions);
    }
    void TurnNormal() {
        std::vector<Vector3> normals = mesh->normals;
        normals[0] = Vector3{0.0f, 1.0f, 0.0f};
        mesh->SetNormals(normals);
    }

    DrawList list;
    RedrawGate gate;
    bool drawnThisFrame = false;
    Camera* camera = nullptr;
    Transform* slime = nullptr;
    MeshRenderer* renderer = nullptr;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    std::shared_ptr<Texture2D> texture;
    CanvasGroup* group = nullptr;
    Image* image = nullptr;
};

TEST_F(RedrawGateTest, AStillSceneDrawsOnceThenNothing) {
    EXPECT_EQ(DrawnOver(120), 1);
    EXPECT_EQ(gate.framesDrawn(), 1);
    EXPECT_EQ(gate.framesSkipped(), 119);
    EXPECT_EQ(gate.stillFrames(), 119);
    gate.Invalidate();  // an exposed window draws again, once
    EXPECT_EQ(DrawnOver(10), 1);
}

// Every change that reaches the screen draws exactly the next frame, and the frame after it is
// skipped again; writes that leave the picture as it was draw nothing.
TEST_F(RedrawGateTest, EachChangeOnTheScreenDrawsOneFrame) {
    struct Case {
        const char* what;
        std::function<void(RedrawGateTest&)> change;
        bool draws;
    };
    const std::vector<Case> cases = {
        {"slime moved", [](RedrawGateTest& t) { t.slime->localPosition.x += 0.01f; }, true},
        {"slime squashed", [](RedrawGateTest& t) { t.slime->localScale.y = 0.9f; }, true},
        {"material colour field", [](RedrawGateTest& t) { t.material->color.g = 0.5f; }, true},
        {"material named float", [](RedrawGateTest& t) { t.material->SetFloat("_Shininess", 12.0f); }, true},
        {"material texture offset", [](RedrawGateTest& t) { t.material->mainTextureOffset.x = 0.25f; }, true},
        {"mesh vertex moved", [](RedrawGateTest& t) { t.MoveVertex(1e-3f); }, true},
        {"mesh normal turned", [](RedrawGateTest& t) { t.TurnNormal(); }, true},
        {"mesh rewritten as it was", [](RedrawGateTest& t) { t.MoveVertex(0.0f); }, false},
        {"mesh vertex moved far below a pixel", [](RedrawGateTest& t) { t.MoveVertex(3e-7f); }, false},
        {"mesh uv rewritten", [](RedrawGateTest& t) { t.mesh->SetUVs(std::vector<Vector2>(t.mesh->uv)); }, true},
        {"texture pixels applied", [](RedrawGateTest& t) { t.texture->Apply(); }, true},
        {"another material", [](RedrawGateTest& t) { t.renderer->SetMaterial(std::make_shared<Material>()); }, true},
        {"slime hidden", [](RedrawGateTest& t) { t.slime->gameObject().SetActive(false); }, true},
        {"camera moved", [](RedrawGateTest& t) { t.camera->transform().localPosition.z = -11.0f; }, true},
        {"camera background", [](RedrawGateTest& t) { t.camera->backgroundColor = Color::Black(); }, true},
        {"image colour", [](RedrawGateTest& t) { t.image->color.a = 0.5f; }, true},
        {"group alpha", [](RedrawGateTest& t) { t.group->alpha = 0.3f; }, true},
        {"screen resized", [](RedrawGateTest& t) { t.Eng().screen.width = 640; }, true},
        {"same position written again", [](RedrawGateTest& t) { t.slime->localPosition = t.slime->localPosition; },
         false},
        {"same colour written again", [](RedrawGateTest& t) { t.material->color = t.material->color; }, false},
        {"a game value off the screen", [](RedrawGateTest& t) { t.Eng().prefs().SetInt("coins", 3); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        engine = std::make_unique<Engine>(data.path());
        gate = RedrawGate();
        SetUp();
        ASSERT_EQ(DrawnOver(5), 1);
        c.change(*this);
        Step();
        EXPECT_EQ(drawnThisFrame, c.draws);
        EXPECT_EQ(DrawnOver(5), 0);
    }
}

// What moves for a while keeps every one of its frames drawn, and the gate stops once it ends.
TEST_F(RedrawGateTest, WhatMovesKeepsEveryFrameDrawn) {
    ASSERT_EQ(DrawnOver(3), 1);

    // A fading interface element (a tween over a group's alpha, half a second).
    TweenSettings halfSecond;
    halfSecond.duration = 0.5f;
    engine->GetSystem<Tweener>().FadeAlpha(*group, 0.0f, halfSecond);
    EXPECT_EQ(DrawnOver(20), 20);
    // An animation: a tween that moves the slime.
    engine->GetSystem<Tweener>().Progress(
        *renderer, [this](float p) { slime->localPosition.y = p; }, halfSecond);
    EXPECT_EQ(DrawnOver(20), 20);
    DrawnOver(30);  // both ended
    EXPECT_EQ(DrawnOver(30), 0);

    // A particle system that emits all along.
    ParticleSystem* particles = nullptr;
    Build([&](Engine& e) {
        GameObject& o = e.CreateObject("Sparkles");
        particles = &o.AddComponent<ParticleSystem>();
        particles->rateOverTime = 30.0f;
        particles->startLifetime = 1.0f;
    });
    DrawnOver(10);  // the first particle is out
    EXPECT_EQ(DrawnOver(60), 60);
    particles->Stop();
    DrawnOver(90);  // the last ones die out
    EXPECT_EQ(DrawnOver(30), 0);
}

// A deformer that creeps by a hair each frame is not drawn each frame, but once the creep adds up.
TEST_F(RedrawGateTest, ACreepingMeshDrawsOnceItAddsUp) {
    ASSERT_EQ(DrawnOver(2), 1);
    int drawn = 0;
    for (int i = 0; i < 100; ++i) {
        MoveVertex(1e-7f);
        Step();
        drawn += drawnThisFrame ? 1 : 0;
    }
    EXPECT_GT(drawn, 0);
    EXPECT_LT(drawn, 50);
}

TEST_F(RedrawGateTest, AFreedMeshIsHeldSoNoNewOneCanPassForIt) {
    ASSERT_EQ(DrawnOver(2), 1);
    std::weak_ptr<Mesh> first = mesh;
    renderer->gameObject().GetComponent<MeshFilter>()->sharedMesh = MakeQuadMesh(1.0f, 1.0f);
    mesh.reset();
    EXPECT_FALSE(first.expired()) << "the gate holds what is on the screen";
    Step();
    EXPECT_TRUE(drawnThisFrame);
    EXPECT_TRUE(first.expired()) << "and lets it go once the screen shows the new one";
}

// The desktop loop waits for input only once the picture stood still for a second and nothing
// is due, and never longer than one frame step of the engine.
TEST_F(RedrawGateTest, TheLoopWaitsOnlyWhenStillAndNothingIsDue) {
    struct Case {
        const char* what;
        float stillSeconds;
        std::function<void(RedrawGateTest&)> setUp;
        bool waits;
    };
    const std::vector<Case> cases = {
        {"still and nothing due", 1.5f, nullptr, true},
        {"still for less than a second", 0.5f, nullptr, false},
        {"a routine waits", 5.0f,
         [](RedrawGateTest& t) { t.renderer->StartCoroutine([]() -> Routine { co_await Seconds{10.0f}; }()); }, false},
        {"a delayed call waits", 5.0f, [](RedrawGateTest& t) { t.renderer->Invoke("Blink", 10.0f); }, false},
        {"a posted call waits", 5.0f, [](RedrawGateTest& t) { t.Eng().Post([] {}); }, false},
        {"a scene load waits", 5.0f, [](RedrawGateTest& t) { t.Eng().LoadSceneAsync(0); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        engine = std::make_unique<Engine>(data.path());
        engine->SetBuildScenes({{"Empty", [](Engine&) {}}});
        SetUp();
        Step();
        if (c.setUp) c.setUp(*this);
        const float wait = IdleWaitSeconds(*engine, c.stillSeconds);
        if (c.waits) {
            EXPECT_GT(wait, 0.0f);
            EXPECT_LT(wait, engine->time.maximumDeltaTime);
        } else {
            EXPECT_EQ(wait, 0.0f);
        }
    }
}

}  // namespace
}  // namespace squish
