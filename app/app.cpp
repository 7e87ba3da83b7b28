#include "app/app.h"

#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "app/monkey.h"
#include "content/assets.h"
#include "content/build.h"
#include "content/font.h"
#include "content/house_ad.h"
#include "content/slime_skins.h"
#include "frontend/frame_driver.h"
#include "frontend/input_recording.h"
#include "frontend/startup_profile.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/storage.h"
#include "slimes/slime_making.h"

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

// Why the program cannot create the file `path`, or nothing. The folder is never created for
// it: a mistyped folder is an error, found before the session begins.
std::optional<std::string> OutputPathProblem(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::is_directory(path, ec) || path.back() == '/') return std::string("it is a folder");
    const fs::path parent = fs::path(path).parent_path();
    if (parent.empty()) return std::nullopt;  // the current folder
    if (fs::is_directory(parent, ec)) return std::nullopt;
    if (fs::exists(parent, ec)) return parent.string() + " is not a folder";
    return "there is no folder " + parent.string() + " (folders are not created)";
}

// The phases, then the assets each made (those of the scene build are inside its time; those
// made later, by a component's start-up or first frame, inside the first frame's).
void PrintStartupProfile(const StartupProfile& profile, size_t assetsBefore, size_t assetsAfterBuild,
                         std::ostream& out) {
    char line[160];
    double total = 0.0;
    out << "start-up profile (wall ms):\n";
    for (const StartupPhase& p : profile.phases) {
        std::snprintf(line, sizeof line, "  %9.1f  %s\n", p.ms, p.name.c_str());
        out << line;
        total += p.ms;
    }
    std::snprintf(line, sizeof line, "  %9.1f  total after main()\n", total);
    out << line;
    const std::vector<ContentAssets::Build>& builds = ContentAssets::Get().builds();
    double content = 0.0;
    for (size_t i = assetsBefore; i < builds.size(); ++i) {
        std::snprintf(line, sizeof line, "  %9.1f    asset %s%s\n", builds[i].ms, builds[i].name.c_str(),
                      i >= assetsAfterBuild ? " (after the scene build)" : "");
        out << line;
        content += builds[i].ms;
    }
    std::snprintf(line, sizeof line, "  %9.1f  content made, %zu assets\n", content, builds.size() - assetsBefore);
    out << line;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::snprintf(line, sizeof line, "  peak resident memory %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    out << line;
}

// The monkey presses the picture scenes' capture too: its pictures go to a folder of its own,
// removed at the end, not into the player's pictures.
class MonkeyPictures {
public:
    MonkeyPictures() {
        const char* previous = std::getenv("XDG_PICTURES_DIR");
        if (previous) previous_ = previous;
        hadPrevious_ = previous != nullptr;
        std::string pattern = (std::filesystem::temp_directory_path() / "squish-monkey-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            folder_ = pattern;
            setenv("XDG_PICTURES_DIR", folder_.c_str(), 1);
        }
    }
    ~MonkeyPictures() {
        if (folder_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        hadPrevious_ ? setenv("XDG_PICTURES_DIR", previous_.c_str(), 1) : unsetenv("XDG_PICTURES_DIR");
    }
    MonkeyPictures(const MonkeyPictures&) = delete;
    MonkeyPictures& operator=(const MonkeyPictures&) = delete;

private:
    std::string folder_, previous_;
    bool hadPrevious_ = false;
};

}  // namespace

int RunApp(const AppOptions& o, std::ostream& out, std::ostream& err) {
    if (o.help) {
        out << UsageText();
        return 0;
    }
    // No folder to keep the game in: the engine then plays on a temporary folder, removed at exit.
    const std::string folder = o.dataDir.empty() ? DefaultDataFolder() : o.dataDir;
    if (folder.empty()) {
        err << "squish: no data folder (neither HOME nor XDG_DATA_HOME is an absolute path); playing without saving "
               "(--data-dir DIR or SQUISH_DATA_DIR keeps the game)\n";
    } else if (!EnsureFolder(folder)) {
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

    for (const auto& [option, path] : {std::pair{"--record", &o.record}, std::pair{"--screenshot", &o.screenshot}}) {
        if (path->empty()) continue;
        if (const std::optional<std::string> problem = OutputPathProblem(*path)) {
            err << "squish: " << option << " " << *path << ": " << *problem << "\n";
            return 2;
        }
    }

    // Before the engine and the first scene: every loop of the run cuts its pieces for this pool.
    JobPool::SetSharedThreads(o.threads.value_or(JobPool::DefaultThreads()));

    StartupProfile profile;
    StartupStopwatch watch;
#if SQUISH_HAS_FRONTEND
    // A headless run's context is made beside the engine and the first scene.
    std::optional<EarlyOffscreenHost> earlyHost;
    if (o.headless) earlyHost.emplace(o.width, o.height);
#endif
    const size_t assetsBefore = ContentAssets::Get().builds().size();
    Engine engine(folder);
    engine.SetBuildScenes(BuildScenes());
    profile.Add("engine and build list", watch.Lap());
    SimulatedAdSettings& ads = engine.GetSystem<AdNetworks>().settings;  // read from the first scene on
    ads.fill = o.ads == "empty" ? AdFill::Empty : o.ads == "fail" ? AdFill::Fail : AdFill::Fill;
    if (o.adDelay) ads.loadDelay = *o.adDelay;
    InstallHouseAd(engine);
    // Seed: the option, else the recording's, else a live session gets a fresh one (noted in
    // its recording) and a headless run keeps the engine's fixed default, so screenshots repeat.
    std::optional<std::uint64_t> seed = o.seed;
    if (!seed && replay) seed = replay->seed;
    if (!seed && (!o.headless || o.monkey))
        seed = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    if (seed) engine.random.Seed(*seed);

    // --slime: the play scene shows that slime for this run only (nothing is saved).
    struct SlimeOverride {
        explicit SlimeOverride(const std::optional<SlimeChoice>& choice) {
            if (!choice) return;
            UserSlimeData slime;
            slime.slimeName = std::string(SlimeTypeName(choice->type));
            slime.slimeType = choice->type;
            slime.slimeTexture = choice->texture.value_or(FirstPredefinedSkinOf(choice->type));
            slime.userCreated = false;
            SlimeMaking::slimeOverride = slime;
        }
        ~SlimeOverride() { SlimeMaking::slimeOverride.reset(); }
    } slimeOverride(o.slime);

    std::string scene = o.scene.empty() && replay ? replay->scene : o.scene;
    if (scene.empty() && o.slime) scene = "Scene";
    if (!scene.empty() && engine.BuildIndexOf(scene) < 0) {
        err << "squish: no scene named '" << scene << "' (the build has: " << SceneList(engine) << ")\n";
        return 2;
    }
    // The same input in another scene is no replay of it.
    if (replay && !o.scene.empty()) {
        const std::string& recorded = replay->scene.empty() ? engine.buildScenes().front().name : replay->scene;
        if (o.scene != recorded) {
            err << "squish: --scene '" << o.scene << "' does not replay " << o.replay << ", recorded in '" << recorded
                << "' (leave --scene out)\n";
            return 2;
        }
    }
    engine.screen.width = o.width;
    engine.screen.height = o.height;
    (void)watch.Lap();
    if (scene.empty())
        engine.LoadSceneNow(0);
    else
        engine.LoadSceneNow(scene);
    profile.Add("scene build (with the assets it made)", watch.Lap());
    const size_t assetsAfterBuild = ContentAssets::Get().builds().size();

    FrameDriver driver(engine);
    if (replay) driver.StartReplay(*replay);
    // The recording's file is made now, before the first frame and before any window, and the
    // frames go into it as they run.
    InputRecordingWriter recordFile;
    if (!o.record.empty()) {
        InputRecording header;
        header.scene = engine.activeScene().name;
        header.seed = seed;
        std::string why;
        if (!recordFile.Open(o.record, header, &why)) {
            err << "squish: cannot record to " << o.record << ": " << why << "\n";
            return 1;
        }
        driver.StartRecording(std::move(header), &recordFile);
    }

    std::string fontError;
    const std::optional<std::string> font = FindFontPath(&fontError);
    if (!font) err << "squish: " << fontError << "; texts are not drawn\n";

    std::unique_ptr<Monkey> monkey;
    std::unique_ptr<MonkeyPictures> monkeyPictures;
    std::function<bool()> beforeFrame;
    if (o.monkey) {
        monkey = std::make_unique<Monkey>(engine, driver, *seed);
        monkeyPictures = std::make_unique<MonkeyPictures>();
        beforeFrame = [&] { return monkey->BeforeFrame(); };
    }

    int code = 0;
    // A replay runs its recorded frames, or the first --frames of them.
    const int recorded = replay ? static_cast<int>(replay->frames.size()) : 0;
    if (replay && o.frames > recorded)
        err << "squish: " << o.replay << " holds " << recorded << " frames; the replay stops there, not at --frames "
            << o.frames << "\n";
    const int frames = replay && o.frames > 0 ? std::min(o.frames, recorded)
                       : o.frames > 0         ? o.frames
                       : replay               ? recorded
                       : o.headless           ? kDefaultHeadlessFrames
                                              : 0;
#if SQUISH_HAS_FRONTEND
    if (o.headless) {
        HeadlessRunOptions run;
        run.frames = frames;
        run.width = o.width;
        run.height = o.height;
        run.screenshot = o.screenshot;
        run.fontPath = font.value_or("");
        run.profile = &profile;
        run.beforeFrame = beforeFrame;
        if (earlyHost) run.earlyHost = &*earlyHost;
        try {
            code = RunHeadless(engine, driver, run);
        } catch (const std::exception& e) {
            if (!monkey) throw;
            engine.render = nullptr;
            monkey->Thrown(e.what());
        }
        if (code == 0 && !monkey) {
            out << "squish: ran " << driver.framesRun() << " frames, now in " << engine.activeScene().name;
            if (driver.framesDrawn() + driver.framesSkipped() > 0)
                out << "; drew " << driver.framesDrawn() << " (" << driver.framesSkipped() << " unchanged)";
            if (!o.screenshot.empty()) out << "; wrote " << o.screenshot;
            out << "\n";
        }
    } else {
        DesktopRunOptions run;
        run.width = o.width;
        run.height = o.height;
        run.fontPath = font.value_or("");
        run.maxFrames = frames;
        run.beforeFrame = beforeFrame;
        try {
            code = RunDesktop(engine, driver, run);
        } catch (const std::exception& e) {
            if (!monkey) throw;
            engine.render = nullptr;
            engine.urlOpener = nullptr;
            monkey->Thrown(e.what());
        }
    }
    if (monkey) {
        monkey->Finish();
        monkey->Report(out);
        if (monkey->failed()) {
            err << "squish: " << monkey->failure() << "\n";
            code = 1;
        }
    }
#else
    if (o.monkey) {
        err << "squish: this build has no front end (SDL2, libepoxy and stb were missing); no --monkey\n";
        return 1;
    }
    if (!o.screenshot.empty()) {
        err << "squish: this build has no renderer (SDL2, libepoxy and stb were missing); no screenshot\n";
        code = 1;
    }
    RunHeadlessDemo(engine, driver, frames > 0 ? frames : kDefaultHeadlessFrames, out);
#endif

    // A session that failed before its first frame has nothing to replay: Close() leaves no file.
    if (code != 0 && driver.framesRun() == 0) {
        recordFile.Close();
    } else if (recordFile.isOpen() && !recordFile.Finish()) {
        err << "squish: cannot write the whole recording " << o.record << " (see the line above)\n";
        if (code == 0) code = 1;
    }
    engine.SaveState();
    if (o.profileStartup) PrintStartupProfile(profile, assetsBefore, assetsAfterBuild, out);
    return code;
}

}  // namespace squish
