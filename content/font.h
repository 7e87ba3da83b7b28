// Where the interface font comes from: Debian's fonts-dejavu-core, or a file named by the
// SQUISH_FONT environment variable.
#pragma once

#include <optional>
#include <string>

namespace squish {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// $SQUISH_FONT when set (it must name a readable file), else kDefaultFontPath. Nothing when the
// file is missing; `error` then says what was looked for and how to fix it.
[[nodiscard]] std::optional<std::string> FindFontPath(std::string* error = nullptr);

}  // namespace squish
