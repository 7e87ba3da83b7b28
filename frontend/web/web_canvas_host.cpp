/*
 * Create makes a WebGL2 context on the canvas the selector names, makes it current and sizes the
 * drawing buffer, so a returned host is ready to draw. Nothing here listens for layout changes:
 * RefreshSize has to be called again for the size and pixel ratio to follow them.
 */
#include "frontend/web/web_canvas_host.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace squish {

std::unique_ptr<WebCanvasHost> WebCanvasHost::Create(const std::string& selector, std::string* error) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = false;  // the scene covers the canvas; an opaque one composites for free
    attributes.depth = true;
    attributes.antialias = true;
    // The game reads the screen back in the frame it draws, so the buffer need not be kept.
    attributes.preserveDrawingBuffer = false;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(selector.c_str(), &attributes);
    if (context <= 0) {
        if (error) *error = "this browser gives the page no WebGL2 context (error " + std::to_string(context) + ")";
        return nullptr;
    }
    // The private constructor rules out make_unique. Once context_ is set, the destructor releases
    // the context.
    std::unique_ptr<WebCanvasHost> host(new WebCanvasHost());
    host->selector_ = selector;
    host->context_ = context;
    host->MakeCurrent();
    host->RefreshSize();
    return host;
}

WebCanvasHost::~WebCanvasHost() {
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

bool WebCanvasHost::RefreshSize() {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(selector_.c_str(), &cssWidth, &cssHeight);
    pixelRatio_ = emscripten_get_device_pixel_ratio();
    // Written as a negation so that NaN falls back to 1 as well.
    if (!(pixelRatio_ > 0.0)) pixelRatio_ = 1.0;
    cssHeight_ = cssHeight;
    // For example, 411 CSS pixels at ratio 2.625 give 1078.875, so 1079. A canvas laid out at zero
    // size still gets one pixel.
    const int w = std::max(1, static_cast<int>(std::lround(cssWidth * pixelRatio_)));
    const int h = std::max(1, static_cast<int>(std::lround(cssHeight * pixelRatio_)));
    // Setting a canvas's size clears it, even to the same value, so an unchanged size stops here.
    // The ratio and CSS height are already updated by then.
    if (w == width_ && h == height_) return false;
    width_ = w;
    height_ = h;
    emscripten_set_canvas_element_size(selector_.c_str(), w, h);
    return true;
}

}  // namespace squish
