// "mainScene": the home screen. A slime breathing on the left; on the right the slime list (shown
// 0.2 s after the screen starts) or the more-fun panel; a tab bar along the bottom; a settings
// button at the top right whose panel grows to show the information and privacy buttons; and the
// modal panels: information, store, privacy policy and the rating prompt (every second start
// from the third, until the player has gone to rate). The back key returns to the menu.
#include <string>

#include "ads/ad_manager.h"
#include "content/assets.h"
#include "content/build.h"
#include "content/menu_kit.h"
#include "content/menu_pictures.h"
#include "content/scene_kit.h"
#include "platform/audio.h"
#include "platform/ui.h"
#include "shell/auto_hide.h"
#include "shell/main_menu_script.h"
#include "shell/rate_us.h"
#include "shell/settings_button.h"

namespace squish {

namespace {

// Builds the home screen in one pass and wires every button to the script object that answers it.
// The helpers make tiles, list panels, scene openers and dialogs, while BuildHomeScene creates the
// shared objects first, since buttons bind to them as they are made. Each finished panel is then
// handed back to the mainMenuScript through a pointer field. The two list panels, the dialogs and
// the settings background all start inactive, so after the build control passes to the components
// and the calls stored in the buttons.
constexpr Color kBackdrop{0.93f, 0.88f, 0.98f, 1.0f};
// With the 640 unit width below, the panel runs from x = 280 - 320 = -40 to 600, which leaves the
// left of the screen to the slime.
constexpr Vector2 kListAt{280.0f, 30.0f};  // canvas units from the centre
constexpr Vector2 kListSize{640.0f, 440.0f};
constexpr Vector2 kTileSize{290.0f, 160.0f};

// The home slime breathes: a slow squash and stretch, so the screen never looks frozen.
class Breathe : public Component {
public:
    Vector3 baseScale = Vector3::One();
    float rate = 1.6f;  // rad/s
    float amount = 0.035f;

