// Recording and replaying a session: the same recording gives the same frames, the same mesh
// bits and the same files every time, in-process and through the program itself.
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/app.h"
#include "content/build.h"
#include "frontend/frame_driver.h"
#include "platform/render.h"
#include "simulation/jellyfier.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

// A little play: a finger presses the jelly slime and slides, a second finger joins, both
// lift; then the mouse picks up the small slime and drags it.
InputRecording PlaySomeInput(Engine& engine) {
    FrameDriver driver(engine);
    driver.StartRecording({engine.activeScene().name, 77u, {}});
    // Where the camera shows the two slimes.
    const Camera* camera = Camera::main();
    const GameObject* jelly = engine.Find("Slime");
    const GameObject* small = engine.Find("Small Slime");
    EXPECT_TRUE(camera && jelly && small);
    const Vector3 j = camera->WorldToScreenPoint(jelly->transform().position());
    const Vector3 s = camera->WorldToScreenPoint(small->transform().position());
    const Vector2 centre{j.x, j.y};
    auto frames = [&](int n, float dt) {
        for (int i = 0; i < n; ++i) driver.RunFrame(dt);
    };
    driver.Push(InputEvent::TouchDown(0, centre));
    frames(3, kFrame);
    for (int i = 1; i <= 6; ++i) {
        driver.Push(InputEvent::TouchMove(0, centre + Vector2{6.0f * static_cast<float>(i), 2.0f}));
        if (i == 3) driver.Push(InputEvent::TouchDown(1, centre + Vector2{-80.0f, 30.0f}));
        frames(1, i % 2 ? kFrame : 1.0f / 45.0f);  // uneven frame times, as a real display gives
    }
    driver.Push(InputEvent::TouchUp(0, centre + Vector2{36.0f, 2.0f}));
    driver.Push(InputEvent::TouchUp(1, centre + Vector2{-80.0f, 30.0f}));
    frames(4, kFrame);
    const Vector2 pebble{s.x, s.y};
    driver.Push(InputEvent::MouseMove(pebble));
    driver.Push(InputEvent::MouseButton(0, true));
    frames(2, kFrame);
    for (int i = 1; i <= 5; ++i) {
        driver.Push(InputEvent::MouseMove(pebble + Vector2{-10.0f * static_cast<float>(i), 4.0f}));
        frames(1, kFrame);
    }
    driver.Push(InputEvent::MouseButton(0, false));
    frames(20, kFrame);
    return driver.recording();
}

struct Outcome {
    std::vector<std::uint32_t> meshBits;  // every jelly vertex coordinate, as bits
    std::vector<Vector3> positions;       // slime object positions
    std::map<std::string, std::string> files;
    int frames = 0;
};

std::map<std::string, std::string> FilesIn(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files[fs::relative(entry.path(), folder).string()] = text.str();
    }
    return files;
}

Outcome Capture(Engine& engine, const std::string& folder) {
    engine.SaveState();
    Outcome o;
    for (const Jellyfier* j : engine.FindObjectsOfType<Jellyfier>()) {
        for (const Vector3& v : j->mesh->vertices)
            for (float c : {v.x, v.y, v.z}) o.meshBits.push_back(std::bit_cast<std::uint32_t>(c));
        o.positions.push_back(j->transform().position());
    }
    o.files = FilesIn(folder);
    o.frames = engine.time.frameCount;
    return o;
}

Outcome Replay(const InputRecording& recording) {
    test::TempDir folder;
    Engine engine(folder.path());
    engine.SetBuildScenes(BuildScenes());
    engine.random.Seed(*recording.seed);
    engine.LoadSceneNow(recording.scene);
    FrameDriver driver(engine);
    driver.StartReplay(recording);
    while (driver.RunFrame(0.5f)) {}
    return Capture(engine, folder.path());
}

class ReplayTest : public test::EngineTest {};

