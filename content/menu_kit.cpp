/*
 * Builds the shared menu pieces from engine objects: the Create functions make an object, attach
 * and fill in its components, and return a reference for the caller to adjust. The interface
 * pieces stack on each other: a panel is a stretched shade holding a card, and a button is a card
 * with a Button and a label added. World-space taps take another path, through a collider and a
 * detector that carries a message for a target object. The small components at the end turn a key
 * release, or a call to Open, into a scene load or a run of callbacks.
 */
#include "content/menu_kit.h"

#include <cstdlib>

#include "ads/ad_manager.h"
#include "ads/clicked_detactor_ads.h"
#include "content/assets.h"
#include "content/scene_kit.h"
#include "platform/input.h"
#include "platform/physics.h"

namespace squish {

Camera& CreateMenuCamera(Engine& engine, Color background) {
    GameObject& object = engine.CreateObject("Main Camera");
    object.tag = "MainCamera";
    object.transform().localPosition = {0.0f, 0.0f, -10.0f};
    Camera& camera = object.AddComponent<Camera>();
    camera.orthographic = true;
    // Half the visible height: 360 / 100 = 3.6 units, so the view is 7.2 units high. A different
    // value here would put the tap sprites out of line with the canvas.
    camera.orthographicSize = 360.0f / kMenuPixelsPerUnit;
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = background;
    return camera;
}

GameObject& CreateTapSprite(Engine& engine, const std::string& name, std::shared_ptr<Sprite> sprite, Vector2 at,
                            Vector2 size, GameObject& target, const std::string& message) {
    GameObject& button = engine.CreateObject(name);
    button.transform().localPosition = {at.x / kMenuPixelsPerUnit, at.y / kMenuPixelsPerUnit, 0.0f};
    SpriteRenderer& renderer = button.AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.sortingOrder = 10;
    // The tap area comes from `size`, not from the sprite, so it may be larger or smaller than the
    // picture. A width of 250 px becomes 2.5 units.
    button.AddComponent<BoxCollider2D>().size = {size.x / kMenuPixelsPerUnit, size.y / kMenuPixelsPerUnit};
    ClickedDetactorAds& detector = button.AddComponent<ClickedDetactorAds>();
    detector.TragetObject = &target;
    detector.SendMessageToTraget = message;
    return button;
}

RectTransform& CreateCard(Engine& engine, const std::string& name, Transform& parent, Vector2 anchor, Vector2 at,
                          Vector2 size, Color color) {
    // The same anchor serves as minimum and maximum, so the card keeps `size` instead of
    // stretching with its parent.
    RectTransform& rect = CreateRect(engine, name, parent, anchor, anchor, {0.5f, 0.5f}, at, size);
    Image& face = rect.gameObject().AddComponent<Image>();
    face.sprite = ContentAssets::Get().Panel();
    face.type = ImageType::Sliced;
    face.color = color;
    return rect;
}

Image& CreatePicture(Engine& engine, const std::string& name, Transform& parent, std::shared_ptr<Sprite> sprite,
                     Vector2 anchor, Vector2 at, Vector2 size) {
    RectTransform& rect = CreateRect(engine, name, parent, anchor, anchor, {0.5f, 0.5f}, at, size);
    Image& image = rect.gameObject().AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.preserveAspect = true;
    // Pictures let the pointer through, so one laid over a button doesn't take its click.
    image.raycastTarget = false;
    return image;
}

Button& CreateMenuButton(Engine& engine, const std::string& name, Transform& parent, const std::string& label,
                         Vector2 anchor, Vector2 at, Vector2 size, Color color,
                         std::vector<std::function<void()>> calls, int fontSize) {
    RectTransform& rect = CreateCard(engine, name, parent, anchor, at, size, color);
    Button& button = rect.gameObject().AddComponent<Button>();
    // Relies on CreateCard having already added the Image to this object.
    button.targetGraphic = rect.gameObject().GetComponent<Image>();
    for (auto& call : calls) button.onClick.AddListener(std::move(call));
    Text& text = CreateLabel(engine, name + " Label", rect.transform(), label, fontSize, TextAnchor::MiddleCenter,
                             Color::White(), {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    text.bold = true;
    return button;
}

// `card` is written through without a check, so it must point to a real Transform*.
GameObject& CreateMenuPanel(Engine& engine, const std::string& name, Transform& canvas, const std::string& title,
                            Vector2 size, Transform** card) {
    // Anchors in opposite corners with zero offset and size stretch the shade over the canvas. The
    // card is its child, so hiding the returned shade hides the whole panel.
    RectTransform& shade = CreateRect(engine, name, canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image& shadeImage = shade.gameObject().AddComponent<Image>();
    shadeImage.color = menu::kShade;  // a raycast target: the pointer stops at the panel
    RectTransform& face =
        CreateCard(engine, name + " Card", shade.transform(), {0.5f, 0.5f}, {0, 0}, size, menu::kCard);
    Text& heading = CreateLabel(engine, name + " Title", face.transform(), title, 36, TextAnchor::MiddleCenter,
                                menu::kInk, {0.5f, 1.0f}, {0.0f, -48.0f}, {size.x - 40.0f, 56.0f});
    heading.bold = true;
    *card = &face.transform();
    return shade.gameObject();
}

MenuLinks LinksFromEnvironment() {
    MenuLinks links;
    // An unset or empty variable leaves the default link in place; `*v` is the test for empty.
    if (const char* v = std::getenv("SQUISH_STORE_URL"); v && *v) links.storePageUrl = v;
    if (const char* v = std::getenv("SQUISH_MAKER_URL"); v && *v) links.moreGamesUrl = v;
    if (const char* v = std::getenv("SQUISH_PRIVACY_URL"); v && *v) links.privacyPolicyUrl = v;
    return links;
}

void BackKeyLoads::Update() {
    if (engine().input.GetKeyUp(Key::Escape)) engine().LoadScene(sceneName);
}

void BackKeyRuns::Update() {
    if (!engine().input.GetKeyUp(Key::Escape)) return;
    // The list is walked in place, so a call must not add to or remove from `calls` while it runs.
    for (const std::function<void()>& call : calls) call();
}

namespace {
constexpr Operation kSceneOpenerOps[] = {SQUISH_OP(SceneOpener, Open)};
}  // namespace

std::span<const Operation> SceneOpener::Operations() const { return kSceneOpenerOps; }

void SceneOpener::Open() {
    // The counter moves before the scene load is requested; with no adManager the scene simply
    // opens.
    if (adManager) adManager->IncreaseCounter();
    engine().LoadScene(sceneName);
}

}  // namespace squish