    // The scale is worked out afresh from baseScale each frame rather than added to the last one,
    // so it can't drift. Height moves against width and depth: at the peak s = 0.035, so a base of
    // 1.25 gives about 1.29 wide and 1.21 high. One breath takes 2 * pi / 1.6, about 3.9 s.
    void Update() override {
        const float s = std::sin(engine().time.time * rate) * amount;
        transform().localScale = {baseScale.x * (1.0f + s), baseScale.y * (1.0f - s), baseScale.z * (1.0f + s)};
    }
};

// A tile of a list panel: a coloured button with a picture and a name.
void CreateTile(Engine& engine, Transform& parent, const std::string& name, std::shared_ptr<Sprite> picture,
                Color color, Vector2 at, std::vector<std::function<void()>> calls) {
    // The button's own caption stays empty because the name gets a separate label near the bottom
    // edge, leaving the upper part to the picture.
    Button& tile = CreateMenuButton(engine, name, parent, "", {0.5f, 0.5f}, at, kTileSize, color, std::move(calls));
    CreatePicture(engine, name + " Picture", tile.transform(), std::move(picture), {0.5f, 1.0f}, {0.0f, -58.0f},
                  {240.0f, 96.0f});
    CreateLabel(engine, name + " Name", tile.transform(), name, 26, TextAnchor::MiddleCenter, Color::White(),
                {0.5f, 0.0f}, {0.0f, 24.0f}, {kTileSize.x, 40.0f})
        .bold = true;
}

// A panel of four tiles, two by two, on the right of the screen.
GameObject& CreateListPanel(Engine& engine, Transform& ui, const std::string& name, const std::string& title) {
    // Both list panels are built at this same place and size, so only one of them should be active
    // at a time.
    RectTransform& panel = CreateCard(engine, name, ui, {0.5f, 0.5f}, kListAt, kListSize, {1, 1, 1, 0.78f});
    Text& heading = CreateLabel(engine, name + " Title", panel.transform(), title, 34, TextAnchor::MiddleLeft,
                                menu::kInk, {0.5f, 1.0f}, {0.0f, -40.0f}, {kListSize.x - 60.0f, 50.0f});
    heading.bold = true;
    return panel.gameObject();
}

// Slots run left to right, then down: 0 is (-155, 40), 1 is (155, 40), 2 is (-155, -130) and 3 is
// (155, -130). Centres 310 apart across and 170 apart down leave gaps of 20 and 10 between tiles
// of 290 by 160, so a change to kTileSize needs new numbers here. Slots above 3 would land on the
// lower row again.
Vector2 TileAt(int slot) { return {(slot % 2 == 0 ? -1.0f : 1.0f) * 155.0f, slot < 2 ? 40.0f : -130.0f}; }

// Makes a new object for each call, so every tile has an opener with its own scene name. The
// opener keeps the address of the ad manager, which must therefore stay alive as long as the
// opener can be used.
SceneOpener& Opener(Engine& engine, const std::string& scene, AdManager& adManager) {
    SceneOpener& opener = engine.CreateObject("Open " + scene).AddComponent<SceneOpener>();
    opener.sceneName = scene;
    opener.adManager = &adManager;
    return opener;
}

// A modal panel with a body text and a row of buttons.
struct PanelButton {
    // Serves as both the caption and the name of the button's object.
    std::string label;
    Color color;
    // One press can carry several calls, such as closing one panel and showing another.
    std::vector<std::function<void()>> calls;
};
// Builds the dialog complete but inactive, and returns the outer panel, which is the object to
// activate later. The text and buttons go on the inner card that CreateMenuPanel hands back
// through its last argument. The button list is taken by value so that its calls can be moved out.
GameObject& CreateDialog(Engine& engine, Transform& ui, const std::string& name, const std::string& title,
                         const std::string& body, std::vector<PanelButton> buttons, Vector2 size = {680, 400}) {
    Transform* card = nullptr;
    GameObject& panel = CreateMenuPanel(engine, name, ui, title, size, &card);
    CreateLabel(engine, name + " Body", *card, body, 24, TextAnchor::MiddleCenter, menu::kSoftInk, {0.5f, 0.5f},
                {0.0f, 20.0f}, {size.x - 80.0f, size.y - 200.0f})
        .lineSpacing = 1.15f;
    const float width = 200.0f, gap = 20.0f;
    // The row is centred on the card. Three buttons take 3 * 200 + 2 * 20 = 640 units, so their
    // centres fall at -220, 0 and 220; two take 420 and fall at -110 and 110. A fourth would need
    // 860, wider than the default card of 680.
    const float total = static_cast<float>(buttons.size()) * width + static_cast<float>(buttons.size() - 1) * gap;
    float x = -total * 0.5f + width * 0.5f;
    for (PanelButton& b : buttons) {
        CreateMenuButton(engine, b.label, *card, b.label, {0.5f, 0.0f}, {x, 62.0f}, {width, 70.0f}, b.color,
                         std::move(b.calls), 24);
        x += width + gap;
    }
    panel.SetActive(false);
    return panel;
}

}  // namespace

void BuildHomeScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();
    CreateCamera(engine, "Main Camera", {0.0f, 0.55f, -4.2f}, Quaternion::Euler(8.0f, 0.0f, 0.0f), 38.0f, kBackdrop);
    CreateDirectionalLight(engine, Quaternion::Euler(40.0f, 25.0f, 0.0f), 1.05f, {1.0f, 0.97f, 0.95f, 1.0f});
    engine.CreateObject("Audio Listener").AddComponent<AudioListener>();
    // Comes before the menu script and the scene openers because they all store a pointer to it.
    GameObject& adObject = engine.CreateObject("Ad Manager");
    AdManager& adManager = adObject.AddComponent<AdManager>();
    ConfigureAdManager(adManager);

    // ---- the slime on the left
    SlimeLook look;
    look.body = assets.BodyTexture(2);
    look.tiling = {1.5f, 1.5f};
    look.environment = assets.Studio(0);
    GameObject& slime = CreateMeshObject(engine, "Home Slime", assets.PebbleBlob(), {MakeSlimeMaterial(look)},
                                         {-1.05f, 0.05f, 0.0f}, {1.25f, 1.25f, 1.25f}, false);
    // Must repeat the scale given to the mesh above. Breathe overwrites the scale on each update,
    // so with its default base of 1 the slime would shrink as soon as it ran.
    slime.AddComponent<Breathe>().baseScale = {1.25f, 1.25f, 1.25f};
    CreateShadow(engine, {0.0f, -0.33f, 0.04f}, {1.3f, 0.9f}, &slime.transform());

    Canvas& canvas = CreateCanvas(engine, "Canvas");
    Transform& ui = canvas.transform();
    GameObject& menuObject = engine.CreateObject("Home");
    // Created before any panel because the buttons below bind to it; its panel fields are filled
    // in as each panel is finished.
    mainMenuScript& home = menuObject.AddComponent<mainMenuScript>();
    home.links = LinksFromEnvironment();
    home.adManager = &adManager;
    home.slimeObj = &slime;

    Text& title = CreateLabel(engine, "Title", ui, "Squish", 60, TextAnchor::MiddleLeft, menu::kPink, {0.0f, 1.0f},
                              {200.0f, -56.0f}, {340.0f, 80.0f});
    title.bold = true;

