/*
 * Picks the font path from the environment or the default and checks that it opens.
 */
#include "content/font.h"

#include <cstdlib>
#include <fstream>

namespace squish {

std::optional<std::string> FindFontPath(std::string* error) {
    const char* env = std::getenv("SQUISH_FONT");
    // An empty variable counts as unset. When a path set there cannot be read, the search fails
    // without trying the default.
    const bool fromEnv = env && *env;
    std::string path = fromEnv ? env : kDefaultFontPath;
    if (std::ifstream(path, std::ios::binary).good()) return path;
    if (error) {
        *error = fromEnv ? "font not found: SQUISH_FONT names " + path + ", which cannot be read"
                         : "font not found: " + path +
                               " is missing (install the Debian package fonts-dejavu-core, or set SQUISH_FONT "
                               "to a .ttf file)";
    }
    return std::nullopt;
}

}  // namespace squish
