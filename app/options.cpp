/*
 * Turns the argument list into an AppOptions, or into one line of error text. A single loop splits
 * each argument into a name and an optional value, checks the value and stores it; the first bad
 * argument ends the parse. Rules that involve two options wait until the loop is over, so the
 * order of options on the command line does not matter to them.
 */
#include "app/options.h"

#include <charconv>
#include <string>
#include <string_view>

#include "app/usage_text.h"
#include "platform/engine.h"
#include "slimes/slime_making.h"

namespace squish {

// options.h writes the number out itself, so this stops the build when the two bounds differ.
static_assert(kMaxThreads == JobPool::kMaxThreads, "--threads states the job pool's bound");

namespace {

// True only when the whole text is one number that fits T: "12x" stops at the x and fails, as do
// an empty text and a leading space or plus sign. A failed call can still have changed value, as
// "12x" does, so callers must go by the result.
template <class T>
bool ParseNumber(std::string_view text, T& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size();
}

// Only s is folded to lower case, so suffix must be given in lower case: "shot.PNG" ends with
// ".png".
bool EndsWith(std::string_view s, std::string_view suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        char c = s[s.size() - suffix.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

}  // namespace

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    AppOptions& o = result.options;
    // Returns a copy of result as filled so far, so the options beside an error are incomplete;
    // check ok() before using them.
    auto fail = [&](std::string why) {
        result.error = std::move(why);
        return result;
    };
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Options with a value take it from the next argument or after '='.
        std::string name = a, value;
        bool hasValue = false;
        // Splits at the first '=' only, so "--record=a=b" has the value "a=b".
        if (const size_t eq = a.find('='); a.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = a.substr(0, eq);
            value = a.substr(eq + 1);
            hasValue = true;
        }
        // Moving i on here makes the loop skip the argument used as the value. That argument is
        // taken even when it begins with a dash.
        auto takeValue = [&]() -> bool {
            if (hasValue) return true;
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        if (name == "--help" || name == "-h") {
            o.help = true;
        } else if (name == "--headless") {
            o.headless = true;
        } else if (name == "--profile-startup") {
            o.profileStartup = true;
        } else if (name == "--monkey") {
            o.monkey = true;
        } else if (name == "--scene" || name == "--data-dir" || name == "--frames" || name == "--screenshot" ||
                   name == "--record" || name == "--replay" || name == "--seed" || name == "--size" ||
                   name == "--ads" || name == "--ad-delay" || name == "--slime" || name == "--threads") {
            // Refusing an empty value lets an empty string mean "not given" in the checks after
            // the loop.
            if (!takeValue() || value.empty()) return fail(name + " needs a value");
            if (name == "--scene") o.scene = value;
            if (name == "--data-dir") o.dataDir = value;
            if (name == "--screenshot") o.screenshot = value;
            if (name == "--record") o.record = value;
            if (name == "--replay") o.replay = value;
            // 0 is refused because it is the field's mark for no count given.
            if (name == "--frames" && (!ParseNumber(value, o.frames) || o.frames <= 0))
                return fail("--frames needs a whole number above 0, not '" + value + "'");
            if (name == "--threads") {
                int threads = 0;
                if (!ParseNumber(value, threads) || threads < 1 || threads > kMaxThreads)
                    return fail("--threads needs a whole number from 1 to " + std::to_string(kMaxThreads) + ", not '" +
                                value + "'");
                o.threads = threads;
            }
            if (name == "--seed") {
                std::uint64_t seed = 0;
                // The unsigned type makes the parse refuse a minus sign. 0 is a valid seed, told
                // apart from no seed by the optional.
                if (!ParseNumber(value, seed))
                    return fail("--seed needs a whole number 0 or above, not '" + value + "'");
                o.seed = seed;
            }
            if (name == "--ads") {
                if (value != "fill" && value != "empty" && value != "fail")
                    return fail("--ads needs fill, empty or fail, not '" + value + "'");
                o.ads = value;
            }
            if (name == "--ad-delay") {
                float delay = 0.0f;
                // The range test is written as a negation so that "nan", which parses as a float,
                // fails it.
                if (!ParseNumber(value, delay) || !(delay >= 0.0f && delay <= 3600.0f))
                    return fail("--ad-delay needs seconds from 0 to 3600, not '" + value + "'");
                o.adDelay = delay;
            }
            if (name == "--slime") {
                const size_t colon = value.find(':');
                // Without a colon, substr takes the whole value. "Virus:2" gives the type text
                // "Virus" and texture 2, while "Virus:" fails below on its empty number.
                const std::string_view typeText = std::string_view(value).substr(0, colon);
                const std::optional<SlimeType> type = ParseSlimeType(typeText);
                if (!type)
                    return fail(
                        "--slime needs a slime type (Classic, Virus, Organic, Magical, AlienSkin, Shiny, "
                        "Depth, Tissues, Stony, Abstract, Flare, Glitter, or 0 to 11), not '" +
                        std::string(typeText) + "'");
                SlimeChoice choice{*type, std::nullopt};
                if (colon != std::string::npos) {
                    int texture = -1;
                    if (!ParseNumber(std::string_view(value).substr(colon + 1), texture) || texture < 0)
                        return fail("--slime needs TYPE:TEXTURE with a texture number 0 or above, not '" + value + "'");
                    choice.texture = texture;
                }
                o.slime = choice;
            }
            if (name == "--size") {
                const size_t x = value.find('x');
                // "640x480" splits at index 3. The npos test must come first, as x + 1 would
                // otherwise wrap to 0; a second 'x' fails in the height's parse.
                if (x == std::string::npos || !ParseNumber(std::string_view(value).substr(0, x), o.width) ||
                    !ParseNumber(std::string_view(value).substr(x + 1), o.height) || o.width < kMinSide ||
                    o.height < kMinSide || o.width > kMaxSide || o.height > kMaxSide)
                    return fail("--size needs WIDTHxHEIGHT in pixels, each " + std::to_string(kMinSide) + " to " +
                                std::to_string(kMaxSide) + ", not '" + value + "'");
            }
        } else if (a.rfind("-", 0) == 0) {
            return fail("unknown option '" + a + "'");
        } else {
            return fail("unexpected argument '" + a + "'");
        }
    }
    if (!o.screenshot.empty() && !o.headless) return fail("--screenshot needs --headless");
    if (!o.screenshot.empty() && !EndsWith(o.screenshot, ".png")) return fail("--screenshot writes a .png file");
    if (!o.record.empty() && !o.replay.empty()) return fail("--record and --replay cannot be used together");
    // Recording a --monkey run is still allowed; only replaying is refused.
    if (o.monkey && !o.replay.empty()) return fail("--monkey makes its own input: it cannot --replay");
    return result;
}

std::string UsageText() { return kUsageText; }

}  // namespace squish
