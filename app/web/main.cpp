// The page's program (the `web` preset): the build's scenes, the house ad, a fresh seed, then the
// browser runs the frames (frontend/web/web_app.h). The address picks the first scene as the
// desktop's --scene does: squish.html?scene=NAME (a name not in the build: an error line on the
// console, and the build's first scene). ?step=MS advances the game by MS milliseconds each frame
// instead of the real time between frames, so that a run repeats on a slow or loaded machine. The font is packed into the page's files at the
// desktop's path; the data folder is the browser's storage (frontend/web/web_storage.h). Kept out of
// app/'s own sources: only the web build compiles it.
#include <emscripten.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "content/build.h"
#include "content/font.h"
#include "content/house_ad.h"
#include "frontend/frame_driver.h"
#include "frontend/web/web_app.h"
#include "frontend/web/web_storage.h"
#include "platform/ads.h"
#include "platform/engine.h"
#include "platform/storage.h"

namespace {

// A parameter of the page's address, decoded ("Picture%20Slime" and "Picture+Slime" are "Picture Slime");
// empty when there is none.
std::string AddressParameter(const char* name) {
    const std::string script = std::string("new URLSearchParams(location.search).get('") + name + "') ?? ''";
    return emscripten_run_script_string(script.c_str());
}

// The ?step= parameter in seconds: 0 when there is none, or (with an error line) when it is no
// number of milliseconds between 1 and 1000.
float FrameStepOfAddress() {
    const std::string text = AddressParameter("step");
    if (text.empty()) return 0.0f;
    char* end = nullptr;
    const double ms = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !(ms >= 1.0 && ms <= 1000.0)) {
        std::fprintf(stderr,
                     "squish: step '%s' in the address is no frame time in ms (1 to 1000); the real time is used\n",
                     text.c_str());
        return 0.0f;
    }
    return static_cast<float>(ms / 1000.0);
}

std::string SceneList(const squish::Engine& engine) {
    std::string list;
    for (const squish::SceneEntry& entry : engine.buildScenes())
        list += (list.empty() ? "'" : ", '") + entry.name + "'";
    return list;
}

}  // namespace

int main() {
    using namespace squish;
    // The folder is mounted on the browser's storage and filled before main() runs.
    if (!EnsureFolder(kWebDataFolder)) {
        std::fprintf(stderr, "squish: cannot make the data folder %s\n", kWebDataFolder);
        return 1;
    }
    InstallWebStorageFlush();
    auto engine = std::make_unique<Engine>(kWebDataFolder);
    engine->SetBuildScenes(BuildScenes());
    InstallHouseAd(*engine);
    engine->random.Seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    const std::string scene = AddressParameter("scene");
    if (!scene.empty() && engine->BuildIndexOf(scene) < 0)
        std::fprintf(stderr, "squish: no scene named '%s' in the address (the build has: %s); opening '%s'\n",
                     scene.c_str(), SceneList(*engine).c_str(), engine->buildScenes().front().name.c_str());
    if (!scene.empty() && engine->BuildIndexOf(scene) >= 0)
        engine->LoadSceneNow(scene);
    else
        engine->LoadSceneNow(0);
    auto driver = std::make_unique<FrameDriver>(*engine);

    WebRunOptions options;
    options.frameStep = FrameStepOfAddress();
    std::string fontError;
    if (const std::optional<std::string> font = FindFontPath(&fontError)) {
        options.fontPath = *font;
    } else {
        std::fprintf(stderr, "squish: %s; texts are not drawn\n", fontError.c_str());
    }
    return StartWeb(std::move(engine), std::move(driver), options);
}
