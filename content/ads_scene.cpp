// "ads": a test scene for the advertising, not a player's scene. An ad manager in test mode and a
// column of tap-detector buttons, one per path: an interstitial step (every third shows one), a
// rewarded video for each reward type, the banner shown and hidden, and the ad dialog (which makes
// the buttons inert while it is open). A locked tile is lifted by the overlay reward, and the
// status line says the manager's count, the reward asked for last and the sounds unlocked.
//
// The buttons are what the menus use: 2-D box colliders with a tap detector, placed in the world
// under the interface piece that draws them. The orthographic camera shows kPixelsPerUnit screen
// px per world unit at 720 px high, with the world origin at the screen's centre, so a button at
// canvas offset p (canvas units = px at 1280 x 720) has its collider at p / kPixelsPerUnit.
#include <string>

#include "ads/ad_dialog_handler.h"
#include "ads/ad_manager.h"
#include "ads/clicked_detactor_ads.h"
#include "content/ads_test_panel.h"
#include "content/assets.h"
#include "content/build.h"
#include "content/scene_kit.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace squish {

namespace {

constexpr float kPixelsPerUnit = 100.0f;
constexpr Vector2 kButtonSize{320.0f, 56.0f};  // canvas units
constexpr float kColumnX = -420.0f;            // canvas units from the centre
constexpr float kFirstRowY = 270.0f;
constexpr float kRowStep = 66.0f;
constexpr Color kBackdrop{0.93f, 0.90f, 0.97f, 1.0f};
constexpr Color kButtonColor{0.55f, 0.36f, 0.78f, 1.0f};
constexpr Color kInk{0.25f, 0.15f, 0.35f, 1.0f};

// A button: the interface piece that draws it and, in the world under it, the collider and the
// tap detector that sends `message` to `target`.
GameObject& CreateTapButton(Engine& engine, Transform& canvas, const std::string& label, Vector2 at, GameObject& target,
                            const std::string& message) {
    RectTransform& rect =
        CreateRect(engine, label + " Face", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, kButtonSize);
    Image& face = rect.gameObject().AddComponent<Image>();
    face.sprite = ContentAssets::Get().Panel();
    face.type = ImageType::Sliced;
    face.color = kButtonColor;
    face.raycastTarget = false;
    CreateLabel(engine, label + " Label", rect.transform(), label, 24, TextAnchor::MiddleCenter, Color::White(),
                {0.5f, 0.5f}, {0.0f, 0.0f}, kButtonSize);

    GameObject& button = engine.CreateObject(label);
    button.transform().localPosition = {at.x / kPixelsPerUnit, at.y / kPixelsPerUnit, 0.0f};
    button.AddComponent<BoxCollider2D>().size = {kButtonSize.x / kPixelsPerUnit, kButtonSize.y / kPixelsPerUnit};
    ClickedDetactorAds& detector = button.AddComponent<ClickedDetactorAds>();
    detector.TragetObject = &target;
    detector.SendMessageToTraget = message;
    return button;
}

}  // namespace

void ConfigureAdManager(AdManager& manager) {
    manager.targetPlatform = AdManager::TargetPlatform::Android;
    manager.adNetwork = AdManager::AdNetwork::AdMob;
    manager.testMode = true;
    manager.interstitialFrequency = 3;
    manager.enableBanner = true;
    manager.appId = "ca-app-pub-7253894104672938~5086917231";
    manager.interstitialId = "ca-app-pub-7253894104672938/1735049286";
    manager.bannerId = "ca-app-pub-7253894104672938/3861720594";
    manager.rewardedId = "ca-app-pub-7253894104672938/9402683175";
    manager.configuredAndroidGameID = "4218763";
    manager.configuredIosGameID = "4218762";
}

