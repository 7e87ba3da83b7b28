/*
 * Makes a window and its GL context as a pair, trying one combination after another until both
 * exist. Create then makes the context current, sets the swap interval and reads the sizes. The
 * size getters return stored values, so they go stale after a resize until RefreshSize runs.
 */
#include "frontend/desktop/sdl_window_host.h"

namespace squish {

namespace {

void RequestContext(gl::Api api, int samples) {
    // These attributes are global to SDL and are read when a window is made, so they must be set
    // before SDL_CreateWindow. The reset drops what a failed attempt left behind.
    SDL_GL_ResetAttributes();
    if (api == gl::Api::DesktopGL33) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
}

}  // namespace

std::unique_ptr<SdlWindowHost> SdlWindowHost::Create(const Options& options, std::string* error) {
    std::unique_ptr<SdlWindowHost> host(new SdlWindowHost());
    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    // Desktop GL first, then GLES; each with multisampling first, then without.
    const gl::Api apis[2] = {gl::Api::DesktopGL33, gl::Api::GLES30};
    std::string last;
    for (gl::Api api : apis) {
        // The window is made anew for each attempt, because its pixel format is fixed at creation.
        for (int samples : {options.samples, 0}) {
            RequestContext(api, samples);
            SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                                  options.width, options.height, flags);
            if (!window) {
                last = SDL_GetError();
                continue;
            }
            SDL_GLContext context = SDL_GL_CreateContext(window);
            if (!context) {
                last = SDL_GetError();
                SDL_DestroyWindow(window);
                continue;
            }
            host->window_ = window;
            host->context_ = context;
            host->api_ = api;
            break;
        }
        // The break above leaves only the samples loop. Without this one the next API would be
        // tried too, and its window would overwrite the one just stored.
        if (host->window_) break;
    }
    if (!host->window_) {
        if (error) *error = "no GL window: " + last;
        return nullptr;
    }
    SDL_GL_MakeCurrent(host->window_, host->context_);
    // Interval -1 asks for adaptive vsync, which shows a late frame at once. Where it is refused,
    // plain vsync is tried, and vsync_ stays false if both fail.
    if (options.vsync)
        host->vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    else
        SDL_GL_SetSwapInterval(0);
    host->RefreshSize();
    return host;
}

SdlWindowHost::~SdlWindowHost() {
    // The context goes before the window it was made for.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
}

void SdlWindowHost::RefreshSize() {
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
}

int SdlWindowHost::refreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

}  // namespace squish
