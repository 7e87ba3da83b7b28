#include "frontend/gl/gl.h"

#include <cstdio>
#include <string>

#include "platform/engine.h"

namespace squish::gl {

bool CheckErrors(const char* where) {
    bool ok = true;
    for (int i = 0; i < 16; ++i) {  // a lost context can report errors for ever
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        char buf[96];
        std::snprintf(buf, sizeof buf, "GL error 0x%04x at %s", static_cast<unsigned>(e), where);
        Log::Error(buf);
        ok = false;
    }
    return ok;
}

}  // namespace squish::gl
