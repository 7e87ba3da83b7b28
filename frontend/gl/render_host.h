// Where the renderer draws: a window's back buffer or an offscreen framebuffer. A host owns the
// GL context and keeps it current on the calling (main) thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/gl/gl.h"
#include "platform/render.h"

namespace squish {

// RGBA8 pixels, rows from the top of the picture down.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    [[nodiscard]] const std::uint8_t* At(int x, int y) const {
        return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    }
};

class RenderHost {
public:
    virtual ~RenderHost() = default;

    [[nodiscard]] virtual gl::Api api() const = 0;
    // Makes this host's context the current one (where there are several).
    virtual void MakeCurrent() = 0;
    // Size of what is drawn, in pixels (the drawable size for a high-DPI window).
    [[nodiscard]] virtual int width() const = 0;
    [[nodiscard]] virtual int height() const = 0;
    // The framebuffer the renderer binds for drawing a frame.
    [[nodiscard]] virtual GLuint drawFramebuffer() const = 0;
    // The framebuffer that holds the frame drawn so far, ready for glReadPixels (an offscreen
    // host resolves its multisampled buffer into a plain one here).
    virtual GLuint ResolveForRead() = 0;
    // After the frame is drawn: resolve multisampling, swap buffers.
    virtual void Present() = 0;
    // The frame drawn last. False (with a log line) when it cannot be read.
    bool ReadPixels(RgbaImage& out);
};

// Lets the game read the screen (Texture2D::ReadPixels) from `host` until the returned guard
// goes away.
class ScreenReaderInstall {
public:
    explicit ScreenReaderInstall(RenderHost& host);
    ~ScreenReaderInstall();
    ScreenReaderInstall(const ScreenReaderInstall&) = delete;
    ScreenReaderInstall& operator=(const ScreenReaderInstall&) = delete;
};

// Reads the currently bound read framebuffer's colour into `out` (flipping GL's bottom-up rows).
bool ReadFramebufferPixels(GLuint framebuffer, int width, int height, RgbaImage& out);

// Writes `image` as a PNG (through a temporary file and a rename). False with a log line on failure.
bool WritePng(const std::string& path, const RgbaImage& image);

}  // namespace squish
