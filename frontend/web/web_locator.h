// Where a named object of the game is on the page, for scripts that press the game's buttons
// (the browser test): a script sets Module.squishLocate to an object's name, and after the next
// frame Module.squishLocated is {x, y} (the object's centre in CSS pixels from the canvas's top
// left: a UI element's rectangle, else its position through the main camera), or null when no
// active object has that name. A script that sets Module.squishReadTexts to true finds every active
// text of the scene in Module.squishTexts (an array of strings) after the next frame.
#pragma once

#include "frontend/web/web_input.h"
#include "platform/engine.h"

namespace squish {

// Answers the page's requests, when there are any; called once a frame, after the frame.
void AnswerLocateRequest(const Engine& engine, const WebViewport& viewport);

}  // namespace squish