void BuildAdsScene(Engine& engine) {
    GameObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().localPosition = {0.0f, 0.0f, -10.0f};
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.orthographic = true;
    camera.orthographicSize = 360.0f / kPixelsPerUnit;
    camera.clearFlags = CameraClearFlags::SolidColor;
    camera.backgroundColor = kBackdrop;

    GameObject& managerObject = engine.CreateObject("Ad Manager");
    AdManager& manager = managerObject.AddComponent<AdManager>();
    ConfigureAdManager(manager);

    Canvas& canvas = CreateCanvas(engine, "Canvas");
    Transform& ui = canvas.transform();
    CreateLabel(engine, "Title", ui, "Ads test scene", 40, TextAnchor::MiddleCenter, kInk, {0.5f, 1.0f},
                {200.0f, -60.0f}, {700.0f, 60.0f});

    // ---- what the rewards act on
    GameObject& panelObject = engine.CreateObject("Ads Test Panel");
    AdsTestPanel& panel = panelObject.AddComponent<AdsTestPanel>();
    panel.manager = &manager;
    RectTransform& tile =
        CreateRect(engine, "Game Tile", ui, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200.0f, 60.0f}, {260, 180});
    Image& tileImage = tile.gameObject().AddComponent<Image>();
    tileImage.sprite = ContentAssets::Get().Panel();
    tileImage.type = ImageType::Sliced;
    tileImage.color = {0.45f, 0.75f, 0.62f, 1.0f};
    CreateLabel(engine, "Tile Label", tile.transform(), "Game 3", 30, TextAnchor::MiddleCenter, Color::White(),
                {0.5f, 0.5f}, {0.0f, 0.0f}, {260.0f, 180.0f});
    RectTransform& lock =
        CreateRect(engine, "Overlay 3", tile.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0, 0});
    Image& lockImage = lock.gameObject().AddComponent<Image>();
    lockImage.color = {0.2f, 0.2f, 0.25f, 0.85f};
    lockImage.raycastTarget = false;
    CreateLabel(engine, "Lock Label", lock.transform(), "Locked: watch a video", 22, TextAnchor::MiddleCenter,
                Color::White(), {0.5f, 0.5f}, {0.0f, 0.0f}, {260.0f, 180.0f});
    panel.lockOverlay = &lock.gameObject();
    Text& status = CreateLabel(engine, "Status", ui, "", 24, TextAnchor::UpperLeft, kInk, {0.5f, 0.5f},
                               {200.0f, -160.0f}, {560.0f, 120.0f});
    panel.status = &status;

    // ---- the ad dialog and the promotion banner (shown only where "CanShowPromotionBanner" is "YES")
    GameObject& dialogHandlerObject = engine.CreateObject("Ad Dialog Handler");
    AdDialogHandler& dialogHandler = dialogHandlerObject.AddComponent<AdDialogHandler>();
    RectTransform& promotion = CreateRect(engine, "Promotion Banner", ui, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                                          {200.0f, -110.0f}, {560.0f, 40.0f});
    Image& promotionImage = promotion.gameObject().AddComponent<Image>();
    promotionImage.color = {1.0f, 0.78f, 0.35f, 1.0f};
    promotionImage.raycastTarget = false;
    CreateLabel(engine, "Promotion Label", promotion.transform(), "Promotion: our other toys", 22,
                TextAnchor::MiddleCenter, kInk, {0.5f, 0.5f}, {0.0f, 0.0f}, {560.0f, 40.0f});
    dialogHandler.mainBanner = &promotion.gameObject();

    // ---- the buttons, one per path
    struct Row {
        const char* label;
        GameObject* target;
        const char* message;
    };
    const Row rows[] = {
        {"Interstitial step", &managerObject, "IncreaseCounter"},
        {"Video: sound", &panelObject, "WatchForSound"},
        {"Video: designer", &panelObject, "WatchForDesigner"},
        {"Video: game overlay", &panelObject, "WatchForOverlay"},
        {"Video: slime", &panelObject, "WatchForSlime"},
        {"Lock the game again", &panelObject, "ShowOverlayAgain"},
        {"Banner: show", &managerObject, "ShowBanner"},
        {"Banner: hide", &managerObject, "HideBanner"},
        {"Ad dialog", &dialogHandlerObject, "ShowAdDialogHelper"},
    };
    float y = kFirstRowY;
    for (const Row& row : rows) {
        dialogHandler.Buttons.push_back(
            &CreateTapButton(engine, ui, row.label, {kColumnX, y}, *row.target, row.message));
        y -= kRowStep;
    }

    // The dialog lies over the right half; its own close button stays live while it is open.
    RectTransform& dialog =
        CreateRect(engine, "Ad Dialog", ui, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200.0f, 0.0f}, {620, 420});
    Image& dialogImage = dialog.gameObject().AddComponent<Image>();
    dialogImage.sprite = ContentAssets::Get().Panel();
    dialogImage.type = ImageType::Sliced;
    dialogImage.color = {1.0f, 1.0f, 1.0f, 0.97f};
    CreateLabel(engine, "Dialog Text", dialog.transform(), "An ad dialog: the buttons on the left are inert", 24,
                TextAnchor::MiddleCenter, kInk, {0.5f, 0.5f}, {0.0f, 60.0f}, {580.0f, 120.0f});
    dialogHandler.adDialog = &dialog.gameObject();
    GameObject& close = CreateTapButton(engine, dialog.transform(), "Close the dialog", {0.0f, -120.0f},
                                        dialogHandlerObject, "HideAdDialogHelper");
    close.transform().localPosition = {200.0f / kPixelsPerUnit, -120.0f / kPixelsPerUnit, 0.0f};
    close.transform().SetParent(&dialog.transform());
    dialog.gameObject().SetActive(false);
}

}  // namespace squish
