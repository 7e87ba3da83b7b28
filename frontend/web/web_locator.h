// Where a named object of the game is on the page, for scripts that press the game's buttons
// (the browser test): a script sets Module.squishLocate to an object's name, and after the next
// frame Module.squishLocated is {x, y} (the object's centre in CSS pixels from the canvas's top
// left: a UI element's rectangle, else its position through the main camera), or null when no
// active object has that name.
#pragma once

#include "frontend/web/web_input.h"
#include "platform/engine.h"

namespace squish {

// Answers the page's request, when there is one; called once a frame, after the frame.
void AnswerLocateRequest(const Engine& engine, const WebViewport& viewport);

}  // namespace squish
