// "Scene1": the menu at build index 1. The mascot under the game's name, a glowing play button and
// a sound button (world-space sprites with tap detectors), two small links, the back key's
// rate-us and exit panels, and the consent dialog until it has been confirmed once. While the
// consent dialog is up, a collider over the whole screen, made after the buttons, takes every tap
// away from them (the later collider wins a point query).
#include "ads/ad_manager.h"
#include "content/build.h"
#include "content/menu_kit.h"
#include "content/menu_pictures.h"
#include "content/scene_kit.h"
#include "content/sprites.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "shell/gdpr.h"
#include "shell/main_menu_button.h"
#include "shell/toggle_sprite.h"

namespace squish {

namespace {

constexpr Vector2 kPlayAt{0.0f, -175.0f};  // canvas units from the centre
constexpr Vector2 kPlaySize{360.0f, 110.0f};
constexpr Vector2 kSoundAt{560.0f, 280.0f};
constexpr float kSoundSize = 96.0f;
constexpr Vector2 kLinkSize{220.0f, 60.0f};

// A picture in the world at canvas offset `at`, scaled, tinted, drawn by `order` among the sprites.
void CreateWorldPicture(Engine& engine, const std::string& name, std::shared_ptr<Sprite> sprite, Vector2 at,
                        Vector2 scale, Color color, int order) {
    GameObject& object = engine.CreateObject(name);
    object.transform().localPosition = {at.x / kMenuPixelsPerUnit, at.y / kMenuPixelsPerUnit, 0.0f};
    object.transform().localScale = {scale.x, scale.y, 1.0f};
    SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.color = color;
    renderer.sortingOrder = order;
}

// A small link button: a tinted pill in the world with its label on the canvas.
GameObject& CreateLink(Engine& engine, Transform& ui, const std::string& label, Vector2 at, GameObject& target,
                       const std::string& message) {
    GameObject& button =
        CreateTapSprite(engine, label, MakeRoundedRectSprite(220, 60, 30), at, kLinkSize, target, message);
    button.GetComponent<SpriteRenderer>()->color = {1.0f, 1.0f, 1.0f, 0.75f};
    CreateLabel(engine, label + " Label", ui, label, 24, TextAnchor::MiddleCenter, menu::kInk, {0.5f, 0.5f}, at,
                kLinkSize);
    return button;
}

// The body text and two buttons of a back-key panel.
void FillPanel(Engine& engine, Transform& card, const std::string& body, const std::string& yes, Color yesColor,
               std::vector<std::function<void()>> yesCalls, const std::string& no,
               std::vector<std::function<void()>> noCalls) {
    CreateLabel(engine, "Body", card, body, 26, TextAnchor::MiddleCenter, menu::kSoftInk, {0.5f, 0.5f}, {0, 20},
                {480, 90});
    CreateMenuButton(engine, yes, card, yes, {0.5f, 0.0f}, {-125.0f, 62.0f}, {220, 72}, yesColor, std::move(yesCalls));
    CreateMenuButton(engine, no, card, no, {0.5f, 0.0f}, {125.0f, 62.0f}, {220, 72}, menu::kQuiet, std::move(noCalls));
}

}  // namespace

void BuildMenuScene(Engine& engine) {
    CreateMenuCamera(engine, {0.96f, 0.86f, 0.95f, 1.0f});
    GameObject& adObject = engine.CreateObject("Ad Manager");
    AdManager& adManager = adObject.AddComponent<AdManager>();
    ConfigureAdManager(adManager);

    Canvas& canvas = CreateCanvas(engine, "Canvas");
    Transform& ui = canvas.transform();
    for (int i = 0; i < 7; ++i) {  // soft bubbles in the backdrop, behind everything
        const float size = 80.0f + static_cast<float>((i * 53) % 120);
        CreateWorldPicture(engine, "Bubble", MakeCircleSprite(128),
                           {-570.0f + static_cast<float>(i) * 190.0f, static_cast<float>(i % 3 - 1) * 230.0f},
                           {size / 128.0f, size / 128.0f}, {1.0f, 1.0f, 1.0f, 0.35f}, 0);
    }
    Text& title = CreateLabel(engine, "Title", ui, "Squish", 104, TextAnchor::MiddleCenter, menu::kPink, {0.5f, 1.0f},
                              {0.0f, -86.0f}, {700.0f, 120.0f});
    title.bold = true;

    // The mascot stands on a soft shadow above the play button.
    CreateWorldPicture(engine, "Mascot Shadow", MakeCircleSprite(128), {0.0f, -95.0f},
                       {300.0f / 128.0f, 40.0f / 128.0f}, {0.45f, 0.20f, 0.40f, 0.18f}, 1);
    CreateWorldPicture(engine, "Mascot", MakeMascotSprite(300, true), {0.0f, -95.0f}, {1.0f, 1.0f}, Color::White(), 2);

    GameObject& menuObject = engine.CreateObject("Main Menu");
    MainMenuButton& menuButton = menuObject.AddComponent<MainMenuButton>();
    menuButton.links = LinksFromEnvironment();

    GameObject& play = CreateTapSprite(engine, "Play", MakePlayButtonSprite(360, 110, false), kPlayAt, kPlaySize,
                                       menuObject, "playgame");
    Toggle_Sprite& glow = play.AddComponent<Toggle_Sprite>();
    glow.spritesToToggle = {play.GetComponent<SpriteRenderer>()->sprite, MakePlayButtonSprite(360, 110, true)};
    glow.onOffAfterTime = 0.6f;
    CreateLabel(engine, "Play Label", ui, "Play", 48, TextAnchor::MiddleCenter, Color::White(), {0.5f, 0.5f}, kPlayAt,
                kPlaySize)
        .bold = true;

    menuButton.soundOn = MakeSoundButtonSprite(static_cast<int>(kSoundSize), true);
    menuButton.soundOff = MakeSoundButtonSprite(static_cast<int>(kSoundSize), false);
    GameObject& sound = CreateTapSprite(engine, "Sound", menuButton.soundOn, kSoundAt, {kSoundSize, kSoundSize},
                                        menuObject, "Disable_Sound");
    menuButton.soundBtn = &sound;

    GameObject& privacy = CreateLink(engine, ui, "Privacy", {-470.0f, -250.0f}, menuObject, "PrivacyPolicy");
    GameObject& more = CreateLink(engine, ui, "More toys", {470.0f, -250.0f}, menuObject, "MoreGames");
    menuButton.Buttons = {&play, &sound, &privacy, &more};

    // ---- the back key's panels
    Transform* card = nullptr;
    GameObject& rate = CreateMenuPanel(engine, "Rate Us Panel", ui, "Enjoying Squish?", {620, 340}, &card);
    FillPanel(engine, *card, "A few stars help us make more slimes.", "Rate now", menu::kPink,
              {OperationCall(menuButton, "GoingToStore"), OperationCall(menuButton, "OpenStorePage"),
               OperationCall(menuButton, "HideAllPanel")},
              "Later", {OperationCall(menuButton, "HideAllPanel")});
    rate.SetActive(false);
    menuButton.RateUs = &rate;
    GameObject& exit = CreateMenuPanel(engine, "Exit Panel", ui, "Leave Squish?", {620, 340}, &card);
    FillPanel(engine, *card, "Your slimes will wait for you.", "Quit", menu::kLilac,
              {OperationCall(menuButton, "ExitApplication")}, "Stay", {OperationCall(menuButton, "HideAllPanel")});
    exit.SetActive(false);
    menuButton.ExistPanel = &exit;

    // ---- the consent dialog
    GameObject& consent = CreateMenuPanel(engine, "GDPR", ui, "", {860, 500}, &card);
    GDPR& gdpr = consent.AddComponent<GDPR>();
    gdpr.gameName = "Squish";
    gdpr.adManager = &adManager;
    gdpr.titleText = card->Find("GDPR Title")->gameObject().GetComponent<Text>();
    Text& body = CreateLabel(engine, "Consent", *card, "", 22, TextAnchor::MiddleCenter, menu::kSoftInk, {0.5f, 0.5f},
                             {0.0f, 10.0f}, {780.0f, 290.0f});
    body.lineSpacing = 1.15f;
    gdpr.consentText = &body;
    CreateMenuButton(engine, "OK", *card, "OK", {0.5f, 0.0f}, {0.0f, 62.0f}, {260, 76}, menu::kPink,
                     {OperationCall(gdpr, "ClosePanel")}, 32);
    GameObject& blocker = engine.CreateObject("GDPR Tap Guard", &consent.transform());
    blocker.AddComponent<BoxCollider2D>().size = {40.0f, 40.0f};
}

}  // namespace squish
