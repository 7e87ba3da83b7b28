// The pieces the menu scenes share: their palette, the orthographic camera under which a world
// tap button lines up with the canvas, world-space tap buttons (a sprite, a 2-D box collider and
// a tap detector), interface buttons with a label, modal panels, and two small helpers: the back
// key that leaves for a scene, and a target that opens a scene from a button.
//
// Placing. The menus' camera shows kMenuPixelsPerUnit screen px per world unit at 720 px high,
// with the world origin at the screen's centre, and their canvases scale from 1280 x 720; so at
// 1280 x 720 a point at canvas offset p from the centre is the world point p / kMenuPixelsPerUnit.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "shell/main_menu_script.h"

namespace squish {

class AdManager;

inline constexpr float kMenuPixelsPerUnit = 100.0f;

namespace menu {
inline constexpr Color kInk{0.27f, 0.14f, 0.32f, 1.0f};      // titles and body text
inline constexpr Color kSoftInk{0.47f, 0.36f, 0.52f, 1.0f};  // secondary text
inline constexpr Color kCard{1.0f, 0.98f, 0.99f, 1.0f};      // panels
inline constexpr Color kPink{0.98f, 0.42f, 0.62f, 1.0f};     // the main action
inline constexpr Color kLilac{0.60f, 0.46f, 0.90f, 1.0f};
inline constexpr Color kMint{0.30f, 0.74f, 0.64f, 1.0f};
inline constexpr Color kSun{1.0f, 0.70f, 0.30f, 1.0f};
inline constexpr Color kSky{0.36f, 0.62f, 0.95f, 1.0f};
inline constexpr Color kQuiet{0.78f, 0.74f, 0.84f, 1.0f};   // the "later" / "close" buttons
inline constexpr Color kShade{0.16f, 0.08f, 0.20f, 0.55f};  // behind a modal panel
}  // namespace menu

// An orthographic main camera showing 720 px / kMenuPixelsPerUnit world units high.
Camera& CreateMenuCamera(Engine& engine, Color background);

// A world-space tap button at canvas offset `at` (px at 1280 x 720 from the centre): `sprite`
// drawn at its own size, a 2-D box collider of `size` px and a tap detector that sends
// `message` to `target`.
GameObject& CreateTapSprite(Engine& engine, const std::string& name, std::shared_ptr<Sprite> sprite, Vector2 at,
                            Vector2 size, GameObject& target, const std::string& message);

// An interface button: a rounded face of `color` and a white bold label, placed by one anchor.
// Each of `calls` runs on a click, in order.
Button& CreateMenuButton(Engine& engine, const std::string& name, Transform& parent, const std::string& label,
                         Vector2 anchor, Vector2 at, Vector2 size, Color color,
                         std::vector<std::function<void()>> calls, int fontSize = 26);

// A modal panel: a shade over the whole screen (it catches the pointer) and a rounded card of
// `size` in the centre with `title` at its top. Returns the shade (show and hide it) and sets
// `card` to the card, where the panel's content goes.
GameObject& CreateMenuPanel(Engine& engine, const std::string& name, Transform& canvas, const std::string& title,
                            Vector2 size, Transform** card);

// A card of the interface: a rounded rectangle of `color` under `parent`.
RectTransform& CreateCard(Engine& engine, const std::string& name, Transform& parent, Vector2 anchor, Vector2 at,
                          Vector2 size, Color color);

// A picture element of `sprite` at its aspect.
Image& CreatePicture(Engine& engine, const std::string& name, Transform& parent, std::shared_ptr<Sprite> sprite,
                     Vector2 anchor, Vector2 at, Vector2 size);

// The menus' links: the defaults, or others from the environment (each must be an https: link):
// SQUISH_STORE_URL, SQUISH_MAKER_URL, SQUISH_PRIVACY_URL.
[[nodiscard]] MenuLinks LinksFromEnvironment();

// The device's back key (Escape) leaves for `sceneName`.
class BackKeyLoads : public Component {
public:
    std::string sceneName;

    void Update() override;
};

// The device's back key (Escape) runs each of `calls`, in order: for a scene whose way back asks
// first (a confirmation panel) or is not a plain scene load.
class BackKeyRuns : public Component {
public:
    std::vector<std::function<void()>> calls;

    void Update() override;
};

// Opens `sceneName` from a button, one interstitial step at `adManager` first (when set).
class SceneOpener : public Component {
public:
    std::string sceneName;
    Ref<AdManager> adManager;

    void Open();

    [[nodiscard]] std::span<const Operation> Operations() const override;
};

}  // namespace squish