    // ---- the slime list and the more-fun panel
    GameObject& list = CreateListPanel(engine, ui, "Slime List", "Your slimes");
    // OperationCall picks the operation by a string, so the compiler can't catch a misspelt or
    // renamed one.
    CreateTile(engine, list.transform(), "Jelly slime", MakeMascotSprite(240, true), menu::kPink, TileAt(0),
               {OperationCall(home, "ClickOnBackToHomeButton")});
    CreateTile(engine, list.transform(), "Design one", MakeGamePicture(10), menu::kLilac, TileAt(1),
               {OperationCall(home, "ClickOnAddSlimeButton")});
    // The opener object is made now, while the scene is built; the press only calls its Open.
    CreateTile(engine, list.transform(), "Collection", MakeGamePicture(3), menu::kMint, TileAt(2),
               {OperationCall(Opener(engine, "ChooseCustomSlimeScene", adManager), "Open")});
    CreateTile(engine, list.transform(), "Play", MakeGamePicture(2), menu::kSun, TileAt(3),
               {OperationCall(Opener(engine, "Scene", adManager), "Open")});
    list.SetActive(false);
    home.SlimeListPanel = &list;

    GameObject& more = CreateListPanel(engine, ui, "More Fun", "More fun");
    CreateTile(engine, more.transform(), "Ten games", MakeGamePicture(6), menu::kLilac, TileAt(0),
               {OperationCall(Opener(engine, "UIScene", adManager), "Open")});
    CreateTile(engine, more.transform(), "Sound mixer", MakeGamePicture(5), menu::kSky, TileAt(1),
               {OperationCall(Opener(engine, "SoundMixer", adManager), "Open")});
    CreateTile(engine, more.transform(), "Coins", MakeGamePicture(9), menu::kSun, TileAt(2),
               {OperationCall(Opener(engine, "Coins", adManager), "Open")});
    CreateTile(engine, more.transform(), "Bubble wrap", MakeGamePicture(4), menu::kMint, TileAt(3),
               {OperationCall(Opener(engine, "SampleScene", adManager), "Open")});
    more.SetActive(false);
    home.MoreFunPanel = &more;

    // ---- the tab bar
    struct Tab {
        const char* label;
        Color color;
        const char* operation;
    };
    const Tab tabs[] = {{"Slimes", menu::kPink, "ClickOnHomeButton"},
                        {"More fun", menu::kLilac, "ClickOnMoreFunButton"},
                        {"Pictures", menu::kSky, "OnPictureSlime"},
                        {"Store", menu::kSun, "OnStoreButtonClick"}};
    // Four tabs at a step of 260 have centres at -390, -130, 130 and 390, even about the middle
    // with gaps of 20. Adding a tab means moving this start as well.
    float x = -390.0f;
    for (const Tab& tab : tabs) {
        CreateMenuButton(engine, tab.label, ui, tab.label, {0.5f, 0.0f}, {x, 104.0f}, {240.0f, 72.0f}, tab.color,
                         {OperationCall(home, tab.operation)}, 28);
        x += 260.0f;
    }

    // ---- the modal panels
    GameObject& privacy = CreateDialog(
        engine, ui, "Privacy Policy", "Your privacy",
        "Squish keeps your slimes, coins and settings on this device. Ads come from ad networks, which may use "
        "what they know about you to pick them. Read the whole policy, or accept it to go on.",
        {{"Read it", menu::kSky, {OperationCall(home, "VisitSiteBtnClick")}},
         {"Accept", menu::kPink, {OperationCall(home, "AcceptBtnClick")}}});
    home.PrivayPolicy = &privacy;
    // The callback runs long after this function has returned, so it holds its own copy of the
    // handle and tests it before use. The privacy dialog is built before the info dialog because
    // that one's Privacy button needs this callback.
    Ref<GameObject> privacyRef(privacy);
    auto showPrivacy = [privacyRef] {
        if (privacyRef) privacyRef->SetActive(true);
    };
    GameObject& info = CreateDialog(
        engine, ui, "Info", "About Squish",
        "Squeeze, poke and drag the slimes; design your own, collect more with coins, pop bubbles and mix calm "
        "sounds. Made with love for fidgety fingers.",
        {{"Privacy", menu::kSky, {OperationCall(home, "OnInformationCloseButtonClick"), showPrivacy}},
         {"Close", menu::kQuiet, {OperationCall(home, "OnInformationCloseButtonClick")}}});
    home.InfoPanel = &info;

