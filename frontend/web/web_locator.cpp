/*
 * Requests and answers travel through properties of the page's Module object, which each call
 * polls. A request is cleared as it is answered, so it is served once, and a frame without
 * requests costs two small checks in JavaScript. Texts are answered before the locate request,
 * whose early returns would otherwise skip them.
 */
#include "frontend/web/web_locator.h"

#include <emscripten.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/ui.h"

namespace squish {

namespace {

// The object's centre in engine pixels (origin at the lower left).
std::optional<Vector2> ScreenCentreOf(GameObject& object) {
    // A UI rectangle is used without the camera; other objects need the main camera, and without
    // one there is no position.
    if (const RectTransform* rect = object.GetComponent<RectTransform>()) {
        const Rect r = rect->ScreenRect();
        return Vector2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    const Camera* camera = Camera::main();
    if (!camera) return std::nullopt;
    const Vector3 p = camera->WorldToScreenPoint(object.transform().position());
    return Vector2{p.x, p.y};
}

void AnswerTextsRequest(const Engine& engine) {
    if (EM_ASM_INT({ return Module.squishReadTexts ? 1 : 0; }) == 0) return;
    EM_ASM({
        Module.squishReadTexts = false;
        Module.squishTexts = [];
    });
    std::vector<Text*> texts;
    engine.FindObjectsOfType(texts);
    // UTF8ToString builds a JavaScript string, so the page holds no pointer into the engine's
    // text.
    for (const Text* text : texts) EM_ASM({ Module.squishTexts.push(UTF8ToString($0)); }, text->text.c_str());
}

}  // namespace

void AnswerLocateRequest(const Engine& engine, const WebViewport& viewport) {
    AnswerTextsRequest(engine);
    if (EM_ASM_INT({ return typeof Module.squishLocate == 'string' ? 1 : 0; }) == 0) return;
    // Copied into a std::string at once, because the returned buffer is reused by the next such
    // call.
    const std::string name = emscripten_run_script_string("Module.squishLocate");
    GameObject* object = engine.Find(name);
    const std::optional<Vector2> at =
        object && object->activeInHierarchy() ? ScreenCentreOf(*object) : std::optional<Vector2>{};
    if (!at) {
        EM_ASM({
            Module.squishLocate = undefined;
            Module.squishLocated = null;
        });
        return;
    }
    const double x = at->x / viewport.pixelRatio;
    // Undoes ToEngine's flip and scale: with height 1440 and ratio 2, y 1340 becomes 50.
    const double y = (viewport.drawableHeight - at->y) / viewport.pixelRatio;
    EM_ASM(
        {
            Module.squishLocate = undefined;
            Module.squishLocated = ({x : $0, y : $1});  // parenthesised: the macro splits at bare commas
        },
        x, y);
}

}  // namespace squish
