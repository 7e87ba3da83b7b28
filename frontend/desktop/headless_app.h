// The headless front end: runs frames at a fixed frame time with an offscreen GL context (EGL
// on Mesa's surfaceless platform: no display needed), optionally saving the last frame as PNG.
// Sound goes to the null device.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "frontend/frame_driver.h"
#include "frontend/startup_profile.h"
#include "platform/engine.h"

namespace squish {

class EglOffscreenHost;

// The offscreen context made on a thread of its own from the start of the program, while the
// engine and the first scene are built: the software driver's loading and set-up, most of the
// 100-250 ms a context takes, then runs beside the game's own start instead of before its first
// frame. Only the driver works on that thread; no game code runs there.
class EarlyOffscreenHost {
public:
    EarlyOffscreenHost(int width, int height);  // px, the run's size
    ~EarlyOffscreenHost();                      // waits for the thread; a host not taken is closed
    EarlyOffscreenHost(const EarlyOffscreenHost&) = delete;
    EarlyOffscreenHost& operator=(const EarlyOffscreenHost&) = delete;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // Waits for the thread and makes the context current on the caller; null, with `error`, when
    // none could be made. Once.
    [[nodiscard]] std::unique_ptr<EglOffscreenHost> Take(std::string* error);

private:
    int width_, height_;
    std::unique_ptr<EglOffscreenHost> host_;
    std::string error_;
    std::thread thread_;
};

struct HeadlessRunOptions {
    int frames = 120;                // frames to run (a replay runs its own, at most this many)
    float frameTime = 1.0f / 60.0f;  // s per frame (a replay uses its recorded times)
    int width = 1280;                // px
    int height = 720;
    std::string screenshot;             // PNG of the last frame; empty: none
    std::string fontPath;               // empty: texts are not drawn
    bool render = true;                 // false: no GL at all (the frames still run)
    bool redrawAlways = false;          // draw every frame, even when its picture is unchanged (for comparing)
    StartupProfile* profile = nullptr;  // when set: GL set-up, first frame and screenshot phases go here
    // The context already being made (of the run's size); null: made here, after the scene build.
    EarlyOffscreenHost* earlyHost = nullptr;
    // Called before each frame; false stops the run there. SIGINT and SIGTERM stop it too.
    std::function<bool()> beforeFrame;
};

// Returns 0, or 1 when a screenshot was asked for and could not be made (message on stderr).
// Without a GL context (and no screenshot wanted) the frames run unrendered, with a log line.
int RunHeadless(Engine& engine, FrameDriver& driver, const HeadlessRunOptions& options);

}  // namespace squish