TEST_F(ReplayTest, TheSameRecordingGivesTheSameMeshBitsAndFiles) {
    engine->SetBuildScenes(BuildScenes());
    engine->random.Seed(77u);
    engine->LoadSceneNow("SampleScene");
    const InputRecording recording = PlaySomeInput(*engine);
    const Outcome live = Capture(*engine, data.path());
    ASSERT_FALSE(live.meshBits.empty());

    // The recording survives the file.
    ASSERT_TRUE(recording.Save(data.File("input.txt")));
    const std::optional<InputRecording> loaded = InputRecording::Load(data.File("input.txt"));
    ASSERT_TRUE(loaded.has_value());

    const Outcome first = Replay(*loaded);
    const Outcome second = Replay(*loaded);
    EXPECT_EQ(first.frames, live.frames);
    EXPECT_EQ(first.meshBits, second.meshBits);
    EXPECT_EQ(first.meshBits, live.meshBits) << "the replay steps the very frames that were played";
    EXPECT_EQ(first.positions, live.positions);
    EXPECT_EQ(first.files, second.files);

    // The play did something to replay: the pebble moved and the jelly is still wobbling.
    test::TempDir still;
    Engine idle(still.path());
    idle.SetBuildScenes(BuildScenes());
    idle.LoadSceneNow("SampleScene");
    for (int i = 0; i < live.frames; ++i) idle.RunFrame(kFrame);
    EXPECT_NE(Capture(idle, still.path()).positions, live.positions) << "the drag moved the small slime";
}

TEST_F(ReplayTest, TheProgramRecordsAndReplaysHeadless) {
    const std::string rec = data.File("session.txt");
    test::TempDir runA, runB;
    // No input arrives in a headless run, so the recording holds frame times only; replaying it
    // must still step the same number of frames into the same scene.
    AppOptions record;
    record.headless = true;
    record.frames = 12;
    record.scene = "SampleScene";
    record.record = rec;
    record.dataDir = runA.path();
    record.seed = 5u;
    record.width = 160;
    record.height = 90;
    std::ostringstream out, err;
    ASSERT_EQ(RunApp(record, out, err), 0) << err.str();
    const std::optional<InputRecording> saved = InputRecording::Load(rec);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->frames.size(), 12u);
    EXPECT_EQ(saved->scene, "SampleScene");
    EXPECT_EQ(saved->seed, 5u);

    AppOptions replay;
    replay.headless = true;
    replay.replay = rec;
    replay.dataDir = runB.path();
    replay.width = 160;
    replay.height = 90;
    std::ostringstream out2, err2;
    ASSERT_EQ(RunApp(replay, out2, err2), 0) << err2.str();
    EXPECT_NE(out2.str().find("ran 12 frames, now in SampleScene"), std::string::npos) << out2.str();
    EXPECT_EQ(FilesIn(runA.path()), FilesIn(runB.path()));
}

