// The designer scene drawn offscreen, step by step: nothing on the stand until a base is picked,
// then the kneaded slime grows, takes on the chosen colour and wears its decoration.
// SQUISH_DESIGNER_SHOTS=FOLDER keeps a picture of every step there, to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ads/ad_manager.h"
#include "content/build.h"
#include "content/font.h"
#include "frontend/desktop/egl_offscreen_host.h"
#include "frontend/gl/renderer.h"
#include "platform/render.h"
#include "slimes/create_slimes.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// The offscreen host, the engine's screen and the row flip in PreviewStand share this size, so a
// projected screen point is also a pixel of the picture.
constexpr int kWidth = 640;
constexpr int kHeight = 360;

struct Mean {
    double r = 0, g = 0, b = 0;
};

// The preview's stand: a square around the preview's centre, in image rows (top down).
struct Stand {
    // x1 and y1 lie one past the last column and row.
    int x0, y0, x1, y1;
};

// Averages each channel on the 0 to 255 scale. The stand must hold at least one pixel, or the
// division by n gives no number.
Mean MeanColour(const RgbaImage& image, Stand s) {
    Mean m;
    int n = 0;
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) {
            const std::uint8_t* p = image.At(x, y);
            m.r += p[0], m.g += p[1], m.b += p[2];
            ++n;
        }
    m.r /= n, m.g /= n, m.b /= n;
    return m;
}

// Pixels of the stand that differ from the empty stand by more than 16 levels in some channel.
int Covered(const RgbaImage& image, const RgbaImage& empty, Stand s) {
    int count = 0;
    for (int y = s.y0; y < s.y1; ++y)
        for (int x = s.x0; x < s.x1; ++x) {
            // The same coordinates are read in both pictures, so they must have the same size and
            // camera view.
            const std::uint8_t* p = image.At(x, y);
            const std::uint8_t* q = empty.At(x, y);
            count += std::abs(p[0] - q[0]) > 16 || std::abs(p[1] - q[1]) > 16 || std::abs(p[2] - q[2]) > 16;
        }
    return count;
}

class DesignerRender : public test::EngineTest {
protected:
    void SetUp() override {
        std::string error;
        EglOffscreenHost::Options options;
        options.width = kWidth;
        options.height = kHeight;
        host_ = EglOffscreenHost::Create(options, &error);
        // A skip here still runs TearDown, with host_ set to null and renderer_ never made, hence
        // the null check there.
        if (!host_) GTEST_SKIP() << "no offscreen GL context here: " << error;
        std::unique_ptr<FontAtlas> font;
        if (const auto path = FindFontPath()) font = FontAtlas::Load(*path);
        renderer_ = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer_->Init(host_->api(), std::move(font), &error)) << error;
        engine->screen.width = kWidth;
        engine->screen.height = kHeight;
        engine->SetBuildScenes(BuildScenes());
        // The hook uses renderer_ and host_ through this, so it must be cleared before either of
        // them goes.
        engine->render = [this] { renderer_->RenderFrame(*engine, *host_); };
        engine->LoadSceneNow("CreateSlime");
        Step(2);
        designer = engine->FindObjectOfType<CreateSlimes>();
        ASSERT_NE(designer, nullptr);
        designer->adManager->interstitialFrequency = 1000;  // no interstitial over the pictures
    }
    // The order matters: first the hook that uses the renderer is dropped, then the context is
    // made current so the renderer can free its GL objects in it, and the host with the context
    // goes last.
    void TearDown() override {
        if (engine) engine->render = nullptr;
        if (host_) host_->MakeCurrent();
        renderer_.reset();
        host_.reset();
    }
    // Runs one frame before reading the pixels, so the picture shows the state after the latest
    // click, and each shot adds a frame to those the test steps itself.
    RgbaImage Shot(const char* name) {
        Step();
        host_->Present();
        RgbaImage image;
        EXPECT_TRUE(host_->ReadPixels(image));
        if (const char* folder = std::getenv("SQUISH_DESIGNER_SHOTS")) {
            EXPECT_TRUE(WritePng(std::string(folder) + "/designer-" + name + ".png", image));
        }
        return image;
    }
    // Kneads (the pointer moving sideways over the preview) for `frames` frames.
    void Knead(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The flag is set directly, before every frame, so no mouse position or button is
            // needed.
            CreateSlimes::mouseMoving = true;
            Step();
        }
    }
    // Screen y grows upwards and image rows grow downwards, so y is flipped: a preview at screen y
    // 200 lies at row 360 - 200 = 160, and its stand covers rows 100 to 219.
    [[nodiscard]] Stand PreviewStand() const {
        const Vector3 s = Camera::main()->WorldToScreenPoint(designer->slimeObject->transform().position());
        const int x = static_cast<int>(s.x), y = kHeight - static_cast<int>(s.y);
        return {x - 60, y - 60, x + 60, y + 60};
    }

    // Belongs to the loaded scene; the fixture only points at it.
    CreateSlimes* designer = nullptr;
    std::unique_ptr<EglOffscreenHost> host_;
    std::unique_ptr<GlRenderer> renderer_;
};

TEST_F(DesignerRender, EveryStepShowsWhatWasChosenOnThePreview) {
    // Taken before any base is picked, this is the background that Covered compares the later
    // pictures with.
    const RgbaImage empty = Shot("0-bases");
    const Stand stand = PreviewStand();
    // 120 by 120 pixels, 14400 in all. The limits below are shares of it: a third is 4800, a tenth
    // 1440 and a fiftieth 288.
    const int all = (stand.x1 - stand.x0) * (stand.y1 - stand.y0);

    designer->ClickOnSlime(0);
    Knead(2);
    const RgbaImage small = Shot("1-kneading");
    Knead(62);
    const RgbaImage grown = Shot("2-colours");
    const int coveredSmall = Covered(small, empty, stand), coveredGrown = Covered(grown, empty, stand);
    EXPECT_GT(coveredSmall, all / 3) << "the picked base stands on the stand";
    EXPECT_GT(coveredGrown, coveredSmall + all / 10) << "kneading made it grow";

    designer->ClickOnColor("3F6BFFFF");  // a clear blue
    Knead(64);
    const RgbaImage blue = Shot("3-decorations");
    // The grown slime before colouring is the reference, so the drop in red comes from the colour
    // step and not from the slime covering the empty stand.
    const Mean before = MeanColour(grown, stand), after = MeanColour(blue, stand);
    EXPECT_GT(after.b, after.r + 30) << "the body took on the blue";
    EXPECT_LT(after.r, before.r - 30);

    designer->ClickOnDecoration(3);  // dots
    Knead(64);
    const RgbaImage dotted = Shot("4-names");
    int changed = 0;
    // Only the red channel is compared, against the undecorated blue slime, and a pixel counts
    // when it moves by more than 40 levels.
    for (int y = stand.y0; y < stand.y1; ++y)
        for (int x = stand.x0; x < stand.x1; ++x) changed += std::abs(dotted.At(x, y)[0] - blue.At(x, y)[0]) > 40;
    EXPECT_GT(changed, all / 50) << "the dots show on the body";

    designer->ClickOnSkipButton();
    const RgbaImage saved = Shot("5-saved");
    EXPECT_TRUE(designer->playWithSlimePanel->activeSelf());
    (void)saved;
}

}  // namespace
}  // namespace squish
