// The play scene drawn by the GL renderer into an offscreen framebuffer of `width` x `height`:
// the fixture of the tests that look at a slime's picture. Skips where no offscreen GL context
// can be made.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "content/build.h"
#include "content/font.h"
#include "content/slime_skins.h"
#include "frontend/desktop/egl_offscreen_host.h"
#include "frontend/gl/renderer.h"
#include "platform/render.h"
#include "slimes/slime_making.h"
#include "tests/support/harness.h"

namespace squish::test {

class PlaySceneRenderFixture : public EngineTest {
protected:
    PlaySceneRenderFixture(int width, int height) : width_(width), height_(height) {}

    void SetUp() override {
        std::string error;
        EglOffscreenHost::Options options;
        options.width = width_;
        options.height = height_;
        host_ = EglOffscreenHost::Create(options, &error);
        if (!host_) GTEST_SKIP() << "no offscreen GL context here: " << error;
        std::unique_ptr<FontAtlas> font;
        if (const auto path = FindFontPath()) font = FontAtlas::Load(*path);
        renderer_ = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer_->Init(host_->api(), std::move(font), &error)) << error;
        engine->screen.width = width_;
        engine->screen.height = height_;
        engine->SetBuildScenes(BuildScenes());
        engine->render = [this] { renderer_->RenderFrame(*engine, *host_); };
    }
    void TearDown() override {
        SlimeMaking::slimeOverride.reset();
        if (engine) engine->render = nullptr;
        if (host_) host_->MakeCurrent();
        renderer_.reset();
        host_.reset();
        EngineTest::TearDown();
    }
    // The picture of the last frame drawn.
    RgbaImage Frame() {
        host_->Present();
        RgbaImage image;
        EXPECT_TRUE(host_->ReadPixels(image));
        return image;
    }
    // The play scene with the predefined slime of `type` wearing predefined skin `skin`, three
    // frames in.
    SlimeMaking& Show(SlimeType type, int skin) {
        UserSlimeData slime;
        slime.slimeType = type;
        slime.slimeTexture = skin;
        slime.userCreated = false;
        SlimeMaking::slimeOverride = slime;
        engine->LoadSceneNow("Scene");
        Step(3);
        return *engine->FindObjectOfType<SlimeMaking>();
    }

    std::unique_ptr<EglOffscreenHost> host_;
    std::unique_ptr<GlRenderer> renderer_;

private:
    int width_, height_;
};

}  // namespace squish::test
