/*
 * Turns colour codes such as #f80 or #ff8000 into a Color with components from 0 to 1.
 * TryParseHtmlString reports failure to its caller, while ParseColorCode wraps it, logs the bad
 * code and returns the fallback colour.
 */
#include "platform/base/color.h"

#include <string>

#include "platform/base/log.h"

namespace squish {

namespace {

// 0..15, or -1 for a character that is no hexadecimal digit.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool TryParseHtmlString(std::string_view code, Color& out) {
    if (code.empty() || code.front() != '#') return false;
    const std::string_view digits = code.substr(1);
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return false;
    const size_t width = n <= 4 ? 1 : 2;  // digits per component
    const size_t components = n / width;  // 3 or 4

    // Alpha stays 1 when the code has only three components.
    float value[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (size_t k = 0; k < components; ++k) {
        const int high = HexDigit(digits[k * width]);
        // With one digit per component this reads the same digit again, so 8 becomes 0x88, 136 /
        // 255 or about 0.533.
        const int low = HexDigit(digits[k * width + width - 1]);
        if (high < 0 || low < 0) return false;
        value[k] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = Color{value[0], value[1], value[2], value[3]};
    return true;
}

Color ParseColorCode(std::string_view codeWithHash) {
    Color color;
    if (TryParseHtmlString(codeWithHash, color)) return color;
    Log::Error("Invalid colour code \"" + std::string(codeWithHash) + "\"");
    return Color::Fallback();
}

}  // namespace squish
