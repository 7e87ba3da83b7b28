// The `squish` program without its main(): what it does for a parsed command line. Split out so
// tests run it (headless) in-process.
#pragma once

#include <iosfwd>

#include "app/options.h"
#include "frontend/frame_driver.h"
#include "platform/engine.h"

namespace squish {

// Runs the program. Returns its exit code: 0 done, 1 a runtime failure (no window, unreadable
// recording, screenshot not written), 2 a bad command line (unknown scene).
int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err);

// The build without a front end: steps `frames` frames of the engine's current scene at 60 Hz
// through `driver` (so recordings replay) and prints what happened (scene, objects, meshes).
void RunHeadlessDemo(Engine& engine, FrameDriver& driver, int frames, std::ostream& out);

}  // namespace squish
