#include "frontend/desktop/headless_app.h"

#include <cstdio>
#include <memory>

#include "frontend/desktop/egl_offscreen_host.h"
#include "frontend/desktop/quit_signal.h"
#include "frontend/gl/font_atlas.h"
#include "frontend/gl/renderer.h"
#include "frontend/null_audio.h"
#include "platform/audio.h"
#include "platform/engine.h"

namespace squish {

int RunHeadless(Engine& engine, FrameDriver& driver, const HeadlessRunOptions& options) {
    std::unique_ptr<EglOffscreenHost> host;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<ScreenReaderInstall> screenReader;
    std::string error;
    if (options.render || !options.screenshot.empty()) {
        EglOffscreenHost::Options hostOptions;
        hostOptions.width = options.width;
        hostOptions.height = options.height;
        host = EglOffscreenHost::Create(hostOptions, &error);
        if (host) {
            std::unique_ptr<FontAtlas> font;
            if (!options.fontPath.empty()) {
                font = FontAtlas::Load(options.fontPath, &error);
                if (!font) Log::Error(error + "; texts are not drawn");
            }
            renderer = std::make_unique<GlRenderer>();
            if (!renderer->Init(host->api(), std::move(font), &error)) {
                renderer.reset();
                host.reset();
            }
        }
        if (!host) {
            if (!options.screenshot.empty()) {
                std::fprintf(stderr, "squish: cannot render offscreen: %s\n", error.c_str());
                return 1;
            }
            Log::Info("Headless run without rendering: " + error);
        }
    }
    if (host) {
        screenReader = std::make_unique<ScreenReaderInstall>(*host);
        engine.render = [&] { renderer->RenderFrame(engine, *host); };
    }
    engine.screen.width = options.width;
    engine.screen.height = options.height;

    Mixer& mixer = engine.GetSystem<Mixer>();
    NullAudio silence;
    const QuitSignalWatch quitSignals;
    for (int frame = 0; frame < options.frames; ++frame) {
        if (QuitSignalled() || (options.beforeFrame && !options.beforeFrame())) break;
        if (!driver.RunFrame(options.frameTime)) break;
        silence.Advance(mixer, engine.time.unscaledDeltaTime);
        if (host) host->Present();
        if (engine.quitRequested() || driver.replayFinished()) break;
    }
    engine.render = nullptr;

    if (!options.screenshot.empty()) {
        RgbaImage image;
        if (!host->ReadPixels(image) || !WritePng(options.screenshot, image)) {
            std::fprintf(stderr, "squish: cannot write the screenshot %s\n", options.screenshot.c_str());
            return 1;
        }
    }
    return 0;
}

}  // namespace squish