TEST_F(ReplayTest, TheProgramRefusesAnUnknownSceneWithCodeTwo) {
    AppOptions o;
    o.headless = true;
    o.scene = "Nowhere";
    o.dataDir = data.path();
    std::ostringstream out, err;
    EXPECT_EQ(RunApp(o, out, err), 2);
    EXPECT_NE(err.str().find("no scene named 'Nowhere'"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("SampleScene"), std::string::npos) << "lists the scenes there are";

    AppOptions help;
    help.help = true;
    std::ostringstream usage, none;
    EXPECT_EQ(RunApp(help, usage, none), 0);
    EXPECT_NE(usage.str().find("--headless"), std::string::npos);
    AppOptions missing;
    missing.replay = data.File("none.txt");
    missing.dataDir = data.path();
    EXPECT_EQ(RunApp(missing, out, err), 1);
}

// With a replay, --frames N runs at most N of the recording's frames and says so when the
// recording holds fewer; --scene must name the scene the recording was made in, since the same
// input in another scene is no replay.
TEST_F(ReplayTest, FramesAndSceneWithAReplayAreHonouredOrRefused) {
    InputRecording made{"SampleScene", 3u, std::vector<RecordedFrame>(6, RecordedFrame{kFrame, {}})};
    ASSERT_TRUE(made.Save(data.File("sample.txt")));
    made.scene.clear();  // made in the build's first scene
    ASSERT_TRUE(made.Save(data.File("first.txt")));
    struct Case {
        const char* what;
        const char* recording;
        int frames;
        const char* scene;
        int code;
        const char* ran;                     // on standard output; "" when nothing ran
        std::vector<std::string> saysOnErr;  // "" when nothing is said
    };
    const Case cases[] = {
        {"fewer frames than recorded", "sample.txt", 4, "", 0, "ran 4 frames", {}},
        {"more frames than recorded", "sample.txt", 500, "", 0, "ran 6 frames", {"holds 6 frames", "500"}},
        {"its own scene", "sample.txt", 0, "SampleScene", 0, "ran 6 frames", {}},
        {"another scene", "sample.txt", 0, "Scene", 2, "", {"'Scene'", "'SampleScene'", "sample.txt"}},
        {"the first scene, named", "first.txt", 0, "Startup", 0, "ran 6 frames", {}},
        {"not the first scene", "first.txt", 0, "SampleScene", 2, "", {"'SampleScene'", "'Startup'"}},
    };
    for (const Case& c : cases) {
        test::TempDir run;
        AppOptions o;
        o.headless = true;
        o.replay = data.File(c.recording);
        o.frames = c.frames;
        o.scene = c.scene;
        o.dataDir = run.path();
        o.width = 64;
        o.height = 48;
        std::ostringstream out, err;
        EXPECT_EQ(RunApp(o, out, err), c.code) << c.what << ": " << err.str();
        if (*c.ran) {
            EXPECT_NE(out.str().find(c.ran), std::string::npos) << c.what << ": " << out.str();
        } else {
            EXPECT_EQ(out.str(), "") << c.what << ": nothing runs";
        }
        for (const std::string& word : c.saysOnErr)
            EXPECT_NE(err.str().find(word), std::string::npos) << c.what << ": names " << word << ": " << err.str();
        if (c.saysOnErr.empty()) {
            EXPECT_EQ(err.str(), "") << c.what;
        }
        std::istringstream lines(err.str());
        for (std::string line; std::getline(lines, line);)
            EXPECT_EQ(line.rfind("squish: ", 0), 0u) << c.what << ": " << line;
    }
}

// Every error line the program prints starts with "squish: ": its own lines and the engine
// log's lines, which say more about the same failure.
TEST_F(ReplayTest, EveryErrorLineStartsWithTheProgramName) {
    data.Write("broken.txt", "squish-input 1\nframe 0 soon\n");
    data.Write("a-file", "not a folder");
    struct Case {
        const char* what;
        std::string replay, dataDir, scene;
        int code;
    };
    const Case cases[] = {
        {"missing recording", data.File("none.txt"), data.path(), "", 1},
        {"broken recording", data.File("broken.txt"), data.path(), "", 1},
        {"data folder is a file", "", data.File("a-file") + "/sub", "", 1},
        {"unknown scene", "", data.path(), "Nowhere", 2},
    };
    for (const Case& c : cases) {
        AppOptions o;
        o.headless = true;
        o.replay = c.replay;
        o.dataDir = c.dataDir;
        o.scene = c.scene;
        std::ostringstream out, err;
        Log::SetEcho(true);
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunApp(o, out, err), c.code) << c.what;
        const std::string logged = testing::internal::GetCapturedStderr();
        Log::SetEcho(false);
        std::istringstream lines(logged + err.str());
        int count = 0;
        for (std::string line; std::getline(lines, line); ++count)
            EXPECT_EQ(line.rfind("squish: ", 0), 0u) << c.what << ": " << line;
        EXPECT_GE(count, 1) << c.what << ": says what went wrong";
    }
}

TEST_F(ReplayTest, TheHeadlessDemoSaysWhatRan) {
    engine->SetBuildScenes(BuildScenes());
    engine->LoadSceneNow(0);
    FrameDriver driver(*engine);
    std::ostringstream splash;
    RunHeadlessDemo(*engine, driver, 130, splash);  // the splash moves on to the menu after 2 s
    EXPECT_NE(splash.str().find("ran 130 frames"), std::string::npos) << splash.str();
    EXPECT_NE(splash.str().find("now in scene Scene1"), std::string::npos) << splash.str();

    engine->LoadSceneNow("SampleScene");
    std::ostringstream out;
    RunHeadlessDemo(*engine, driver, 3, out);
    const std::string said = out.str();
    EXPECT_NE(said.find("now in scene SampleScene"), std::string::npos) << said;
    EXPECT_NE(said.find("Slime at"), std::string::npos);
    EXPECT_NE(said.find("40346 vertices"), std::string::npos);
}

// The window loop itself, on SDL's offscreen video driver: a limited run plays its frames and
// quits cleanly; an endless one refuses, since nobody could see or close its window.
TEST_F(ReplayTest, TheWindowLoopRunsWithoutADisplayOnlyForAFewFrames) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AppOptions o;
    o.scene = "SampleScene";
    o.dataDir = data.path();
    o.frames = 4;
    o.width = 160;
    o.height = 90;
    std::ostringstream out, err;
    EXPECT_EQ(RunApp(o, out, err), 0) << err.str();
    o.frames = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunApp(o, out, err), 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("--headless"), std::string::npos) << said;
}

}  // namespace
}  // namespace squish
