// Offscreen pictures of the two bubble toys, each built in a small scene with the jelly scene's
// camera: the bubble-wrap sheet half popped, and the soap bubbles rising over the soap with foam
// under a finger and a bubble bursting. Each picture is written to pictures/ in the test's working
// folder for a person to look at; the checks are what that person would check.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "content/font.h"
#include "content/scene_kit.h"
#include "content/toys_content.h"
#include "frontend/desktop/egl_offscreen_host.h"
#include "frontend/gl/renderer.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "tests/support/harness.h"
#include "toys/bubble_wrap.h"
#include "toys/soap_bubbles.h"

namespace squish {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr Color kBackdrop{0.95f, 0.80f, 0.90f, 1.0f};

struct Window {
    int x0, y0, x1, y1;  // image rows top down
};

float MeanDifference(const RgbaImage& a, const RgbaImage& b, Window w) {
    double sum = 0.0;
    int n = 0;
    for (int y = std::max(w.y0, 0); y < std::min(w.y1, a.height); ++y)
        for (int x = std::max(w.x0, 0); x < std::min(w.x1, a.width); ++x) {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            sum += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            ++n;
        }
    return n ? static_cast<float>(sum / (3.0 * n)) : 0.0f;
}

// Pixels of the window where some channel differs by more than `levels` (of 255) between the two.
int Changed(const RgbaImage& a, const RgbaImage& b, Window w, int levels = 12) {
    int count = 0;
    for (int y = std::max(w.y0, 0); y < std::min(w.y1, a.height); ++y)
        for (int x = std::max(w.x0, 0); x < std::min(w.x1, a.width); ++x) {
            const std::uint8_t* p = a.At(x, y);
            const std::uint8_t* q = b.At(x, y);
            count += std::abs(p[0] - q[0]) > levels || std::abs(p[1] - q[1]) > levels || std::abs(p[2] - q[2]) > levels;
        }
    return count;
}

Window Around(Vector2 p, int radius) {
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    return {x - radius, y - radius, x + radius, y + radius};
}

class ToysPicture : public test::EngineTest {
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
        engine->render = [this] { renderer_->RenderFrame(*engine, *host_); };
    }
    void TearDown() override {
        if (engine) engine->render = nullptr;
        if (host_) host_->MakeCurrent();
        renderer_.reset();
        host_.reset();
        EngineTest::TearDown();
    }
    // The jelly scene's camera and light, and a canvas.
    Canvas& Stage(Engine& e) {
        CreateCamera(e, "Main Camera", {0.0f, 0.62f, -3.6f}, Quaternion::Euler(10.0f, 0.0f, 0.0f), 38.0f, kBackdrop);
        CreateDirectionalLight(e, Quaternion::Euler(42.0f, 28.0f, 0.0f), 1.05f, {1.0f, 0.97f, 0.94f, 1.0f});
        e.CreateObject("Audio Listener").AddComponent<AudioListener>();
        return CreateCanvas(e, "Canvas");
    }
    RgbaImage Frame() {
        host_->Present();
        RgbaImage image;
        EXPECT_TRUE(host_->ReadPixels(image));
        return image;
    }
    void Save(const RgbaImage& image, const std::string& name) {
        std::filesystem::create_directories("pictures");
        EXPECT_TRUE(WritePng("pictures/" + name, image)) << name;
    }
    [[nodiscard]] static Vector2 ScreenOf(Vector3 world) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    [[nodiscard]] static Vector2 ImageOf(Vector3 world) {
        const Vector2 s = ScreenOf(world);
        return {s.x, static_cast<float>(kHeight) - s.y};
    }

    std::unique_ptr<EglOffscreenHost> host_;
    std::unique_ptr<GlRenderer> renderer_;
};

