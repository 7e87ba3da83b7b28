#include "frontend/desktop/desktop_app.h"

#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string_view>

#include "frontend/desktop/driver_quirks.h"
#include "frontend/desktop/quit_signal.h"
#include "frontend/desktop/sdl_audio.h"
#include "frontend/desktop/sdl_input.h"
#include "frontend/desktop/sdl_window_host.h"
#include "frontend/desktop/url_opener.h"
#include "frontend/gl/font_atlas.h"
#include "frontend/gl/program_cache.h"
#include "frontend/gl/redraw_gate.h"
#include "frontend/gl/renderer.h"
#include "frontend/idle_wait.h"
#include "frontend/null_audio.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace squish {

namespace {

constexpr int kDefaultFrameRate = 60;  // when the game sets none (-1)

class SdlSession {
public:
    bool Init(std::string* error) {
        SetTouchHints();
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            if (error) *error = std::string("SDL: ") + SDL_GetError();
            return false;
        }
        ok_ = true;
        return true;
    }
    ~SdlSession() {
        if (ok_) SDL_Quit();
    }

private:
    bool ok_ = false;
};

// Waits until `deadline` (performance counter ticks): sleeps most of the way, then spins the
// last millisecond or so, since SDL_Delay is only good to about a millisecond.
void WaitUntil(Uint64 deadline) {
    const Uint64 freq = SDL_GetPerformanceFrequency();
    for (;;) {
        const Uint64 now = SDL_GetPerformanceCounter();
        if (now >= deadline) return;
        const double ms = static_cast<double>(deadline - now) * 1000.0 / static_cast<double>(freq);
        if (ms > 2.0) SDL_Delay(static_cast<Uint32>(ms - 1.5));
    }
}

}  // namespace

int RunDesktop(Engine& engine, FrameDriver& driver, const DesktopRunOptions& options) {
    const QuitSignalWatch quitSignals;  // before SDL, which then leaves the two signals to it
    SdlSession sdl;
    std::string error;
    if (!sdl.Init(&error)) {
        std::fprintf(stderr, "squish: %s\n", error.c_str());
        return 1;
    }
    // Without a display SDL falls back to drivers whose windows nobody sees. A loop limited to
    // some frames may run there (that is how the window loop is tested); an endless one may not.
    const std::string_view video = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((video == "offscreen" || video == "dummy" || video == "evdev") && options.maxFrames <= 0) {
        std::fprintf(stderr,
                     "squish: no display to open a window on (SDL chose its '%.*s' video driver); use --headless "
                     "to render offscreen\n",
                     static_cast<int>(video.size()), video.data());
        return 1;
    }
    SdlWindowHost::Options windowOptions;
    windowOptions.title = options.title;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    auto host = SdlWindowHost::Create(windowOptions, &error);
    if (!host) {
        std::fprintf(stderr, "squish: %s (on a machine without a display, use --headless)\n", error.c_str());
        return 1;
    }
    PinGraphicsDrivers();
    std::unique_ptr<FontAtlas> font;
    if (!options.fontPath.empty()) {
        font = FontAtlas::Load(options.fontPath, &error);
        if (!font) Log::Error(error + "; texts are not drawn");
    }
    GlRenderer renderer;
    if (!renderer.Init(host->api(), std::move(font), &error, gl::ProgramCacheFolder(engine.dataFolder()))) {
        std::fprintf(stderr, "squish: %s\n", error.c_str());
        return 1;
    }
    ScreenReaderInstall screenReader(*host);

    Mixer& mixer = engine.GetSystem<Mixer>();
    SdlAudio audio;
    NullAudio silence;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !audio.Open(mixer, &error)) {
        Log::Info("No sound: " + (error.empty() ? std::string(SDL_GetError()) : error));
    }

    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(host->window()), &dpi, nullptr, nullptr) == 0 && dpi > 0.0f)
        engine.screen.dpi = dpi;
    // A frame whose picture is the one on the screen is neither drawn nor swapped.
    RedrawGate gate;
    bool drawn = false;
    engine.render = [&] { drawn = gate.RenderFrame(renderer, engine, *host); };
    UrlOpener opener;
    engine.urlOpener = [&](const std::string& url) { opener.Open(url); };

    const Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    Uint64 nextDeadline = last;
    bool running = true;
    int frames = 0;
    float stillSeconds = 0.0f;  // real time since the picture last changed
    // SDL starts text input with the video system on desktops; it is wanted only while a text
    // field has the keyboard (else typing would also reach an input method for nothing).
    bool textInput = false;
    SDL_StopTextInput();
    while (running) {
        if (engine.input.textInputWanted != textInput) {
            textInput = engine.input.textInputWanted;
            textInput ? SDL_StartTextInput() : SDL_StopTextInput();
        }
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) running = false;
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED))
                host->RefreshSize();
            // The window system may have lost what was on the screen.
            if (e.type == SDL_WINDOWEVENT &&
                (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 e.window.event == SDL_WINDOWEVENT_RESTORED))
                gate.Invalidate();
            const SdlViewport viewport{host->windowWidth(), host->windowHeight(), host->width(), host->height()};
            for (const InputEvent& ev : MapSdlEvent(e, viewport)) driver.Push(ev);
        }
        if (!running || QuitSignalled()) break;
        if (options.beforeFrame && !options.beforeFrame()) break;

        engine.screen.width = host->width();
        engine.screen.height = host->height();
        const Uint64 now = SDL_GetPerformanceCounter();
        const float dt = static_cast<float>(static_cast<double>(now - last) / static_cast<double>(freq));
        last = now;
        drawn = false;
        if (!driver.RunFrame(dt)) break;  // the replay is over
        if (!audio.isOpen()) silence.Advance(mixer, engine.time.unscaledDeltaTime);
        driver.NoteDrawn(drawn);
        if (drawn) host->Present();
        stillSeconds = drawn ? 0.0f : stillSeconds + dt;
        opener.Reap();
        ++frames;
        if (engine.quitRequested() || driver.replayFinished() || (options.maxFrames > 0 && frames >= options.maxFrames))
            running = false;

        // Pace to the target rate; vsync alone does it when the display runs at that rate.
        const int target = engine.time.targetFrameRate > 0 ? engine.time.targetFrameRate : kDefaultFrameRate;
        const Uint64 period = freq / static_cast<Uint64>(target);
        nextDeadline += period;
        const Uint64 after = SDL_GetPerformanceCounter();
        if (nextDeadline + period < after) nextDeadline = after;  // fell behind: do not race to catch up
        // A skipped frame has no swap to wait on vsync: it is always paced here.
        // A replay steps its recorded times, so waiting would only slow it down.
        const bool mayWait = running && driver.mode() != FrameDriver::Mode::Replay;
        const float idleWait = mayWait ? IdleWaitSeconds(engine, stillSeconds) : 0.0f;
        if (idleWait > 0.0f) {
            // Nothing moves and nothing is due: wait for input, or for the next slice of time.
            SDL_WaitEventTimeout(nullptr, static_cast<int>(idleWait * 1000.0f));
            nextDeadline = SDL_GetPerformanceCounter();
        } else if (!drawn || !host->vsync() || target < host->refreshRate() - 1) {
            WaitUntil(nextDeadline);
        }
    }
    audio.Close();  // before the engine's mixer can go away
    engine.render = nullptr;
    engine.urlOpener = nullptr;
    return 0;
}

}  // namespace squish
