// Colour codes on arbitrary bytes: never reads out of bounds, gives components in 0..1, and a
// parsed colour written back as "#RRGGBBAA" parses to the same colour.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace squish;
    static const bool quiet = (Log::SetEcho(false), true);
    (void)quiet;
    const std::string_view code(reinterpret_cast<const char*>(data), size);

    Color parsed{-1, -1, -1, -1};
    if (!TryParseHtmlString(code, parsed)) {
        if (!(parsed == Color{-1, -1, -1, -1})) std::abort();  // failure leaves the colour alone
        Log::Clear();
        if (!(ParseColorCode(code) == Color::Fallback()) || Log::Lines().size() != 1) std::abort();
        return 0;
    }
    const float c[4] = {parsed.r, parsed.g, parsed.b, parsed.a};
    int bytes[4];
    for (int i = 0; i < 4; ++i) {
        if (!(c[i] >= 0.0f && c[i] <= 1.0f)) std::abort();
        bytes[i] = static_cast<int>(std::lround(c[i] * 255.0f));
    }
    char again[10];
    std::snprintf(again, sizeof again, "#%02X%02X%02X%02X", bytes[0], bytes[1], bytes[2], bytes[3]);
    Color reparsed;
    if (!TryParseHtmlString(again, reparsed) || !(reparsed == parsed)) std::abort();
    return 0;
}
