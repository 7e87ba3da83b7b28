#include "app/app.h"

#include <chrono>
#include <ostream>

#include "content/build.h"
#include "content/font.h"
#include "frontend/frame_driver.h"
#include "frontend/input_recording.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/storage.h"

#if SQUISH_HAS_FRONTEND
#include "frontend/desktop/desktop_app.h"
#include "frontend/desktop/headless_app.h"
#endif

namespace squish {

namespace {

constexpr int kDefaultHeadlessFrames = 120;

std::string SceneList(const Engine& engine) {
    std::string names;
    for (const SceneEntry& s : engine.buildScenes()) names += (names.empty() ? "" : ", ") + s.name;
    return names;
}

}  // namespace

int RunApp(const AppOptions& o, std::ostream& out, std::ostream& err) {
    if (o.help) {
        out << UsageText();
        return 0;
    }
    const std::string folder = o.dataDir.empty() ? DefaultDataFolder() : o.dataDir;
    if (!EnsureFolder(folder)) {
        err << "squish: cannot use the data folder " << folder << "\n";
        return 1;
    }
    std::optional<InputRecording> replay;
    if (!o.replay.empty()) {
        replay = InputRecording::Load(o.replay);
        if (!replay) {
            err << "squish: cannot replay " << o.replay << " (see the line above)\n";
            return 1;
        }
    }

    Engine engine(folder);
    engine.SetBuildScenes(BuildScenes());
    SimulatedAdSettings& ads = engine.GetSystem<AdNetworks>().settings;  // read from the first scene on
    ads.fill = o.ads == "empty" ? AdFill::Empty : o.ads == "fail" ? AdFill::Fail : AdFill::Fill;
    if (o.adDelay) ads.loadDelay = *o.adDelay;
    // Seed: the option, else the recording's, else a live session gets a fresh one (noted in
    // its recording) and a headless run keeps the engine's fixed default, so screenshots repeat.
    std::optional<std::uint64_t> seed = o.seed;
    if (!seed && replay) seed = replay->seed;
    if (!seed && !o.headless)
        seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    if (seed) engine.random.Seed(*seed);

    std::string scene = o.scene.empty() && replay ? replay->scene : o.scene;
    if (!scene.empty() && engine.BuildIndexOf(scene) < 0) {
        err << "squish: no scene named '" << scene << "' (the build has: " << SceneList(engine) << ")\n";
        return 2;
    }
    engine.screen.width = o.width;
    engine.screen.height = o.height;
    if (scene.empty())
        engine.LoadSceneNow(0);
    else
        engine.LoadSceneNow(scene);

    FrameDriver driver(engine);
    if (replay) driver.StartReplay(*replay);
    if (!o.record.empty()) {
        InputRecording header;
        header.scene = engine.activeScene().name;
        header.seed = seed;
        driver.StartRecording(std::move(header));
    }

    std::string fontError;
    const std::optional<std::string> font = FindFontPath(&fontError);
    if (!font) err << "squish: " << fontError << "; texts are not drawn\n";

    int code = 0;
    const int frames = o.frames > 0 ? o.frames
                       : replay     ? static_cast<int>(replay->frames.size())
                       : o.headless ? kDefaultHeadlessFrames
                                    : 0;
#if SQUISH_HAS_FRONTEND
    if (o.headless) {
        HeadlessRunOptions run;
        run.frames = frames;
        run.width = o.width;
        run.height = o.height;
        run.screenshot = o.screenshot;
        run.fontPath = font.value_or("");
        code = RunHeadless(engine, driver, run);
        if (code == 0) {
            out << "squish: ran " << driver.framesRun() << " frames, now in " << engine.activeScene().name;
            if (!o.screenshot.empty()) out << "; wrote " << o.screenshot;
            out << "\n";
        }
    } else {
        DesktopRunOptions run;
        run.width = o.width;
        run.height = o.height;
        run.fontPath = font.value_or("");
        run.maxFrames = frames;
        code = RunDesktop(engine, driver, run);
    }
#else
    if (!o.screenshot.empty()) {
        err << "squish: this build has no renderer (SDL2, libepoxy and stb were missing); no screenshot\n";
        code = 1;
    }
    RunHeadlessDemo(engine, driver, frames > 0 ? frames : kDefaultHeadlessFrames, out);
#endif

    if (!o.record.empty() && !driver.recording().Save(o.record)) {
        err << "squish: cannot write the recording " << o.record << "\n";
        if (code == 0) code = 1;
    }
    engine.SaveState();
    return code;
}

}  // namespace squish
