/*
 * Runs the engine for a set number of frames without a window, drawing offscreen if asked, and can
 * save the final picture as a PNG. A helper type makes the GL context on a thread of its own and
 * later hands it to the thread that asks for it. The run takes or creates that host, sets up font
 * and renderer, steps the frames by a fixed time, and then reads the picture back. Drawing happens
 * in a callback set on the engine, which tells the loop through a local flag whether there is a
 * new picture to present.
 */
#include "frontend/desktop/headless_app.h"

#include <cstdio>
#include <memory>

#include "frontend/desktop/egl_offscreen_host.h"
#include "frontend/desktop/quit_signal.h"
#include "frontend/gl/font_atlas.h"
#include "frontend/gl/gl.h"
#include "frontend/gl/program_cache.h"
#include "frontend/gl/redraw_gate.h"
#include "frontend/gl/renderer.h"
#include "frontend/null_audio.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace squish {

// The thread starts in the body, once width_ and height_ are set. It alone writes host_ and error_
// until it is joined, so nothing else may read them before that.
EarlyOffscreenHost::EarlyOffscreenHost(int width, int height) : width_(width), height_(height) {
    thread_ = std::thread([this] {
        EglOffscreenHost::Options options;
        options.width = width_;
        options.height = height_;
        host_ = EglOffscreenHost::Create(options, &error_);
        if (!host_) return;
        // The first resolve makes the driver build its blit program (50-80 ms on the software
        // driver): done here, it is ready when the first frame is presented.
        (void)host_->ResolveForRead();
        // A context can be current on only one thread, so it is let go here for Take() to bind on
        // its caller's thread.
        host_->Release();
    });
}

// Covers a host that was never taken: destroying a std::thread that is still joinable ends the
// program.
EarlyOffscreenHost::~EarlyOffscreenHost() {
    if (thread_.joinable()) thread_.join();
}

// Waits for the thread, then makes the context current on the calling thread and gives up
// ownership. After a successful call host_ is null and error_ empty, which is how a second call is
// told apart from a failed creation.
std::unique_ptr<EglOffscreenHost> EarlyOffscreenHost::Take(std::string* error) {
    if (thread_.joinable()) thread_.join();
    if (!host_) {
        if (error) *error = error_.empty() ? "offscreen GL: the context was taken already" : error_;
        return nullptr;
    }
    host_->MakeCurrent();
    return std::move(host_);
}

