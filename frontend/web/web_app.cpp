#include "frontend/web/web_app.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <utility>

#include "frontend/gl/font_atlas.h"
#include "frontend/gl/redraw_gate.h"
#include "frontend/gl/renderer.h"
#include "frontend/web/web_audio.h"
#include "frontend/web/web_canvas_host.h"
#include "frontend/web/web_input.h"
#include "frontend/web/web_locator.h"
#include "frontend/web/web_storage.h"
#include "frontend/web/web_vibrator.h"
#include "platform/audio.h"

namespace squish {

namespace {

// Everything the frames need; made once and kept for the page's life (the browser owns the loop).
struct WebSession {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<FrameDriver> driver;
    std::unique_ptr<WebCanvasHost> host;
    GlRenderer renderer;
    RedrawGate gate;  // an unchanged picture is not drawn: the browser keeps showing the last one
    std::unique_ptr<WebAudio> audio;
    WebVibrator vibrator;
    std::unique_ptr<ScreenReaderInstall> screenReader;
    double lastMs = 0.0;
    float frameStep = 0.0f;  // WebRunOptions::frameStep
    bool stopped = false;
    int shownBuildIndex = -2;  // the scene last told to the page (-2: none yet)

    [[nodiscard]] WebViewport viewport() const { return {host->pixelRatio(), host->height()}; }
    void Push(const WebMappedEvents& events) {
        for (const InputEvent& e : events) driver->Push(e);
    }
};

WebSession* gSession = nullptr;  // the one session of the page, for the C callbacks

// The shell page turns the browser's back navigation into a count (see shell.html); each one is
// the back key pressed and let go.
int TakeBackPresses() {
    return EM_ASM_INT({
        var n = Module.squishBackPresses | 0;
        Module.squishBackPresses = 0;
        return n;
    });
}

EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* event, void* data) {
    auto* s = static_cast<WebSession*>(data);
    s->Push(MapTouchEvent(eventType, *event, s->viewport()));
    return EM_TRUE;  // no scrolling, zooming or made-up mouse events
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* event, void* data) {
    auto* s = static_cast<WebSession*>(data);
    s->Push(MapMouseEvent(eventType, *event, s->viewport()));
    return EM_TRUE;
}

EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* event, void* data) {
    auto* s = static_cast<WebSession*>(data);
    const WebMappedEvents mapped = MapKeyEvent(eventType, *event, s->engine->input.textInputWanted);
    s->Push(mapped);
    return mapped.count > 0 ? EM_TRUE : EM_FALSE;  // keys the game does not use stay the browser's
}

// What the page's scripts and tests read of the game: Module.squishScene (the active scene's name,
// set when it changes), Module.squishFrames (the engine's frame count) and, once,
// Module.squishFirstFrameMs (the first frame's time since the navigation started, ms); and where a
// named object is, when asked (web_locator.h).
// (The JavaScript compares with == only: the C++ formatter splits === into "== =".)
void TellPage(WebSession& s) {
    const SceneInfo& scene = s.engine->activeScene();
    if (scene.buildIndex != s.shownBuildIndex) {
        s.shownBuildIndex = scene.buildIndex;
        EM_ASM({ Module.squishScene = UTF8ToString($0); }, scene.name.c_str());
    }
    EM_ASM(
        {
            Module.squishFrames = $0;
            if (Module.squishFirstFrameMs == null) Module.squishFirstFrameMs = performance.now();
        },
        s.engine->frameCount());
    AnswerLocateRequest(*s.engine, s.viewport());
}

void RunOneFrame() {
    WebSession& s = *gSession;
    if (s.stopped) return;
    for (int n = TakeBackPresses(); n > 0; --n) {
        s.driver->Push(InputEvent::KeyDown(Key::Escape));
        s.driver->Push(InputEvent::KeyUp(Key::Escape));
    }
    s.host->RefreshSize();
    Engine& engine = *s.engine;
    engine.screen.width = s.host->width();
    engine.screen.height = s.host->height();
    const double now = emscripten_get_now();
    const float dt = s.frameStep > 0.0f ? s.frameStep : static_cast<float>((now - s.lastMs) / 1000.0);
    s.lastMs = now;
    if (!s.driver->RunFrame(dt) || engine.quitRequested()) {
        // A page cannot close itself; it stops drawing and keeps what is saved.
        engine.SaveState();
        s.stopped = true;
        emscripten_cancel_main_loop();
        return;
    }
    s.audio->AfterFrame(engine.time.unscaledDeltaTime);
    TellPage(s);
    // For the page's tests and the curious: how many frames were drawn and how many skipped.
    EM_ASM(
        {
            Module.squishFramesDrawn = $0;
            Module.squishFramesSkipped = $1;
        },
        s.driver->framesDrawn(), s.driver->framesSkipped());
}

}  // namespace

int StartWeb(std::unique_ptr<Engine> engine, std::unique_ptr<FrameDriver> driver, const WebRunOptions& options) {
    std::string error;
    auto host = WebCanvasHost::Create(options.canvas, &error);
    if (!host) {
        std::fprintf(stderr, "squish: %s\n", error.c_str());
        return 1;
    }
    std::unique_ptr<FontAtlas> font;
    if (!options.fontPath.empty()) {
        font = FontAtlas::Load(options.fontPath, &error);
        if (!font) Log::Error(error + "; texts are not drawn");
    }
    auto* s = new WebSession();  // lives as long as the page
    s->engine = std::move(engine);
    s->driver = std::move(driver);
    s->host = std::move(host);
    s->frameStep = options.frameStep;
    if (!s->renderer.Init(s->host->api(), std::move(font), &error)) {
        std::fprintf(stderr, "squish: %s\n", error.c_str());
        return 1;
    }
    s->screenReader = std::make_unique<ScreenReaderInstall>(*s->host);
    // Screens are held closer than monitors: 96 dpi per CSS pixel, as browsers define it.
    s->engine->screen.dpi = static_cast<float>(96.0 * s->host->pixelRatio());
    s->engine->render = [s] { s->driver->NoteDrawn(s->gate.RenderFrame(s->renderer, *s->engine, *s->host)); };
    s->audio = std::make_unique<WebAudio>(s->engine->GetSystem<Mixer>());
    Vibrator::SetCurrent(&s->vibrator);
    gSession = s;
    // The build's scene names, for the page's scripts (the browser test opens each).
    EM_ASM({ Module.squishBuildScenes = []; });
    for (const SceneEntry& entry : s->engine->buildScenes())
        EM_ASM({ Module.squishBuildScenes.push(UTF8ToString($0)); }, entry.name.c_str());

    const char* canvas = options.canvas.c_str();
    emscripten_set_touchstart_callback(canvas, s, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, s, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, s, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, s, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(canvas, s, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(canvas, s, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(canvas, s, EM_TRUE, OnMouse);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, s, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, s, EM_TRUE, OnKey);

    s->lastMs = emscripten_get_now();
    // 0 frames per second: the browser's own rate (requestAnimationFrame); main returns at once.
    emscripten_set_main_loop(RunOneFrame, 0, EM_FALSE);
    return 0;
}

}  // namespace squish
