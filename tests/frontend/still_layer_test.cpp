// The still layer (frontend/gl/still_layer.h) on an offscreen GL context: a lit backdrop that
// does not change is drawn once and copied under a ball that moves every frame, the picture is
// the one a whole draw gives, and whatever the backdrop's picture depends on brings it back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

#include "content/meshes.h"
#include "content/scene_kit.h"
#include "frontend/desktop/egl_offscreen_host.h"
#include "frontend/gl/renderer.h"
#include "platform/render.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

// The largest difference of a colour channel between two pictures (0..255).
int MaxDifference(const RgbaImage& a, const RgbaImage& b) {
    int most = 0;
    for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i)
        if (i % 4 != 3) most = std::max(most, std::abs(a.rgba[i] - b.rgba[i]));
    return most;
}

class StillLayerTest : public test::EngineTest {
protected:
    void SetUp() override {
        std::string error;
        EglOffscreenHost::Options options;
        options.width = kWidth;
        options.height = kHeight;
        host_ = EglOffscreenHost::Create(options, &error);
        if (!host_) GTEST_SKIP() << "no offscreen GL context here: " << error;
        renderer_ = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer_->Init(host_->api(), nullptr, &error)) << error;
        engine->screen.width = kWidth;
        engine->screen.height = kHeight;
        engine->render = [this] { renderer_->RenderFrame(*engine, *host_); };

        Build([&](Engine& e) {
            CreateCamera(e, "Main Camera", {0, 0, -10}, Quaternion::Identity(), 40.0f, {0.2f, 0.2f, 0.3f, 1});
            light_ = &CreateDirectionalLight(e, Quaternion::Euler(40, -30, 0), 1.0f, Color::White());
            picture_ = std::make_shared<Texture2D>(4, 4);
            picture_->SetPixels(std::vector<Color>(16, Color::White()));
            picture_->Apply();
            SlimeLook look;
            look.tint = {0.9f, 0.5f, 0.2f, 1};
            look.body = picture_;
            backdropMaterial_ = MakeSlimeMaterial(look);
            backdrop_ = &CreateMeshObject(e, "Backdrop", MakeQuadMesh(20, 12), {backdropMaterial_}, {0, 0, 2},
                                          Vector3::One(), false);
            SlimeLook ball;
            ball.tint = {0.2f, 0.8f, 0.4f, 1};
            ball_ = &CreateMeshObject(e, "Ball", MakeSphereMesh(12, 1.0f), {MakeSlimeMaterial(ball)}, {-2, 0, 0},
                                      Vector3::One(), false);
        });
    }
    void TearDown() override {
        if (engine) engine->render = nullptr;
        if (host_) host_->MakeCurrent();
        renderer_.reset();
        host_.reset();
        test::EngineTest::TearDown();
    }

    // One frame with the ball a little further along, as drawn.
    RgbaImage NextFrame() {
        ball_->transform().localPosition.x += 0.25f;
        Step(1);
        return Frame();
    }
    RgbaImage Frame() {
        host_->Present();
        RgbaImage image;
        EXPECT_TRUE(host_->ReadPixels(image));
        return image;
    }
    // The same draw list drawn again without the layer.
    RgbaImage WholeFrame() {
        renderer_->SetStillLayer(false);
        renderer_->Draw(renderer_->drawList(), host_->drawFramebuffer());
        renderer_->SetStillLayer(true);
        return Frame();
    }

    std::unique_ptr<EglOffscreenHost> host_;
    std::unique_ptr<GlRenderer> renderer_;
    Light* light_ = nullptr;
    GameObject* backdrop_ = nullptr;
    GameObject* ball_ = nullptr;
    std::shared_ptr<Material> backdropMaterial_;
    std::shared_ptr<Texture2D> picture_;
};

TEST_F(StillLayerTest, TheStillBackdropIsDrawnOnceAndCopiedUnderWhatMoves) {
    NextFrame();  // the first frame: nothing is known to be still yet
    EXPECT_EQ(renderer_->layerDraws(), 0);
    RgbaImage last;
    for (int i = 0; i < 4; ++i) last = NextFrame();
    EXPECT_EQ(renderer_->layerDraws(), 1);
    EXPECT_EQ(renderer_->layerReuses(), 3);
    EXPECT_LE(MaxDifference(last, WholeFrame()), 1);
    // The ball moved over the copied backdrop: its old place shows the backdrop again.
    const RgbaImage first = last;
    for (int i = 0; i < 8; ++i) last = NextFrame();
    EXPECT_GT(MaxDifference(first, last), 60);
    EXPECT_LE(MaxDifference(last, WholeFrame()), 1);
}

TEST_F(StillLayerTest, WhatTheBackdropDependsOnDrawsItAgain) {
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"its material's colour",
         [&] {
             backdropMaterial_->color = {0.2f, 0.3f, 0.9f, 1};
         }},
        {"its texture's pixels",
         [&] {
             picture_->SetPixels(std::vector<Color>(16, Color{0.3f, 0.3f, 0.3f, 1}));
             picture_->Apply();
         }},
        {"its place",
         [&] {
             backdrop_->transform().localPosition = {3, 1, 2};
         }},
        {"the light", [&] { light_->intensity = 0.2f; }},
        {"the camera",
         [&] {
             Camera::main()->transform().localPosition = {0, 1, -12};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (int i = 0; i < 3; ++i) NextFrame();
        const int draws = renderer_->layerDraws();
        const RgbaImage before = NextFrame();
        c.change();
        NextFrame();
        const RgbaImage after = NextFrame();  // the backdrop is still again: a new layer
        EXPECT_EQ(renderer_->layerDraws(), draws + 1);
        EXPECT_GT(MaxDifference(before, after), 40) << "the change shows";
        EXPECT_LE(MaxDifference(after, WholeFrame()), 1);
    }
}

}  // namespace
}  // namespace squish
