// The page's canvas as a render host: a WebGL2 context (the renderer's GLES 3.0 path), depth,
// 4x antialiasing, and a drawing buffer kept the size of the canvas on screen times the device
// pixel ratio, so it stays sharp on high-DPI phones and follows orientation changes.
#pragma once

#include <emscripten/html5.h>

#include <memory>
#include <string>

#include "frontend/gl/render_host.h"

namespace squish {

class WebCanvasHost final : public RenderHost {
public:
    // `selector` names the canvas ("#canvas"). Nothing (and `error`) when the browser has no WebGL2.
    [[nodiscard]] static std::unique_ptr<WebCanvasHost> Create(const std::string& selector, std::string* error);
    ~WebCanvasHost() override;

    [[nodiscard]] gl::Api api() const override { return gl::Api::GLES30; }
    void MakeCurrent() override { emscripten_webgl_make_context_current(context_); }
    [[nodiscard]] int width() const override { return width_; }
    [[nodiscard]] int height() const override { return height_; }
    [[nodiscard]] GLuint drawFramebuffer() const override { return 0; }
    GLuint ResolveForRead() override { return 0; }
    // The browser shows the frame when the frame's callback returns.
    void Present() override {}

    // Matches the drawing buffer to the canvas's size on screen; true when it changed.
    bool RefreshSize();
    // Canvas pixels per CSS pixel (the page's event coordinates are CSS pixels).
    [[nodiscard]] double pixelRatio() const { return pixelRatio_; }
    [[nodiscard]] double cssHeight() const { return cssHeight_; }

private:
    WebCanvasHost() = default;
    std::string selector_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    int width_ = 0, height_ = 0;
    double pixelRatio_ = 1.0, cssHeight_ = 0.0;
};

}  // namespace squish
