// The command line: what each option sets, and the one-line errors (exit code 2) for bad ones.
#include <gtest/gtest.h>

#include <utility>

#include "app/options.h"

namespace squish {
namespace {

// Runs argument lists through ParseOptions and checks the result: the defaults, the fields that
// options set, and the refusals. The tests go through Parse, which puts the program name in front,
// so a case lists only what follows it. ok() tells an accepted line from a refused one, and error
// holds the text that the refusal table searches. UsageText is held to the same size bound and
// option names, so help and parser cannot drift apart unnoticed.
ParsedOptions Parse(std::vector<std::string> args) {
    args.insert(args.begin(), "squish");
    return ParseOptions(args);
}

TEST(AppOptions, NoOptionOpensTheWindowOnTheFirstScene) {
    const ParsedOptions p = Parse({});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_FALSE(p.options.headless);
    EXPECT_TRUE(p.options.scene.empty());
    // Zero can stand for "not given" because the parser refuses an explicit --frames 0.
    EXPECT_EQ(p.options.frames, 0);
    EXPECT_EQ(p.options.width, 1280);
    EXPECT_EQ(p.options.height, 720);
    EXPECT_FALSE(p.options.seed.has_value());
    EXPECT_EQ(p.options.ads, "fill");
    EXPECT_FALSE(p.options.adDelay.has_value());
}

TEST(AppOptions, AdOptionsSetTheSimulatedNetworks) {
    struct Case {
        std::vector<std::string> args;
        const char* ads;
        float adDelay;  // < 0: not given
    };
    // The rows mix the "--ads empty" and "--ads=fail" spellings. The last one gives only a delay,
    // so ads must keep its default, and 0 and 3600 are the two ends of the accepted range.
    const Case cases[] = {
        {{"--ads", "empty"}, "empty", -1.0f},
        {{"--ads=fail", "--ad-delay", "2.5"}, "fail", 2.5f},
        {{"--ads", "fill", "--ad-delay=0"}, "fill", 0.0f},
        {{"--ad-delay", "3600"}, "fill", 3600.0f},
    };
    for (const Case& c : cases) {
        const ParsedOptions p = Parse(c.args);
        ASSERT_TRUE(p.ok()) << p.error;
        EXPECT_EQ(p.options.ads, c.ads) << c.args.front();
        // An absent delay becomes -1 to match the table. No given delay can be mistaken for it,
        // since negative ones are refused, while --ad-delay=0 must arrive as a present 0.
        EXPECT_EQ(p.options.adDelay.value_or(-1.0f), c.adDelay) << c.args.front();
    }
}

TEST(AppOptions, EveryOptionSetsItsField) {
    // --headless has to be on this line because --screenshot is refused without it. The upper-case
    // out.PNG shows that the ending is accepted in capitals too.
    const ParsedOptions p =
        Parse({"--scene", "Scene", "--data-dir=/tmp/d", "--headless", "--frames", "90", "--screenshot", "out.PNG",
               "--record", "r.txt", "--seed", "18446744073709551615", "--size", "640x360"});
    ASSERT_TRUE(p.ok()) << p.error;
    EXPECT_EQ(p.options.scene, "Scene");
    EXPECT_EQ(p.options.dataDir, "/tmp/d");
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 90);
    EXPECT_EQ(p.options.screenshot, "out.PNG");
    EXPECT_EQ(p.options.record, "r.txt");
    // This is 2^64 - 1, the largest unsigned 64-bit value; a parse through a signed integer or a
    // double would not keep it.
    EXPECT_EQ(p.options.seed, 18446744073709551615ull);
    EXPECT_EQ(p.options.width, 640);
    EXPECT_EQ(p.options.height, 360);
    // Parsed on its own, since --replay together with --record is refused.
    EXPECT_TRUE(Parse({"--replay", "r.txt"}).options.replay == "r.txt");
    EXPECT_TRUE(Parse({"--help"}).options.help);
    EXPECT_TRUE(Parse({"-h"}).options.help);
}

TEST(AppOptions, ThreadsTakesOneToTheLargestPool) {
    EXPECT_FALSE(Parse({}).options.threads.has_value());
    for (const auto& [arg, threads] : {std::pair{"1", 1}, std::pair{"4", 4}, std::pair{"16", 16}}) {
        const ParsedOptions p = Parse({"--threads", arg});
        ASSERT_TRUE(p.ok()) << arg << ": " << p.error;
        // An empty optional never equals an int, so this also fails when the option was not
        // stored.
        EXPECT_EQ(p.options.threads, threads);
    }
    EXPECT_EQ(Parse({"--threads=3"}).options.threads, 3);
}

TEST(AppOptions, BadCommandLinesSayWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Each says is only a part of the expected message. 12abc must fail although it starts with
    // digits, and nan because it compares false with both ends of a range. 4097x720 and 1280x4097
    // each break one side, so width and height are both checked.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"-x"}, "unknown option"},
        {{"stray"}, "unexpected argument 'stray'"},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene="}, "--scene needs a value"},
        {{"--frames", "0"}, "--frames needs a whole number above 0"},
        {{"--frames", "ten"}, "--frames needs a whole number"},
        {{"--frames", "12abc"}, "--frames needs a whole number"},
        {{"--seed", "-1"}, "--seed needs a whole number"},
        {{"--size", "640"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "8x8"}, "--size needs WIDTHxHEIGHT"},
        {{"--size", "4097x720"}, "16 to 4096"},
        {{"--size", "1280x4097"}, "16 to 4096"},
        {{"--size", "8192x8192"}, "16 to 4096"},
        {{"--size", "15x720"}, "16 to 4096"},
        {{"--screenshot", "a.png"}, "--screenshot needs --headless"},
        {{"--headless", "--screenshot", "a.jpg"}, ".png"},
        {{"--record", "a", "--replay", "b"}, "cannot be used together"},
        {{"--ads", "Fill"}, "--ads needs fill, empty or fail, not 'Fill'"},
        {{"--ads"}, "--ads needs a value"},
        {{"--ad-delay", "-1"}, "--ad-delay needs seconds from 0 to 3600"},
        {{"--ad-delay", "soon"}, "--ad-delay needs seconds"},
        {{"--ad-delay", "nan"}, "--ad-delay needs seconds"},
        {{"--ad-delay", "3601"}, "--ad-delay needs seconds"},
        {{"--threads", "0"}, "--threads needs a whole number from 1 to 16, not '0'"},
        {{"--threads", "17"}, "--threads needs a whole number from 1 to 16"},
        {{"--threads", "-2"}, "--threads needs a whole number"},
        {{"--threads", "four"}, "--threads needs a whole number"},
        {{"--threads", "2.5"}, "--threads needs a whole number"},
        {{"--threads"}, "--threads needs a value"},
    };
    for (const Case& c : cases) {
        const ParsedOptions p = Parse(c.args);
        EXPECT_FALSE(p.ok()) << c.args.front();
        EXPECT_NE(p.error.find(c.says), std::string::npos) << "got: " << p.error;
        EXPECT_EQ(p.error.find('\n'), std::string::npos) << "one line";
    }
}

// The largest size takes about 0.6 GB of offscreen buffers headless (see the memory note in
// app/options.h); --help states the bound the parser holds to.
TEST(AppOptions, SizeHasTheBoundTheHelpStates) {
    // The bound holds for each side separately: 4096x16 pairs the largest with the smallest and is
    // still accepted.
    for (const char* size : {"16x16", "4096x4096", "4096x16"}) {
        const ParsedOptions p = Parse({"--size", size});
        EXPECT_TRUE(p.ok()) << size << ": " << p.error;
    }
    EXPECT_EQ(Parse({"--size", "4096x2160"}).options.width, 4096);
    EXPECT_NE(UsageText().find("16 to 4096"), std::string::npos) << UsageText();
}

TEST(AppOptions, UsageNamesEveryOption) {
    const std::string usage = UsageText();
    // The list is kept by hand, so a new option must be added here before a gap in the help is
    // noticed.
    for (const char* option :
         {"--scene", "--data-dir", "--headless", "--frames", "--screenshot", "--record", "--replay", "--seed", "--size",
          "--ads", "--ad-delay", "--threads", "--help", "SQUISH_FONT"})
        EXPECT_NE(usage.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace squish
