// Offscreen pictures of the jelly-slime scene (EGL surfaceless on Mesa): the list's cards show
// their slimes, a pick re-dresses the big slime, the mode strip is drawn, the windowed layout
// moves the view, and the soap-bubble mode takes the slime away. SQUISH_TEST_SHOTS=DIR keeps
// the pictures (sample-<what>.png) for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "content/build.h"
#include "content/font.h"
#include "frontend/desktop/egl_offscreen_host.h"
#include "frontend/gl/renderer.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "shell/slime_manager.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct Mean {
    float r = 0, g = 0, b = 0;
};

// Mean colour of a screen rectangle (px, origin lower left, as the engine's screen).
Mean MeanOf(const RgbaImage& image, Rect r) {
    double sr = 0, sg = 0, sb = 0;
    int n = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
            if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
            const std::uint8_t* p = image.At(x, image.height - 1 - y);
            sr += p[0];
            sg += p[1];
            sb += p[2];
            ++n;
        }
    return n ? Mean{static_cast<float>(sr / n), static_cast<float>(sg / n), static_cast<float>(sb / n)} : Mean{};
}

float Distance(Mean a, Mean b) { return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b); }

Rect Inset(Rect r, float fraction) {
    return {r.x + r.width * fraction, r.y + r.height * fraction, r.width * (1 - 2 * fraction),
            r.height * (1 - 2 * fraction)};
}

class SampleSceneRenderTest : public test::EngineTest {
protected:
    void SetUp() override {
        std::string error;
        EglOffscreenHost::Options options;
        options.width = kWidth;
        options.height = kHeight;
        host_ = EglOffscreenHost::Create(options, &error);
        if (!host_) GTEST_SKIP() << "no offscreen GL context here: " << error;
        std::unique_ptr<FontAtlas> font;
        if (const auto path = FindFontPath()) font = FontAtlas::Load(*path);
        renderer_ = std::make_unique<GlRenderer>();
        ASSERT_TRUE(renderer_->Init(host_->api(), std::move(font), &error)) << error;
        engine->screen.width = kWidth;
        engine->screen.height = kHeight;
        engine->SetBuildScenes(BuildScenes());
        engine->render = [this] { renderer_->RenderFrame(*engine, *host_); };
        engine->LoadSceneNow("SampleScene");
        Step(3);
        manager = engine->FindObjectOfType<SlimeManager>();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        if (engine) engine->render = nullptr;
        if (host_) host_->MakeCurrent();
        renderer_.reset();
        host_.reset();
    }
    RgbaImage Frame(const std::string& keepAs) {
        host_->Present();
        RgbaImage image;
        EXPECT_TRUE(host_->ReadPixels(image));
        if (const char* dir = std::getenv("SQUISH_TEST_SHOTS")) {
            EXPECT_TRUE(WritePng(std::string(dir) + "/sample-" + keepAs + ".png", image));
        }
        return image;
    }
    [[nodiscard]] Rect ScreenRectOf(const char* name) const {
        GameObject* object = engine->Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? object->GetComponent<RectTransform>()->ScreenRect() : Rect{};
    }
    // The big slime's middle on screen.
    [[nodiscard]] Rect SlimeWindow() const {
        const Vector3 s = Camera::main()->WorldToScreenPoint(engine->Find("Slime")->transform().position());
        return {s.x - 120.0f, s.y - 60.0f, 240.0f, 120.0f};
    }

    std::unique_ptr<EglOffscreenHost> host_;
    std::unique_ptr<GlRenderer> renderer_;
    SlimeManager* manager = nullptr;
};

