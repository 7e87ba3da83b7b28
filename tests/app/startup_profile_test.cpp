// --profile-startup: the phases to the first frame in the order they ran, the assets the scene
// made, and the peak memory; the shader programs are kept in the data folder for the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "app/app.h"
#include "app/options.h"
#include "platform/storage.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Runs a two-frame headless session with the profile switched on, reads the report from the
// captured output, then looks in the data folder for the stored shader programs. A second, smaller
// test stays with ParseOptions. Both temporary folders have to outlive RunApp, since the
// screenshot and the cache go into them.
TEST(StartupProfile, ListsThePhasesInOrderWithTheAssetsAndThePeakMemory) {
    test::TempDir data, shots;
    const ParsedOptions parsed =
        ParseOptions({"squish", "--headless", "--scene", "Coins", "--frames", "2", "--size", "320x180", "--screenshot",
                      shots.File("coins.png"), "--profile-startup", "--data-dir", data.path()});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    std::ostringstream out, err;
    ASSERT_EQ(RunApp(parsed.options, out, err), 0) << err.str();
    const std::string text = out.str();
    size_t at = 0;
    for (const char* phase :
         {"start-up profile", "engine and build list", "scene build", "GL context", "renderer: shader programs",
          "first frame: update", "first frame: draw", "first frame: present", "further frames",
          "screenshot: read pixels", "screenshot: PNG", "total after main()", "content made", "peak resident memory"}) {
        // The search starts at the previous match, so the list checks the order too: if "GL
        // context" were printed only before "scene build", it would count as missing.
        const size_t found = text.find(phase, at);
        ASSERT_NE(found, std::string::npos) << "'" << phase << "' missing or out of order in:\n" << text;
        at = found;
    }
    bool kept = false;
    // The iterator throws when the folder does not exist, so a session that made no cache fails
    // here; one file with the prefix is enough.
    for (const auto& entry : std::filesystem::directory_iterator(data.File("cache")))
        kept |= entry.path().filename().string().starts_with("program-0-p");
    EXPECT_TRUE(kept) << "the programs were kept for the next start";
}

TEST(StartupProfile, IsAnOptionWithoutAValue) {
    const ParsedOptions parsed = ParseOptions({"squish", "--profile-startup"});
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_TRUE(parsed.options.profileStartup);
    EXPECT_FALSE(ParseOptions({"squish", "--headless"}).options.profileStartup);
}

}  // namespace
}  // namespace squish
