// --slime TYPE[:TEXTURE]: what it parses to, the one-line errors, and a session that shows the
// slime in the play scene without writing a save file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "app/app.h"
#include "app/options.h"
#include "slimes/slime_making.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Checks the --slime option at two levels. The helper puts "squish" in front as the program name,
// so the parsing tests list only the arguments after it, and hands the result to ParseOptions. Two
// tests compare the parsed choice and the error texts. The third skips parsing, fills AppOptions
// by hand and runs a whole session through RunApp, then looks at the output, the data folder and a
// static of SlimeMaking.
ParsedOptions Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "squish");
    return ParseOptions(args);
}

TEST(SlimeOption, NamesATypeByNameInAnyCaseOrByNumberWithAnOptionalTexture) {
    struct Case {
        std::vector<std::string> args;
        SlimeType type;
        int texture;  // -1: none given
    };
    const Case cases[] = {
        {{"--slime", "Stony"}, SlimeType::Stony, -1}, {{"--slime", "alienskin:7"}, SlimeType::AlienSkin, 7},
        {{"--slime=FLARE:18"}, SlimeType::Flare, 18}, {{"--slime", "11:20"}, SlimeType::Glitter, 20},
        {{"--slime", "0"}, SlimeType::Classic, -1},   {{"--slime", "magical:0"}, SlimeType::Magical, 0},
    };
    for (const Case& c : cases) {
        const ParsedOptions p = Parse(c.args);
        ASSERT_TRUE(p.ok()) << c.args.back() << ": " << p.error;
        ASSERT_TRUE(p.options.slime.has_value());
        EXPECT_EQ(p.options.slime->type, c.type) << c.args.back();
        // An absent texture is folded to -1, a number the parser refuses, so it cannot be mistaken
        // for a real one: "magical:0" must give 0, while "Stony" gives -1.
        EXPECT_EQ(p.options.slime->texture.value_or(-1), c.texture) << c.args.back();
    }
    EXPECT_FALSE(Parse({}).options.slime.has_value());
}

TEST(SlimeOption, BadValuesSayWhatIsWrongInOneLine) {
    struct Case {
        const char* value;
        const char* says;
    };
    const Case cases[] = {
        {"slimy", "--slime needs a slime type"},
        {"12", "not '12'"},
        {"Stony:", "texture number 0 or above"},
        {"Stony:-1", "texture number 0 or above"},
        {"Stony:x", "not 'Stony:x'"},
        {":3", "--slime needs a slime type"},
        {"Stony:1:2", "texture number"},
    };
    for (const Case& c : cases) {
        const ParsedOptions p = Parse({"--slime", c.value});
        EXPECT_FALSE(p.ok()) << c.value;
        // A fragment of the message is enough, so the wording around it may change.
        EXPECT_NE(p.error.find(c.says), std::string::npos) << c.value << " got: " << p.error;
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << "one line";
    }
    EXPECT_NE(Parse({"--slime"}).error.find("--slime needs a value"), std::string::npos);
    EXPECT_NE(UsageText().find("--slime TYPE[:TEXTURE]"), std::string::npos);
}

TEST(SlimeOption, ASessionShowsTheSlimeInThePlaySceneAndSavesNoSlime) {
    // SDL reads both variables when it starts, so they must be set before RunApp. The final 1
    // replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    test::TempDir dataDir;
    AppOptions o;
    o.headless = true;
    o.dataDir = dataDir.path();
    o.frames = 2;
    o.width = 64;
    o.height = 48;
    o.slime = SlimeChoice{SlimeType::Virus, 3};
    std::ostringstream out, err;
    ASSERT_EQ(RunApp(o, out, err), 0) << err.str();
    EXPECT_NE(out.str().find("now in Scene"), std::string::npos) << out.str();
    EXPECT_FALSE(std::filesystem::exists(dataDir.File("CharacterData.txt")));
    // slimeOverride is static and outlives the session: left set, it would choose the slime for
    // later play scenes in this process.
    EXPECT_FALSE(SlimeMaking::slimeOverride.has_value()) << "the choice lasts for the run only";
}

}  // namespace
}  // namespace squish
