// "Picture Slime": a slime posed for a picture. A header shows the coin balance with the main-menu
// button; the share panel's camera button takes the panel off the screen and captures the screen
// in the frame after, so the picture shows only the slime, which the player may squeeze first.
#include "content/assets.h"
#include "content/build.h"
#include "content/games/game_kit.h"
#include "content/menu_kit.h"
#include "content/scene_kit.h"
#include "content/sprites.h"
#include "platform/audio.h"
#include "shell/picture_slime.h"
#include "shell/picture_slime_png.h"
#include "simulation/jellyfier.h"
#include "simulation/raycaster.h"

namespace squish {

namespace {

constexpr Color kBackdrop{0.98f, 0.9f, 0.82f, 1.0f};
constexpr Color kInk{0.45f, 0.25f, 0.3f, 1.0f};
constexpr Color kButton{0.96f, 0.5f, 0.6f, 1.0f};

// Adds the shared panel look to a rect. The image is returned so that a caller can change it
// afterwards, as the header does.
Image& Panel(RectTransform& rect, Color color) {
    Image& image = rect.gameObject().AddComponent<Image>();
    image.sprite = ContentAssets::Get().Panel();
    image.type = ImageType::Sliced;
    image.color = color;
    return image;
}

// The label serves as object name and caption. Both anchors are the same point, so the button
// keeps its size on any canvas, with its centre at `at` from that point. The caller attaches the
// clicks to the returned button.
Button& CreateButton(Engine& engine, Transform& parent, const std::string& label, Vector2 anchor, Vector2 at,
                     Vector2 size) {
    RectTransform& rect = CreateRect(engine, label, parent, anchor, anchor, {0.5f, 0.5f}, at, size);
    Image& face = Panel(rect, kButton);
    Button& button = rect.gameObject().AddComponent<Button>();
    button.targetGraphic = &face;
    CreateLabel(engine, label + " Label", rect.transform(), label, 26, TextAnchor::MiddleCenter, Color::White(),
                {0.5f, 0.5f}, {0.0f, 0.0f}, size);
    return button;
}

}  // namespace

void BuildPictureScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();
    // Looking 10 degrees down, the view drops about 0.67 over the distance of 3.8, so from a
    // height of 0.7 its centre passes close to the origin, where the slime stands.
    CreateCamera(engine, "Main Camera", {0.0f, 0.7f, -3.8f}, Quaternion::Euler(10.0f, 0.0f, 0.0f), 38.0f, kBackdrop);
    CreateDirectionalLight(engine, Quaternion::Euler(42.0f, 28.0f, 0.0f), 1.05f, {1.0f, 0.97f, 0.94f, 1.0f});
    // A weak, cooler light from nearly the opposite side, 205 against 28 degrees, lifts the parts
    // the first one leaves dark.
    CreateDirectionalLight(engine, Quaternion::Euler(25.0f, 205.0f, 0.0f), 0.3f, {0.85f, 0.9f, 1.0f, 1.0f});
    engine.CreateObject("Audio Listener").AddComponent<AudioListener>();