int RunHeadless(Engine& engine, FrameDriver& driver, const HeadlessRunOptions& options) {
    // Destroyed in reverse order: the screen reader, then the renderer, and last the host whose
    // context the renderer draws with.
    std::unique_ptr<EglOffscreenHost> host;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<ScreenReaderInstall> screenReader;
    std::string error;
    StartupStopwatch watch;
    // The phases share one stopwatch, so each call belongs directly after the work it names.
    auto phase = [&](const char* name) {
        const double ms = watch.Lap();
        if (options.profile) options.profile->Add(name, ms);
    };
    // A screenshot path turns rendering on even when `render` is false.
    if (options.render || !options.screenshot.empty()) {
        auto loadFont = [&] {
            std::unique_ptr<FontAtlas> font;
            if (!options.fontPath.empty()) {
                std::string why;
                font = FontAtlas::Load(options.fontPath, &why);
                if (!font) Log::Error(why + "; texts are not drawn");
            }
            phase("font atlas");
            return font;
        };
        std::unique_ptr<FontAtlas> font;
        // An early host of another size is left with its owner, and a new one is made at the size
        // wanted.
        const bool early = options.earlyHost && options.earlyHost->width() == options.width &&
                           options.earlyHost->height() == options.height;
        if (early) {
            // The font is read while the context is still being made.
            font = loadFont();
            host = options.earlyHost->Take(&error);
            phase("GL context and framebuffers (the wait for it: made beside the scene build)");
        } else {
            EglOffscreenHost::Options hostOptions;
            hostOptions.width = options.width;
            hostOptions.height = options.height;
            host = EglOffscreenHost::Create(hostOptions, &error);
            phase("GL context and framebuffers");
            // Without a context there is nothing to draw texts with, so the font is not read.
            if (host) font = loadFont();
        }
        if (host) {
            renderer = std::make_unique<GlRenderer>();
            const bool ready =
                renderer->Init(host->api(), std::move(font), &error, gl::ProgramCacheFolder(engine.dataFolder()));
            phase("renderer: shader programs and built-in textures");
            if (!ready) {
                // The renderer goes first, while its context still exists. Clearing the host too
                // sends this failure through the same branch as a missing context.
                renderer.reset();
                host.reset();
            }
        }
        // Only a screenshot makes this fatal; otherwise the frames still run, just undrawn.
        if (!host) {
            if (!options.screenshot.empty()) {
                std::fprintf(stderr, "squish: cannot render offscreen: %s\n", error.c_str());
                return 1;
            }
            Log::Info("Headless run without rendering: " + error);
        }
    }
    // An unchanged picture is not drawn again: the framebuffer still holds it, so the frames and
    // the screenshot are the same as if it were.
    RedrawGate gate;
    bool drawn = false;
    bool renderTimed = false;
    double firstDrawMs = 0.0;
    if (host) {
        screenReader = std::make_unique<ScreenReaderInstall>(*host);
        engine.render = [&] {
            // True until the first draw has been timed; later draws skip the glFinish() below and
            // its wait.
            const bool timeIt = options.profile && !renderTimed;
            StartupStopwatch draw;
            if (options.redrawAlways) {
                renderer->RenderFrame(engine, *host);
                drawn = true;
            } else {
                drawn = gate.RenderFrame(*renderer, engine, *host);
            }
            if (!timeIt) return;
            glFinish();  // the driver draws lazily: wait, so the draw's cost is counted here
            firstDrawMs = draw.Lap();
            renderTimed = true;
        };
    }
    engine.screen.width = options.width;
    engine.screen.height = options.height;

    Mixer& mixer = engine.GetSystem<Mixer>();
    NullAudio silence;
    const QuitSignalWatch quitSignals;
    for (int frame = 0; frame < options.frames; ++frame) {
        if (QuitSignalled() || (options.beforeFrame && !options.beforeFrame())) break;
        // Cleared each frame because only the render callback sets it; a frame that does not draw
        // must not be presented.
        drawn = false;
        // The last frame is drawn whatever: the picture left is then exactly that frame's.
        if (frame == options.frames - 1 || driver.replayFramesLeft() == 1) gate.Invalidate();
        if (!driver.RunFrame(options.frameTime)) break;
        // Spans update and draw together, so the draw time is subtracted below: 30 ms with a 12 ms
        // draw leaves 18 ms for the update.
        const double frameMs = frame == 0 ? watch.Lap() : 0.0;
        silence.Advance(mixer, engine.time.unscaledDeltaTime);
        if (host) {
            driver.NoteDrawn(drawn);
            if (drawn) host->Present();
        }
        if (frame == 0 && options.profile) {
            // Waits for the GPU work of the present, which would otherwise be missing from its
            // time.
            if (host) glFinish();
            const double presentMs = watch.Lap();
            options.profile->Add("first frame: update (with the assets it made)", frameMs - firstDrawMs);
            options.profile->Add("first frame: draw (uploads, shader variants, rasterising)", firstDrawMs);
            options.profile->Add("first frame: present (the multisampled picture resolved)", presentMs);
        }
        if (engine.quitRequested() || driver.replayFinished()) break;
    }
    // The callback refers to locals of this function, so it must not outlive them.
    engine.render = nullptr;
    if (options.frames > 1) phase("further frames");

    if (!options.screenshot.empty()) {
        RgbaImage image;
        // `host` is set here: a screenshot run without one has already returned 1.
        const bool read = host->ReadPixels(image);
        phase("screenshot: read pixels");
        const bool written = read && WritePng(options.screenshot, image);
        phase("screenshot: PNG encode and write");
        if (!written) {
            std::fprintf(stderr, "squish: cannot write the screenshot %s\n", options.screenshot.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace squish
