// The headless front end: runs frames at a fixed frame time with an offscreen GL context (EGL
// on Mesa's surfaceless platform: no display needed), optionally saving the last frame as PNG.
// Sound goes to the null device.
#pragma once

#include <functional>
#include <string>

#include "frontend/frame_driver.h"
#include "frontend/startup_profile.h"
#include "platform/engine.h"

namespace squish {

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
    // Called before each frame; false stops the run there. SIGINT and SIGTERM stop it too.
    std::function<bool()> beforeFrame;
};

// Returns 0, or 1 when a screenshot was asked for and could not be made (message on stderr).
// Without a GL context (and no screenshot wanted) the frames run unrendered, with a log line.
int RunHeadless(Engine& engine, FrameDriver& driver, const HeadlessRunOptions& options);

}  // namespace squish
