// The monkey: a short run through the program wanders beyond the splash and reports its figures,
// the same seed plays the same run, a value gone non-finite stops it with the seed and frame,
// and memory that climbs window after window stops it too.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cmath>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/monkey.h"
#include "content/build.h"
#include "frontend/frame_driver.h"
#include "platform/ads.h"
#include "platform/mesh.h"
#include "platform/ui.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Runs the built program's monkey on a fresh data folder; returns its exit code and output.
int RunMonkeyProgram(int frames, std::uint64_t seed, std::string& output, const char* size = "64x48") {
    test::TempDir data;
    const std::string command = std::string(SQUISH_PROGRAM) + " --monkey --headless --size " + size + " --frames " +
                                std::to_string(frames) + " --seed " + std::to_string(seed) + " --data-dir " +
                                data.path() + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    output.clear();
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The line naming the scenes visited, with the frames spent in each.
std::string VisitedLine(const std::string& output) {
    const size_t at = output.find("monkey: seed");
    if (at == std::string::npos) return {};
    return output.substr(at, output.find('\n', at) - at);
}

TEST(Monkey, AShortRunWandersThroughScenesAndRepeatsWithItsSeedOnAnyScreenSize) {
    constexpr int kFrames = 3000;
    // Once on a small screen and once on one twice its size: the gestures are sized to the screen.
    const char* sizes[] = {"64x48", "128x96"};
    std::string visited[2];
    for (int run = 0; run < 2; ++run) {
        std::string& line = visited[run];
        std::string out;
        ASSERT_EQ(RunMonkeyProgram(kFrames, 11, out, sizes[run]), 0) << out;
        line = VisitedLine(out);
        ASSERT_NE(line, "") << out;
        EXPECT_NE(line.find(std::to_string(kFrames) + " frames"), std::string::npos) << line;
        EXPECT_NE(out.find("frame time median"), std::string::npos) << out;
        // The splash leads to the menu on its own; a monkey that reaches further used the buttons.
        const size_t scenes = std::stoul(line.substr(line.find("visited ") + 8));
        EXPECT_GE(scenes, 4u) << line;
    }
    EXPECT_EQ(visited[0], visited[1]) << "the same seed plays the same scenes for the same frames, on either screen";
}

// A run in-process, where the test can reach into the scene between frames.
class MonkeyChecks : public test::EngineTest {
protected:
    void SetUp() override {
        engine->SetBuildScenes(BuildScenes());
        engine->screen.width = 1280;
        engine->screen.height = 720;
    }
    // Runs up to `frames` frames; false when the monkey stopped the run.
    bool Run(Monkey& monkey, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (!monkey.BeforeFrame()) return false;
            driver.RunFrame(kFrameTime);
        }
        return true;
    }
    FrameDriver driver{*engine};
};

