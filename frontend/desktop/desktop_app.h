// The desktop front end: a window, the frame loop at the engine's target frame rate, input,
// sound, and a clean quit (window closed or Engine::Quit()).
#pragma once

#include <functional>
#include <string>

#include "frontend/frame_driver.h"
#include "platform/engine.h"

namespace squish {

struct DesktopRunOptions {
    std::string title = "Squish";
    int width = 1280;  // window size in screen coordinates
    int height = 720;
    std::string fontPath;  // the interface font; empty: texts are not drawn
    int maxFrames = 0;     // stop after this many frames; 0: until quit
    // Called before each frame; false stops the loop there.
    std::function<bool()> beforeFrame;
};

// Plays the engine's current scene in a window until the player closes it, the game quits, a
// replay ends or maxFrames ran. Returns 0, or 1 when no window can be opened (with a message on
// standard error).
int RunDesktop(Engine& engine, FrameDriver& driver, const DesktopRunOptions& options);

}  // namespace squish
