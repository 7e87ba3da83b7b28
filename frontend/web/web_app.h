// The web front end: the page's canvas, the browser's frame loop (requestAnimationFrame), touch,
// mouse, keys and the back navigation as input. Sound is silent for now (the engine's mixer is
// pulled by a null device, so sounds still end on time), and the data folder lives in the page's
// memory for the session.
#pragma once

#include <memory>
#include <string>

#include "frontend/frame_driver.h"
#include "platform/engine.h"

namespace squish {

struct WebRunOptions {
    std::string canvas = "#canvas";  // selector of the canvas to draw in
    std::string fontPath;            // the interface font in the page's file system; empty: no texts
    // Game time per frame, s, whatever the browser's clock says; 0: the real time between frames.
    // A fixed step makes a run repeatable on a slow or loaded machine (the browser test uses it).
    float frameStep = 0.0f;
};

// Starts playing `engine`'s current scene on the page and returns at once: the browser calls
// the frames from then on, and the engine and driver must outlive the page (they are never
// destroyed). Returns 0, or 1 when the page has no WebGL2 (with a message on the console).
int StartWeb(std::unique_ptr<Engine> engine, std::unique_ptr<FrameDriver> driver, const WebRunOptions& options);

}  // namespace squish