TEST_F(MonkeyChecks, AValueThatIsNotFiniteStopsTheRunWithTheSeedAndFrame) {
    struct Case {
        const char* scene;
        std::function<bool(Engine&)> plant;  // false: nothing to plant in that scene
        const char* said;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases = {
        {"SampleScene",
         [&](Engine& e) {
             for (MeshFilter* f : e.FindObjectsOfType<MeshFilter>())
                 if (f->sharedMesh && !f->sharedMesh->vertices.empty()) {
                     f->mesh()->vertices.back().y = nan;
                     return true;
                 }
             return false;
         },
         "is not finite"},
        {"SoundMixer",
         [&](Engine& e) {
             Slider* slider = e.FindObjectOfType<Slider>(true);
             if (!slider) return false;
             slider->SetValueWithoutNotify(std::numeric_limits<float>::infinity());
             if (std::isfinite(slider->value())) slider->SetValueWithoutNotify(nan);
             return !std::isfinite(slider->value());
         },
         "has a value that is not finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        engine->LoadSceneNow(c.scene);
        Monkey monkey(*engine, driver, 42);
        ASSERT_TRUE(Run(monkey, 30)) << monkey.failure();
        // Its taps may have left the scene (every scene has a way out): the value goes into this one.
        if (engine->activeScene().name != c.scene) {
            engine->LoadSceneNow(c.scene);
            driver.RunFrame(kFrameTime);  // its start-ups build what the value goes into
        }
        ASSERT_TRUE(c.plant(*engine));
        EXPECT_FALSE(monkey.BeforeFrame());
        ASSERT_TRUE(monkey.failed());
        EXPECT_NE(monkey.failure().find("seed 42"), std::string::npos) << monkey.failure();
        EXPECT_NE(monkey.failure().find("frame 30"), std::string::npos) << monkey.failure();
        EXPECT_NE(monkey.failure().find(c.said), std::string::npos) << monkey.failure();
    }
}

TEST_F(MonkeyChecks, MemoryThatKeepsGrowingStopsTheRunAndSteadyMemoryDoesNot) {
    // Windows of two frames, sampled every frame, no warm-up: three rising windows in a row fail.
    const MonkeyMemoryRule rule{1, 2, 0, 3, 4 << 20};
    engine->LoadSceneNow("SoundMixer");
    {
        Monkey steady(*engine, driver, 1, rule);
        EXPECT_TRUE(Run(steady, 40)) << steady.failure();
    }
    Monkey leaking(*engine, driver, 1, rule);
    std::vector<std::unique_ptr<char[]>> leak;
    bool stopped = false;
    for (int i = 0; i < 40 && !stopped; ++i) {
        auto block = std::make_unique<char[]>(2 << 20);
        std::memset(block.get(), 1, 2 << 20);  // touched, so it is resident
        leak.push_back(std::move(block));
        stopped = !leaking.BeforeFrame();
        if (!stopped) driver.RunFrame(kFrameTime);
    }
    ASSERT_TRUE(stopped) << "2 MB more every frame for 40 frames";
    EXPECT_NE(leaking.failure().find("kept growing"), std::string::npos) << leaking.failure();
}

// A player mostly watches a rewarded video to its end (the locked games open only so) and now and
// then closes it early; the monkey too, decided once a video.
TEST_F(MonkeyChecks, MostRewardedVideosAreWatchedToTheEnd) {
    // An empty scene: the video's close button is all there is to tap.
    AdOverlay& overlay = engine->GetSystem<AdNetworks>().overlay();
    constexpr int kSeeds = 10;
    int finished = 0, closed = 0;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        Monkey monkey(*engine, driver, seed);
        ASSERT_TRUE(Run(monkey, 30)) << monkey.failure();
        int ends = 0;
        ASSERT_TRUE(overlay.ShowVideo(false, [&](bool watched) {
            ++ends;
            ++(watched ? finished : closed);
        }));
        const int videoFrames = static_cast<int>(AdOverlay::kVideoLength / kFrameTime) + 30;
        ASSERT_TRUE(Run(monkey, videoFrames)) << monkey.failure();
        ASSERT_EQ(ends, 1) << "seed " << seed << ": the video ended once within its length";
    }
    EXPECT_GE(finished, kSeeds * 6 / 10);
    EXPECT_GE(closed, 1);
}

// A button under a cover (a lock over a game's tile, a dialog) is no target: a finger would press
// the cover. Two small buttons on an empty screen, one covered: only the open one draws taps.
TEST_F(MonkeyChecks, ItAimsOnlyAtButtonsAFingerCanReach) {
    Canvas& canvas = engine->CreateObject("Canvas").AddComponent<Canvas>();
    auto element = [&](const char* name, Vector2 at) -> GameObject& {
        GameObject& object = engine->CreateObject(name, &canvas.transform());
        RectTransform& rect = RectTransform::Of(object);
        rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
        rect.anchoredPosition = at;
        rect.sizeDelta = {20.0f, 20.0f};
        object.AddComponent<Image>();
        return object;
    };
    element("Open", {-300.0f, 0.0f}).AddComponent<Button>();
    element("Covered", {300.0f, 0.0f}).AddComponent<Button>();
    element("Cover", {300.0f, 0.0f});  // made later: drawn over the button, it takes the touch
    driver.RunFrame(kFrameTime);
    const Rect open = RectTransform::Of(*engine->Find("Open")).ScreenRect();
    const Rect covered = RectTransform::Of(*engine->Find("Covered")).ScreenRect();

    Monkey monkey(*engine, driver, 5);
    int onOpen = 0, onCovered = 0;
    for (int frame = 0; frame < 1500; ++frame) {
        ASSERT_TRUE(monkey.BeforeFrame()) << monkey.failure();
        driver.RunFrame(kFrameTime);
        for (int i = 0; i < engine->input.touchCount(); ++i) {
            const Touch& touch = engine->input.GetTouch(i);
            if (touch.phase != TouchPhase::Began) continue;
            onOpen += open.Contains(touch.position) ? 1 : 0;
            onCovered += covered.Contains(touch.position) ? 1 : 0;
        }
    }
    EXPECT_GT(onOpen, 10);
    EXPECT_EQ(onCovered, 0);
}

}  // namespace
}  // namespace squish