TEST_F(ToysPicture, TheBubbleWrapSheetHalfPopped) {
    BubbleWrapToy toy;
    Build([&](Engine& e) { toy = BuildBubbleWrapToy(e, Stage(e)); });
    Step(2);
    const RgbaImage whole = Frame();
    std::vector<BubbleWrap*> bubbles;
    engine->FindObjectsOfType(bubbles);
    ASSERT_EQ(bubbles.size(), 60u);

    // A finger slides along each of the top three rows, left to right.
    for (int row = 0; row < 3; ++row) {
        const Vector3 left = bubbles[static_cast<size_t>(row * 10)]->transform().position();
        const Vector3 right = bubbles[static_cast<size_t>(row * 10 + 9)]->transform().position();
        for (int i = 0; i <= 60; ++i) {
            const Vector2 s = ScreenOf(left + (right - left) * (static_cast<float>(i) / 60.0f));
            if (i == 0)
                engine->input.PushTouchDown(0, s);
            else
                engine->input.PushTouchMove(0, s);
            Step();
        }
        engine->input.PushTouchUp(0, ScreenOf(right));
        Step();
    }
    int popped = 0;
    for (const BubbleWrap* b : bubbles) popped += b->popped();
    EXPECT_EQ(popped, 30);
    const RgbaImage half = Frame();
    Save(half, "bubble_wrap_half_popped.png");

    // The sheet covers the middle of the view and leaves the corners to the backdrop.
    toy.root->SetActive(false);
    Step();
    const RgbaImage backdrop = Frame();
    toy.root->SetActive(true);
    const Vector2 centre = ImageOf(toy.root->transform().position());
    EXPECT_GT(MeanDifference(half, backdrop, Around(centre, 40)), 10.0f);
    EXPECT_LT(MeanDifference(half, backdrop, {0, kHeight - 20, 20, kHeight}), 0.5f);
    // Popped bubbles changed their look; the intact half did not change at all.
    const int r = static_cast<int>(std::lround(0.3f * std::fabs(ImageOf(bubbles[1]->transform().position()).x -
                                                                ImageOf(bubbles[0]->transform().position()).x)));
    const Vector2 poppedAt = ImageOf(bubbles[14]->transform().position());
    const Vector2 intactAt = ImageOf(bubbles[44]->transform().position());
    EXPECT_GT(MeanDifference(whole, half, Around(poppedAt, r)), 6.0f);
    EXPECT_LT(MeanDifference(whole, half, Around(intactAt, r)), 0.5f);
    // An intact dome has its bright window highlight; a popped film has none.
    const auto brightest = [&](Vector2 at) {
        int best = 0;
        const Window w = Around(at, r * 2);
        for (int y = w.y0; y < w.y1; ++y)
            for (int x = w.x0; x < w.x1; ++x) {
                const std::uint8_t* p = half.At(x, y);
                best =
                    std::max(best, std::min({static_cast<int>(p[0]), static_cast<int>(p[1]), static_cast<int>(p[2])}));
            }
        return best;
    };
    EXPECT_GT(brightest(intactAt), brightest(poppedAt) + 5);

    // The refill button brings the whole sheet back.
    toy.resetButton->GetComponent<Button>()->Press();
    Step();
    EXPECT_LT(MeanDifference(whole, Frame(), Around(poppedAt, r)), 0.5f);
}

TEST_F(ToysPicture, TheSoapBubblesRiseOverTheSoapWithFoamUnderTheFinger) {
    GameObject* root = nullptr;
    Build([&](Engine& e) { root = &BuildSoapBubblesToy(e, Stage(e)); });
    engine->random = Random(7);
    for (int i = 0; i < 60 * 7; ++i) Step();
    std::vector<SoapBubble*> bubbles;
    engine->FindObjectsOfType(bubbles);
    ASSERT_GE(bubbles.size(), 5u);
    const RgbaImage plain = Frame();
    Save(plain, "soap_bubbles.png");
    root->SetActive(false);
    Step();
    const RgbaImage backdrop = Frame();
    root->SetActive(true);

    // Each bubble shows over the backdrop: its film and its highlight.
    int shown = 0;
    for (const SoapBubble* b : bubbles) {
        const Vector2 at = ImageOf(b->transform().position());
        if (at.x < 20 || at.x > kWidth - 20 || at.y < 20 || at.y > kHeight - 20) continue;
        shown += Changed(plain, backdrop, Around(at, 12)) > 40;
    }
    EXPECT_GE(shown, 3);

    // A finger rubs the soap: foam follows it.
    GameObject* soap = engine->Find("Soap");
    ASSERT_NE(soap, nullptr);
    const Vector3 soapAt = soap->transform().position();
    const Vector3 soapFront = soapAt - Vector3{0.0f, 0.0f, 0.3f * root->transform().localScale.z};
    for (int i = 0; i <= 30; ++i) {
        const float x = -0.6f + 1.2f * static_cast<float>(i % 10) / 10.0f;
        const Vector2 s = ScreenOf(soapFront + Vector3{x * root->transform().localScale.x, 0.0f, 0.0f});
        if (i == 0)
            engine->input.PushTouchDown(0, s);
        else
            engine->input.PushTouchMove(0, s);
        Step();
    }
    // And a tap bursts the highest bubble still on screen.
    SoapBubble* target = nullptr;
    engine->FindObjectsOfType(bubbles);
    for (SoapBubble* b : bubbles) {
        const Vector2 at = ImageOf(b->transform().position());
        if (at.y > 60 && at.y < kHeight / 2 && !b->popped() &&
            (!target || at.y < ImageOf(target->transform().position()).y))
            target = b;
    }
    ASSERT_NE(target, nullptr);
    engine->input.PushTouchUp(0, ScreenOf(soapFront));
    Step();
    const Vector2 tap = ScreenOf(target->transform().position());
    engine->input.PushTouchDown(1, tap);
    Step();
    EXPECT_TRUE(target->popped());
    Step(6);
    const RgbaImage busy = Frame();
    Save(busy, "soap_bubbles_foam_and_burst.png");
    const Vector2 foamAt = ImageOf(soapFront);
    EXPECT_GT(MeanDifference(plain, busy, Around(foamAt, 40)), 4.0f) << "foam on the soap";
    EXPECT_GT(Changed(busy, backdrop, Around(ImageOf(target->transform().position()), 40)), 100) << "the burst";
}

}  // namespace
}  // namespace squish
