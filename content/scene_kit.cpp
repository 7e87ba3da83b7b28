/*
 * Shared builders that scene code calls to put together a scene: slime and decoration materials,
 * camera, light, mesh objects, ground shadows, and canvas interface parts. The object builders
 * create an engine object, add and configure its components, and return a reference for the caller
 * to wire up further, so ownership does not pass to the caller. Interface parts build on each
 * other: labels and sliders are made of rects, and a rect needs a parent transform, normally one
 * under a canvas.
 */
#include "content/scene_kit.h"

#include "content/assets.h"
#include "platform/physics.h"

namespace squish {

// Each call makes a new material, so retuning one slime's look leaves the others alone; the
// textures are shared, not copied.
std::shared_ptr<Material> MakeSlimeMaterial(const SlimeLook& look) {
    auto m = std::make_shared<Material>("Slime/Glossy");
    m->name = "Slime";
    m->mainTexture = look.body;
    m->mainTextureScale = look.tiling;
    m->color = look.tint;
    // Without an environment the "_Cube" slot stays unset rather than being given a null texture.
    if (look.environment) m->SetTexture("_Cube", look.environment);
    m->SetColor("_SpecColor", look.specular);
    m->SetFloat("_Shininess", look.shininess);
    m->SetFloat("_Reflectivity", look.reflectivity);
    m->SetFloat("_Rim", look.rim);
    m->SetFloat("_Subsurface", look.subsurface);
    return m;
}

std::shared_ptr<Material> MakeDecorationMaterial(std::shared_ptr<Texture2D> texture, Vector2 tiling, Color tint) {
    auto m = std::make_shared<Material>("Slime/Decoration");
    m->name = "Decoration";
    m->mainTexture = std::move(texture);
    m->mainTextureScale = tiling;
    m->color = tint;
    // The transparent queue draws after opaque geometry, so the decoration blends over what is
    // already on screen.
    m->renderQueue = kRenderQueueTransparent;
    m->SetFloat("_Shininess", 300.0f);
    // With both at zero, the layer brings no reflection or rim glow of its own.
    m->SetFloat("_Reflectivity", 0.0f);
    m->SetFloat("_Rim", 0.0f);
    return m;
}

Camera& CreateCamera(Engine& engine, const std::string& name, Vector3 position, Quaternion rotation, float fieldOfView,
                     Color background, bool main) {
    GameObject& object = engine.CreateObject(name);
    if (main) object.tag = "MainCamera";
    object.transform().localPosition = position;
    object.transform().localRotation = rotation;
    Camera& camera = object.AddComponent<Camera>();
    camera.fieldOfView = fieldOfView;
    camera.narrowestAspect = kFramedAspect;
    camera.backgroundColor = background;
    camera.clearFlags = CameraClearFlags::Skybox;
    // Only geometry between these two distances is drawn. The sample scene's cameras stand about
    // 3.6 and 5 units from the slime, well inside the range.
    camera.nearClipPlane = 0.1f;
    camera.farClipPlane = 100.0f;
    return camera;
}

// No position is set because a directional light shines the same everywhere; only its rotation
// matters.
Light& CreateDirectionalLight(Engine& engine, Quaternion rotation, float intensity, Color color) {
    GameObject& object = engine.CreateObject("Directional Light");
    object.transform().localRotation = rotation;
    Light& light = object.AddComponent<Light>();
    light.type = LightType::Directional;
    light.intensity = intensity;
    light.color = color;
    return light;
}

// The position and scale are local, so they become relative to the new parent if the caller
// reparents the object. The mesh is copied into the filter, not moved, because the collider needs
// it as well.
GameObject& CreateMeshObject(Engine& engine, const std::string& name, std::shared_ptr<Mesh> mesh,
                             std::vector<std::shared_ptr<Material>> materials, Vector3 position, Vector3 scale,
                             bool collider) {
    GameObject& object = engine.CreateObject(name);
    object.transform().localPosition = position;
    object.transform().localScale = scale;
    object.AddComponent<MeshFilter>().sharedMesh = mesh;
    object.AddComponent<MeshRenderer>().sharedMaterials = std::move(materials);
    if (collider) object.AddComponent<MeshCollider>().SetSharedMesh(mesh);
    return object;
}

GameObject& CreateShadow(Engine& engine, Vector3 position, Vector2 size, Transform* parent) {
    // One material serves all the shadows and lives until the program ends, across scene loads.
    // Changing it through one renderer would change every shadow.
    static std::shared_ptr<Material> shadowMaterial;
    if (!shadowMaterial) {
        shadowMaterial = std::make_shared<Material>("Unlit/Transparent");
        shadowMaterial->name = "SoftShadow";
        shadowMaterial->mainTexture = ContentAssets::Get().SoftShadow();
        shadowMaterial->renderQueue = kRenderQueueTransparent;
    }
    GameObject& object = engine.CreateObject("Shadow", parent);
    // Default physics raycasts skip this layer, so a shadow cannot take a press meant for a slime.
    object.layer = Physics::IgnoreRaycastLayer;
    object.transform().localPosition = position;
    // The quad faces -z; lying flat it faces up.
    object.transform().localRotation = Quaternion::Euler(90.0f, 0.0f, 0.0f);
    // After the rotation, size.y runs along the ground's depth. The parent's scale applies too: a
    // 1.3 by 0.9 shadow under an object scaled 0.8 comes out as 1.04 by 0.72.
    object.transform().localScale = {size.x, size.y, 1.0f};
    object.AddComponent<MeshFilter>().sharedMesh = ContentAssets::Get().Quad();
    MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
    renderer.sharedMaterials = {shadowMaterial};
    renderer.sortingOrder = -10;  // under every other transparent layer
    return object;
}

Canvas& CreateCanvas(Engine& engine, const std::string& name) {
    GameObject& object = engine.CreateObject(name);
    object.layer = 5;  // "UI"
    object.AddComponent<RectTransform>();
    Canvas& canvas = object.AddComponent<Canvas>();
    // Interface sizes are in units of this reference screen. At 1920 by 1080 both ratios are 1.5,
    // so one unit covers 1.5 pixels; for other shapes the 0.5 match weighs width and height
    // equally.
    canvas.referenceResolution = {1280.0f, 720.0f};
    canvas.matchWidthOrHeight = 0.5f;
    return canvas;
}

// The size is literal only on axes where both anchors coincide. Where they differ, it is added to
// the stretched span, so a negative value insets the rect: -30 across a 340 wide parent gives 310.
RectTransform& CreateRect(Engine& engine, const std::string& name, Transform& parent, Vector2 anchorMin,
                          Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject& object = engine.CreateObject(name, &parent);
    object.layer = 5;
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.pivot = pivot;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

Text& CreateLabel(Engine& engine, const std::string& name, Transform& parent, const std::string& text, int fontSize,
                  TextAnchor alignment, Color color, Vector2 anchor, Vector2 position, Vector2 size) {
    // One anchor for both corners makes the size literal, and the centre pivot makes the position
    // that of the label's middle. Anchored to the top at y -44 with height 50, it spans 19 to 69
    // units below the parent's top.
    RectTransform& rect = CreateRect(engine, name, parent, anchor, anchor, {0.5f, 0.5f}, position, size);
    Text& label = rect.gameObject().AddComponent<Text>();
    label.text = text;
    label.fontSize = fontSize;
    label.alignment = alignment;
    label.color = color;
    // Presses pass through the text to the graphic behind it, such as a button's card.
    label.raycastTarget = false;
    return label;
}

Slider& CreateSlider(Engine& engine, const std::string& name, Transform& parent, Vector2 anchor, Vector2 position,
                     Vector2 size, Color fillColor, float value) {
    ContentAssets& assets = ContentAssets::Get();
    RectTransform& root = CreateRect(engine, name, parent, anchor, anchor, {0.5f, 0.5f}, position, size);
    GameObject& object = root.gameObject();

    // The quarter anchors make the track half as high as the slider, centred: 15 units for a
    // height of 30.
    RectTransform& track =
        CreateRect(engine, "Background", root.transform(), {0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image& trackImage = track.gameObject().AddComponent<Image>();
    trackImage.sprite = assets.RoundedBar();
    trackImage.type = ImageType::Sliced;
    trackImage.color = {1.0f, 1.0f, 1.0f, 0.55f};

    // The knob travels inside an area inset by its half width, so it never leaves the track; the
    // fill area is inset the same way and the fill reaches back over the inset to the track's
    // start, so it always ends under the knob's centre.
    const float knob = size.y;
    RectTransform& fillArea =
        CreateRect(engine, "Fill Area", root.transform(), {0, 0.25f}, {1, 0.75f}, {0.5f, 0.5f}, {0, 0}, {-knob, 0});
    RectTransform& fill =
        CreateRect(engine, "Fill", fillArea.transform(), {0, 0}, {0, 1}, {1.0f, 0.5f}, {0, 0}, {knob * 0.5f, 0});
    Image& fillImage = fill.gameObject().AddComponent<Image>();
    fillImage.sprite = assets.RoundedBar();
    fillImage.type = ImageType::Sliced;
    fillImage.color = fillColor;

    // For a 340 by 30 slider this area runs from 15 to 325, so at full value the knob is centred
    // on 325 and its edge just meets the track's end at 340.
    RectTransform& slide =
        CreateRect(engine, "Handle Slide Area", root.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-knob, 0});
    RectTransform& handle =
        CreateRect(engine, "Handle", slide.transform(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {knob, 0});
    Image& handleImage = handle.gameObject().AddComponent<Image>();
    handleImage.sprite = assets.Knob();
    handleImage.preserveAspect = true;

    Slider& slider = object.AddComponent<Slider>();
    slider.fillRect = &fill;
    slider.handleRect = &handle;
    slider.targetGraphic = &handleImage;
    slider.minValue = 0.0f;
    slider.maxValue = 1.0f;
    // Set last, once the range and the moving rects are in place, and without calling change
    // listeners.
    slider.SetValueWithoutNotify(value);
    return slider;
}

}  // namespace squish