    SlimeLook look = games::GameLook(8, {2.0f, 2.0f});
    auto sprinkles = MakeDecorationMaterial(assets.Decoration(DecorationPattern::Sprinkles), {2.0f, 2.0f});
    // The material order matters: the decoration layer comes first and the body second, as for the
    // play scene's deformer slimes.
    GameObject& slime = CreateMeshObject(engine, "Picture Slime", assets.JellyBlob(),
                                         {sprinkles, MakeSlimeMaterial(look)}, {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    Jellyfier& jelly = slime.AddComponent<Jellyfier>();
    jelly.bounceSpeed = 28.0f;
    jelly.stiffness = 3.2f;
    CreateShadow(engine, {0.0f, -0.6f, 0.05f}, {2.5f, 1.7f});
    games::CreateJellyInput(engine);

    Canvas& canvas = CreateCanvas(engine, "Canvas");
    Transform& ui = canvas.transform();
    // The controller has an object of its own outside the canvas, so switching off a panel cannot
    // switch it off too. It is made before the interface because the buttons and labels below are
    // wired to it.
    GameObject& controllerObject = engine.CreateObject("Picture Controller");
    PictureSlime& controller = controllerObject.AddComponent<PictureSlime>();

    // ---- the header: coins and the main-menu button
    RectTransform& header =
        CreateRect(engine, "Header", ui, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 96.0f});
    // The header keeps only the translucent white, without the panel sprite just set.
    Panel(header, {1.0f, 1.0f, 1.0f, 0.55f}).sprite = nullptr;
    RectTransform& coin = CreateRect(engine, "Coin", header.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f},
                                     {56.0f, 0.0f}, {52.0f, 52.0f});
    Image& coinImage = coin.gameObject().AddComponent<Image>();
    coinImage.sprite = MakeCircleSprite(96);
    coinImage.color = {1.0f, 0.8f, 0.25f, 1.0f};
    // The coin is decoration and should not catch presses.
    coinImage.raycastTarget = false;
    controller.coinsText = &CreateLabel(engine, "Coins", header.transform(), "0", 36, TextAnchor::MiddleLeft, kInk,
                                        {0.0f, 0.5f}, {200.0f, 0.0f}, {200.0f, 60.0f});
    Button& menu = CreateButton(engine, header.transform(), "Menu", {1.0f, 0.5f}, {-110.0f, 0.0f}, {180.0f, 60.0f});
    menu.onClick.AddListener(OperationCall(controller, "OnMainMenuClick"));
    // The back key runs the same operation as the Menu button, so both ways out behave alike.
    engine.CreateObject("Back Key").AddComponent<BackKeyRuns>().calls = {OperationCall(controller, "OnMainMenuClick")};

    // ---- the share panel: a line and the camera button
    RectTransform& share =
        CreateRect(engine, "Share Image Panel", ui, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 24}, {620, 120});
    Panel(share, {1.0f, 1.0f, 1.0f, 0.6f});
    CreateLabel(engine, "Share Hint", share.transform(), "Squeeze it into a pose, then take its picture", 24,
                TextAnchor::MiddleCenter, kInk, {0.5f, 1.0f}, {0.0f, -28.0f}, {600.0f, 40.0f});
    // The button spans 14 to 70 units above the panel's bottom and the hint 72 to 112, so they
    // just clear each other; change their sizes together.
    Button& shot =
        CreateButton(engine, share.transform(), "Take a picture", {0.5f, 0.0f}, {0.0f, 42.0f}, {300.0f, 56.0f});
    // One press calls both operations, added in this order. The panel must be gone before the
    // screen is captured, so keep the pair together and in sequence.
    shot.onClick.AddListener(OperationCall(controller, "OnScreenShotClick"));
    shot.onClick.AddListener(OperationCall(controller, "CaptureScreen"));
    // The hint and the camera button are children of this object, so hiding it removes them as
    // well.
    controller.ShareImagePanel = &share.gameObject();
    controller.picturesFolder = PicturesFolder();
    RectTransform& saved =
        CreateRect(engine, "Saved", ui, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, -200.0f}, {220.0f, 64.0f});
    Panel(saved, {0.2f, 0.7f, 0.45f, 0.92f});
    CreateLabel(engine, "Saved Label", saved.transform(), "Saved", 32, TextAnchor::MiddleCenter, Color::White(),
                {0.5f, 0.5f}, {0.0f, 0.0f}, {220.0f, 64.0f});
    // Starts hidden and is reached through the controller's pointer. It sits on the canvas, not in
    // the share panel, so it can be shown while that panel is off.
    saved.gameObject().SetActive(false);
    controller.savedLabel = &saved.gameObject();
}

}  // namespace squish
