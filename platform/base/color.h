// Colour codes: HTML-style hexadecimal colour texts ("#FF6F6FFF") to colours.
#pragma once

#include <string_view>

#include "platform/base/math.h"

namespace squish {

// Parses "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" (hexadecimal digits in either case). Each
// 8-bit component is divided by 255; a one-digit component stands for the digit twice ("#F00"
// is "#FF0000"); alpha is 1 when the code has none. False, with `out` untouched, for any other
// text (no "#", a wrong number of digits, a character that is not a hexadecimal digit).
bool TryParseHtmlString(std::string_view code, Color& out);

// The colour of `codeWithHash`, or Color::Fallback() and one error line naming the code.
[[nodiscard]] Color ParseColorCode(std::string_view codeWithHash);

}  // namespace squish