    GameObject& rateObject = engine.CreateObject("Rate Us");
    // RateUs and its panel refer to each other: the buttons need the component first, and its oth
    // field is set once the panel exists.
    RateUs& rateUs = rateObject.AddComponent<RateUs>();
    GameObject& store = CreateDialog(
        engine, ui, "Store", "Store", "Rate Squish in the store, or find more of our toys.",
        {{"Rate us", menu::kPink, {OperationCall(home, "OnRateUsLink"), OperationCall(rateUs, "GoingToStore")}},
         {"More games", menu::kLilac, {OperationCall(home, "OnMoreGamesLink")}},
         {"Back", menu::kQuiet, {OperationCall(home, "OnStoreHomeButtonClick")}}},
        {760, 400});
    home.StorePanel = &store;
    GameObject& rate = CreateDialog(
        engine, ui, "Rate Us Panel", "Enjoying Squish?", "A few stars in the store help us make more slimes.",
        {{"Rate now", menu::kPink, {OperationCall(home, "OnRateUsLink"), OperationCall(rateUs, "GoingToStore")}},
         {"Later", menu::kQuiet, {OperationCall(home, "RemindMeLater")}}});
    home.rateUsPanel = &rate;
    rateUs.oth = &rate;

    // ---- the settings button: its panel grows to the left over its two buttons
    RectTransform& settings =
        CreateRect(engine, "Settings", ui, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -20.0f}, {84, 84});
    RectTransform& background =
        CreateCard(engine, "Settings Background", settings.transform(), {0, 0}, {0, 0}, {0, 0}, {1, 1, 1, 0.92f});
    // Stretched anchors with a zero size make the background match the settings rectangle, so
    // resizing that one rectangle resizes both.
    background.anchorMin = {0, 0};
    background.anchorMax = {1, 1};
    background.pivot = {0.5f, 0.5f};
    GameObject& groupObject = engine.CreateObject("Settings Buttons", &background.transform());
    RectTransform::Of(groupObject).StretchToParent();
    CanvasGroup& group = groupObject.AddComponent<CanvasGroup>();
    CreateMenuButton(engine, "Info Button", groupObject.transform(), "Info", {0.0f, 0.5f}, {70.0f, 0.0f},
                     {116.0f, 60.0f}, menu::kSky, {OperationCall(home, "OnInformationButtonClick")}, 22);
    CreateMenuButton(engine, "Privacy Button", groupObject.transform(), "Privacy", {0.0f, 0.5f}, {196.0f, 0.0f},
                     {116.0f, 60.0f}, menu::kMint, {showPrivacy}, 22);
    background.gameObject().SetActive(false);
    // Anchored to the right edge, 42 in, which is half its width, so it stays put while the
    // rectangle grows leftwards from its top right corner.
    RectTransform& gear = CreateCard(engine, "Settings Button", settings.transform(), {1.0f, 0.5f}, {-42.0f, 0.0f},
                                     {84, 84}, menu::kLilac);
    for (int bar = 0; bar < 3; ++bar) {  // the icon: three short bars
        // The bars sit at y = 14, 0 and -14; being 7 high, they have gaps of 7.
        RectTransform& line = CreateRect(engine, "Settings Icon", gear.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {0.5f, 0.5f}, {0.0f, 14.0f - 14.0f * static_cast<float>(bar)}, {40.0f, 7.0f});
        Image& lineImage = line.gameObject().AddComponent<Image>();
        lineImage.sprite = ContentAssets::Get().RoundedBar();
        lineImage.type = ImageType::Sliced;
        // Lets a press on the icon reach the button beneath it.
        lineImage.raycastTarget = false;
    }
    SettingsButton& settingsButton = gear.gameObject().AddComponent<SettingsButton>();
    settingsButton.panelBackground = &background.gameObject();
    settingsButton.panelRectTransform = &settings;
    settingsButton.buttonsCanvasGroup = &group;
    settingsButton.defaultSize = {84.0f, 84.0f};
    // Wide enough for both buttons and the gear: the buttons span 12 to 128 and 138 to 254, and
    // the gear takes the last 84, from 266 to 350.
    settingsButton.openedSizeTwoItems = {350.0f, 84.0f};

    // ---- a hint that leaves by itself
    RectTransform& hint =
        CreateCard(engine, "Hint", ui, {0.5f, 1.0f}, {0.0f, -56.0f}, {440.0f, 56.0f}, {0.27f, 0.14f, 0.32f, 0.80f});
    // The hint must not swallow touches meant for what lies under it. This relies on CreateCard
    // having put an Image on the card.
    hint.gameObject().GetComponent<Image>()->raycastTarget = false;
    CreateLabel(engine, "Hint Label", hint.transform(), "Pick a slime to play with", 24, TextAnchor::MiddleCenter,
                Color::White(), {0.5f, 0.5f}, {0.0f, 0.0f}, {440.0f, 56.0f});
    hint.gameObject().AddComponent<AutoHide>().waitTime = 3.0f;

    // Sits on an object of its own, outside the canvas, so hiding a panel doesn't touch it.
    engine.CreateObject("Back Key").AddComponent<BackKeyLoads>().sceneName = "Scene1";
}

}  // namespace squish