TEST_F(SampleSceneRenderTest, TheCardsShowTheirSlimesAndAPickReDressesTheBigOne) {
    const RgbaImage first = Frame("scene");
    // Each card that is in view shows its own slime: its middle has the picture's colour, and
    // two neighbouring cards differ.
    int inView = 0;
    Mean previous{};
    const Rect list = ScreenRectOf("Slime Scroll View");
    for (size_t i = 0; i < manager->buttons.size(); ++i) {
        const Rect card = manager->buttons[i]->GetComponent<RectTransform>()->ScreenRect();
        if (card.y < list.y || card.y + card.height > list.y + list.height) continue;  // scrolled out of view
        const Texture2D& picture = *manager->slimes[i].icon->texture;
        const Color expected = picture.GetPixel(picture.width() / 2, picture.height() / 2 - picture.height() / 10);
        const Rect middle{card.x + card.width * 0.4f, card.y + card.height * 0.35f, card.width * 0.2f,
                          card.height * 0.1f};
        const Mean shown = MeanOf(first, middle);
        EXPECT_LT(Distance(shown, {expected.r * 255, expected.g * 255, expected.b * 255}), 60.0f) << "card " << i;
        if (inView > 0) {
            EXPECT_GT(Distance(shown, previous), 30.0f) << "cards " << i - 1 << " and " << i;
        }
        previous = shown;
        ++inView;
    }
    EXPECT_GE(inView, 3) << "at least three cards in view";

    // Each pick re-dresses the big slime: its middle changes colour from slime to slime.
    Mean last = MeanOf(first, SlimeWindow());
    for (size_t i = 1; i < manager->slimes.size(); ++i) {
        manager->SetSlime(static_cast<int>(i));
        Step(2);
        const RgbaImage picked = Frame("slime-" + std::to_string(i));
        const Mean now = MeanOf(picked, SlimeWindow());
        EXPECT_GT(Distance(now, last), 12.0f) << manager->slimes[i].name;
        last = now;
    }
}

TEST_F(SampleSceneRenderTest, TheStripIsDrawnOverTheBackdrop) {
    const RgbaImage image = Frame("strip");
    const Rect strip = ScreenRectOf("Bottom Scroll");
    const Mean backdrop = MeanOf(image, {strip.x + strip.width + 40.0f, strip.y + 20.0f, 40.0f, 40.0f});
    for (const char* mode : {"Slime Mode", "Soap Bubbles Mode", "Bubble Wrap Mode"}) {
        const Rect button = ScreenRectOf(mode);
        EXPECT_GT(button.y, 40.0f) << "above the banner's room";
        EXPECT_GT(Distance(MeanOf(image, Inset(button, 0.25f)), backdrop), 30.0f) << mode;
    }

    // The settings panel opens over the slime, a pale card in the middle of the screen.
    engine->Find("Settings Button")->GetComponent<Button>()->Press();
    Step(20);
    const RgbaImage settings = Frame("settings");
    const Rect panel = ScreenRectOf("Settings Panel");
    EXPECT_NEAR(panel.x + panel.width / 2, kWidth / 2.0f, 1.0f);
    const Mean card = MeanOf(settings, {panel.x + 20.0f, panel.y + panel.height * 0.5f, 30.0f, 30.0f});
    EXPECT_GT(card.r + card.g + card.b, 3 * 215.0f) << "the panel's card";
}

TEST_F(SampleSceneRenderTest, WindowedLayoutAndSoapBubbleModeChangeTheView) {
    const RgbaImage fullscreen = Frame("fullscreen");
    engine->Find("Fullscreen Button")->GetComponent<Button>()->Press();
    Step(30);
    const RgbaImage windowed = Frame("windowed");
    // The slime moved: the old window of its middle now shows something else; the list's panel
    // is drawn behind the list.
    const Rect wasSlime{kWidth / 2.0f - 150.0f, kHeight / 2.0f - 40.0f, 60.0f, 80.0f};
    EXPECT_GT(Distance(MeanOf(windowed, wasSlime), MeanOf(fullscreen, wasSlime)) +
                  Distance(MeanOf(windowed, SlimeWindow()), MeanOf(fullscreen, SlimeWindow())),
              10.0f);
    const Rect belowList{20.0f, 60.0f, 120.0f, 40.0f};
    EXPECT_GT(Distance(MeanOf(windowed, belowList), MeanOf(fullscreen, belowList)), 10.0f) << "the list's panel";

    const Rect slimeWindow = SlimeWindow();
    engine->Find("Soap Bubbles Mode")->GetComponent<Button>()->Press();
    Step(2);
    const RgbaImage soap = Frame("soap-mode");
    const Mean bare = MeanOf(soap, slimeWindow);
    const Mean corner = MeanOf(soap, {kWidth - 220.0f, kHeight / 2.0f, 40.0f, 40.0f});
    EXPECT_LT(Distance(bare, corner), 40.0f) << "the slime is gone: the backdrop shows where it was";
}

}  // namespace
}  // namespace squish
