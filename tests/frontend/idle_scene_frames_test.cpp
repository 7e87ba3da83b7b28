// The jelly scene left alone stops being drawn once its slime is at rest, a touch brings the
// frames back until it has settled again, and a headless run that skips the unchanged frames
// ends on the very picture of one that draws them all.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "content/build.h"
#include "frontend/desktop/egl_offscreen_host.h"
#include "frontend/desktop/headless_app.h"
#include "frontend/frame_driver.h"
#include "frontend/gl/draw_list.h"
#include "frontend/gl/redraw_gate.h"
#include "platform/render.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;

class IdleSceneFramesTest : public test::EngineTest {
protected:
    void SetUp() override {
        engine->screen.width = kWidth;
        engine->screen.height = kHeight;
        engine->SetBuildScenes(BuildScenes());
        engine->render = [this] {
            list.Build(*engine, kWidth, kHeight, nullptr);
            drawn = gate.NeedsDraw(list);
        };
        engine->LoadSceneNow("SampleScene");
    }
    // Steps until a whole second goes by undrawn; the frames that took, or -1 after `limit`.
    int FramesUntilStill(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            Step();
            if (gate.stillFrames() >= 60) return frame;
        }
        return -1;
    }
    int DrawnOver(int frames) {
        int n = 0;
        for (int i = 0; i < frames; ++i) {
            Step();
            n += drawn ? 1 : 0;
        }
        return n;
    }

    DrawList list;
    RedrawGate gate;
    bool drawn = false;
};

TEST_F(IdleSceneFramesTest, TheRestingJellyIsNotDrawnUntilItIsTouched) {
    ASSERT_GT(FramesUntilStill(900), 0) << "the untouched jelly scene never stops changing";
    EXPECT_EQ(DrawnOver(120), 0);

    // Press the slime's middle and hold: it dents, and wobbles when let go.
    const Vector3 s = Camera::main()->WorldToScreenPoint(engine->Find("Slime")->transform().position());
    TouchDown(0, s.x, s.y);
    EXPECT_GE(DrawnOver(10), 9);
    TouchUp(0, s.x, s.y);
    EXPECT_GE(DrawnOver(20), 18) << "the let-go slime wobbles back";
    ASSERT_GT(FramesUntilStill(900), 0) << "the jelly does not come to rest after a touch";
    EXPECT_EQ(DrawnOver(60), 0);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(IdleHeadlessRun, SkippingUnchangedFramesEndsOnTheSamePicture) {
    std::string error;
    if (!EglOffscreenHost::Create({}, &error)) GTEST_SKIP() << "no offscreen GL context here: " << error;
    test::TempDir shots;
    struct Run {
        bool redrawAlways;
        int drawn = 0, skipped = 0;
        std::string png;
    } runs[] = {{true, 0, 0, {}}, {false, 0, 0, {}}};
    for (Run& run : runs) {
        test::TempDir data;
        Engine engine(data.path());
        engine.SetBuildScenes(BuildScenes());
        engine.LoadSceneNow("SampleScene");
        FrameDriver driver(engine);
        HeadlessRunOptions options;
        options.frames = 300;
        options.width = kWidth;
        options.height = kHeight;
        options.redrawAlways = run.redrawAlways;
        options.screenshot = shots.File(run.redrawAlways ? "always.png" : "gated.png");
        ASSERT_EQ(RunHeadless(engine, driver, options), 0);
        run.drawn = driver.framesDrawn();
        run.skipped = driver.framesSkipped();
        run.png = ReadBytes(options.screenshot);
    }
    EXPECT_EQ(runs[0].drawn, 300);
    EXPECT_EQ(runs[0].skipped, 0);
    EXPECT_EQ(runs[1].drawn + runs[1].skipped, 300);
    EXPECT_GT(runs[1].skipped, 0) << "the resting jelly was drawn on every frame";
    ASSERT_FALSE(runs[0].png.empty());
    EXPECT_TRUE(runs[0].png == runs[1].png) << "the last pictures differ";
}

}  // namespace
}  // namespace squish
