// The GL entry points of the renderer: libepoxy on the desktop (desktop GL 3.3 core or GLES 3.0
// contexts), the browser's WebGL2 headers on the web. Only frontend/ includes this.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace squish::gl {

// Which flavour of GL the context speaks; the shaders differ only in their #version line.
enum class Api { DesktopGL33, GLES30 };

// Logs "GL error 0x... at <where>" for every pending error; false when there was one.
bool CheckErrors(const char* where);

}  // namespace squish::gl
