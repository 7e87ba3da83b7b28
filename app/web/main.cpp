// The page's program (the `web` preset): the build's scenes, the house ad, a fresh seed, then the
// browser runs the frames (frontend/web/web_app.h). The font is packed into the page's files at the
// desktop's path; the data folder is the browser's storage (frontend/web/web_storage.h). Kept out of
// app/'s own sources: only the web build compiles it.
#include <chrono>
#include <cstdint>
#include <cstdio>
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
    engine->LoadSceneNow(0);
    auto driver = std::make_unique<FrameDriver>(*engine);

    WebRunOptions options;
    std::string fontError;
    if (const std::optional<std::string> font = FindFontPath(&fontError)) {
        options.fontPath = *font;
    } else {
        std::fprintf(stderr, "squish: %s; texts are not drawn\n", fontError.c_str());
    }
    return StartWeb(std::move(engine), std::move(driver), options);
}
