// The desktop window: an SDL window with a GL context (desktop GL 3.3 core, or GLES 3.0 where
// that is all there is), resizable, high-DPI aware, 4x multisampled, vsync on when it can be.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "frontend/gl/render_host.h"

namespace squish {

class SdlWindowHost final : public RenderHost {
public:
    struct Options {
        std::string title = "Squish";
        int width = 1280;  // window size in screen coordinates
        int height = 720;
        int samples = 4;
        bool vsync = true;
    };

    // Needs SDL_INIT_VIDEO. Nothing (and `error`) when no window or context can be made.
    [[nodiscard]] static std::unique_ptr<SdlWindowHost> Create(const Options& options, std::string* error);
    ~SdlWindowHost() override;

    [[nodiscard]] gl::Api api() const override { return api_; }
    void MakeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }
    [[nodiscard]] int width() const override { return drawableWidth_; }
    [[nodiscard]] int height() const override { return drawableHeight_; }
    [[nodiscard]] GLuint drawFramebuffer() const override { return 0; }
    GLuint ResolveForRead() override { return 0; }
    void Present() override { SDL_GL_SwapWindow(window_); }

    // Re-reads the window and drawable sizes (after a resize or a move between screens).
    void RefreshSize();
    [[nodiscard]] int windowWidth() const { return windowWidth_; }
    [[nodiscard]] int windowHeight() const { return windowHeight_; }
    [[nodiscard]] bool vsync() const { return vsync_; }
    [[nodiscard]] int refreshRate() const;  // Hz of the window's display, 60 when unknown
    [[nodiscard]] SDL_Window* window() const { return window_; }

private:
    SdlWindowHost() = default;
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    gl::Api api_ = gl::Api::DesktopGL33;
    int windowWidth_ = 0, windowHeight_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
    bool vsync_ = false;
};

}  // namespace squish
