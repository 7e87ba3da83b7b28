/*
 * Parses the environment variable on the first call and gives every later caller the same flags,
 * so changing the variable during a run has no effect.
 */
#include "frontend/gl/measure_switches.h"

#include <cstdlib>
#include <string_view>

namespace squish::gl {

const MeasureSwitches& Measure() {
    static const MeasureSwitches switches = [] {
        MeasureSwitches s;
        const char* text = std::getenv("SQUISH_GL_MEASURE");
        std::string_view rest = text ? text : "";
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            const std::string_view word = rest.substr(0, comma);
            // "nolit,noui" yields "nolit" and leaves "noui"; without a comma the rest becomes
            // empty, which ends the loop.
            rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
            // Words must match exactly; others, even with a stray space, are ignored.
            if (word == "redraw")
                s.redraw = true;
            else if (word == "nolit")
                s.noLit = true;
            else if (word == "nomesh")
                s.noMesh = true;
            else if (word == "noquads")
                s.noQuads = true;
            else if (word == "noui")
                s.noUi = true;
            else if (word == "nocache")
                s.noCache = true;
        }
        return s;
    }();
    return switches;
}

}  // namespace squish::gl
