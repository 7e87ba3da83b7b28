// The command line of the `squish` program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "slimes/slime_type.h"

namespace squish {

// The slime that --slime TYPE[:TEXTURE] puts in the play scene (a predefined slime of that type
// and texture index), without touching the save file.
struct SlimeChoice {
    SlimeType type = SlimeType::Classic;
    std::optional<int> texture;  // the record's slimeTexture; none: the type's own first skin
};

// The bounds of each side of --size, in pixels. Headless, the offscreen host keeps 36 bytes a
// pixel (colour and depth-stencil at 4 samples, 16 bytes each, and the resolved colour, 4) and a
// screenshot adds its pixels (4) and PNG encoding (up to about 8 more): 4096 x 4096 is about
// 0.6 GB of buffers and 0.8 GB with a screenshot, where 8192 x 8192 would be 3 GB.
inline constexpr int kMinSide = 16;
inline constexpr int kMaxSide = 4096;
// The bound of --threads: the job pool's own (JobPool::kMaxThreads).
inline constexpr int kMaxThreads = 16;

struct AppOptions {
    std::string scene;                  // --scene NAME: start there instead of the build's first scene
    std::string dataDir;                // --data-dir DIR: instead of the default data folder
    bool headless = false;              // --headless: offscreen, no window, no display needed
    int frames = 0;                     // --frames N: stop after N frames (0: headless 120, windowed until quit)
    std::string screenshot;             // --screenshot FILE.png: the last frame (headless only)
    std::string record;                 // --record FILE: write the input with its frame times
    std::string replay;                 // --replay FILE: play a recording back
    std::optional<std::uint64_t> seed;  // --seed N: the engine's random seed
    int width = 1280;                   // --size WxH: window or offscreen size, kMinSide..kMaxSide px
    int height = 720;
    std::string ads = "fill";          // --ads fill|empty|fail: what the simulated ad networks' loads give
    std::optional<float> adDelay;      // --ad-delay SECONDS: their load time (default: the networks' own)
    std::optional<SlimeChoice> slime;  // --slime TYPE[:TEXTURE]: the play scene shows it (and starts there)
    bool profileStartup = false;       // --profile-startup: print the start-up phases and peak memory
    bool monkey = false;               // --monkey: play at random and check the game (see app/monkey.h)
    // --threads N: threads of the job pool that mesh shading and the soft bodies share, the main
    // thread included, 1..kMaxThreads (none given: JobPool::DefaultThreads()).
    std::optional<int> threads;
    bool help = false;  // --help, -h: print the usage text
};

struct ParsedOptions {
    AppOptions options;
    std::string error;  // empty when the command line is good; else one line saying what is wrong
    [[nodiscard]] bool ok() const { return error.empty(); }
};

// Parses argv[1..]; argv[0] is the program name.
[[nodiscard]] ParsedOptions ParseOptions(const std::vector<std::string>& args);
// The --help text. It is app/usage.txt, compiled in, so tools/play.sh prints the same file
// without building.
[[nodiscard]] std::string UsageText();

}  // namespace squish
