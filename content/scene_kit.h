// Small builders the scene builders share: cameras, lights, slime objects and materials, shadows
// and the interface pieces (canvas, slider, labels). Each returns the object it made so the
// caller can set further fields.
#pragma once

#include <memory>
#include <string>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace squish {

// A slime look: body texture and tiling, tint, reflection environment and highlight.
struct SlimeLook {
    std::shared_ptr<Texture2D> body;
    Vector2 tiling{1.0f, 1.0f};
    Color tint = Color::White();
    std::shared_ptr<Cubemap> environment;
    Color specular{1.0f, 1.0f, 1.0f, 1.0f};
    float shininess = 220.0f;   // Blinn-Phong exponent of the sharp highlight
    float reflectivity = 0.6f;  // cubemap strength at grazing angles
    float rim = 0.35f;
    float subsurface = 0.55f;
};

[[nodiscard]] std::shared_ptr<Material> MakeSlimeMaterial(const SlimeLook& look);
// A transparent layer (render queue 3000) drawn over the body: sprinkles, glitter.
[[nodiscard]] std::shared_ptr<Material> MakeDecorationMaterial(std::shared_ptr<Texture2D> texture, Vector2 tiling,
                                                               Color tint = Color::White());

// The screen shape the scenes are framed for: on a narrower screen (a tablet, an upright phone)
// their cameras see more above and below instead of cutting the sides off.
inline constexpr float kFramedAspect = 16.0f / 9.0f;

// A camera tagged "MainCamera" (when `main`) at `position` looking by `rotation`, framed for
// kFramedAspect.
Camera& CreateCamera(Engine& engine, const std::string& name, Vector3 position, Quaternion rotation, float fieldOfView,
                     Color background, bool main = true);
Light& CreateDirectionalLight(Engine& engine, Quaternion rotation, float intensity, Color color);

// An object drawing `mesh` with `materials` (slot order kept) and a mesh collider of its rest shape.
GameObject& CreateMeshObject(Engine& engine, const std::string& name, std::shared_ptr<Mesh> mesh,
                             std::vector<std::shared_ptr<Material>> materials, Vector3 position,
                             Vector3 scale = Vector3::One(), bool collider = true);
// A soft contact shadow of `size` (x, z) lying flat at `position`, under `parent` when given.
GameObject& CreateShadow(Engine& engine, Vector3 position, Vector2 size, Transform* parent = nullptr);

// ---- interface -------------------------------------------------------------------------------

// A screen-space canvas scaled from 1280 x 720, matching width and height halfway.
Canvas& CreateCanvas(Engine& engine, const std::string& name);
// An element under `parent` with a RectTransform placed by anchors, pivot, position and size.
RectTransform& CreateRect(Engine& engine, const std::string& name, Transform& parent, Vector2 anchorMin,
                          Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size);
Text& CreateLabel(Engine& engine, const std::string& name, Transform& parent, const std::string& text, int fontSize,
                  TextAnchor alignment, Color color, Vector2 anchor, Vector2 position, Vector2 size);
// A horizontal slider: a rounded track, a fill and a glossy knob, value 0..1.
Slider& CreateSlider(Engine& engine, const std::string& name, Transform& parent, Vector2 anchor, Vector2 position,
                     Vector2 size, Color fillColor, float value);

}  // namespace squish
