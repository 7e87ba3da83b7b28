// What every game scene shares: an orthographic camera over a softly lit stage, the canvas with
// the game's title, its line of instruction and the pause button, and the persistent pause
// pop-up under "RewardedVideoCaller". Also a few small pictures and materials the games use.
//
// The cameras are orthographic because the menus' tap detectors find their 2-D colliders at the
// pointer's world point on the camera's plane: with a perspective camera every pointer would map
// to the eye. PauseButton keeps its collider under the button's face as the screen changes.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

#include "content/scene_kit.h"

namespace squish {
class Paused_Menu;
class Raycaster;
}  // namespace squish

namespace squish::games {

// The game's pause button. Its tap detector (a touch) and its interface button (mouse or touch)
// both send Paused_Fun; a second call while the pop-up is open is ignored, so the camera position
// the pop-up returns to is never overwritten by the panel's own.
class PauseButton : public Component {
public:
    Ref<RectTransform> face;  // the button's interface rectangle

    // Keeps the collider on the face; the back key opens the pop-up, or closes the open one.
    void Update() override;
    // Hides the children of the game's canvas, then opens the pop-up (WatchVideo::Paused_Fun on
    // the host, Paused_Menu::Paused_Fun on the pop-up).
    void Paused_Fun();

    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    void PlaceCollider();
};

// The host "RewardedVideoCaller" with its pause pop-up (child 2): the one that survived from an
// earlier scene when there is one, else a new one. Its pause button is set to `pauseButton`.
Paused_Menu& EnsurePauseHost(Engine& engine, GameObject& pauseButton);

struct StageLook {
    Color backdrop{0.9f, 0.9f, 0.95f, 1.0f};
    Vector3 cameraAt{0.0f, 1.2f, -6.0f};
    float pitch = 12.0f;      // degrees the camera looks down
    float viewHeight = 2.2f;  // half the view's height, world units
    Color ink{0.3f, 0.2f, 0.35f, 1.0f};
};

struct Stage {
    Camera& camera;
    Canvas& canvas;
    Text& hint;
};

// Camera, key and fill lights, the audio listener, the canvas "Canvas" with `title`, `hint` and the
// pause button, and the pause pop-up.
Stage CreateStage(Engine& engine, const StageLook& look, const std::string& title, const std::string& hint);

// A white glow that fades from its centre (particles, sparkles), `size` px.
[[nodiscard]] std::shared_ptr<Texture2D> GlowTexture();
// An additive-looking unlit material for particles of `tint`.
[[nodiscard]] std::shared_ptr<Material> ParticleMaterial(Color tint);

// A colour of hue `h` (turns, any real number), saturation and value in 0..1.
[[nodiscard]] Color Hsv(float h, float s, float v);

// A glossy slime look of the predefined body texture `body`, tinted.
[[nodiscard]] SlimeLook GameLook(int body, Vector2 tiling = {1.5f, 1.5f}, Color tint = Color::White());

// The jelly slimes' pointer input (Raycaster) with the squish loop and the release sound, pressing
// with a finger-sized dent.
Raycaster& CreateJellyInput(Engine& engine);

// The object hit first by the main camera's ray through `screen`; none without a hit.
GameObject* ObjectUnder(Vector2 screen);

// The point where the pointer's ray meets the horizontal plane y = `height`; false when it runs
// parallel to it or there is no main camera.
bool PointerOnPlane(Vector2 screen, float height, Vector3& point);

}  // namespace squish::games
