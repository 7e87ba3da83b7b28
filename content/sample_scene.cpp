// "SampleScene": the jelly slime and its toys. A big glossy blob in the middle of a soft studio
// and a small pebble slime beside it to drag; the scrolling list of built-in slimes down the left
// (a pick changes the big slime's feel, look and sounds); the bottom mode strip that switches
// between the slime, the soap bubbles and the bubble wrap; the full-screen / windowed button and
// the settings panel (squish volume, the designer, the catalogue), all run by the play
// controller.
#include "content/assets.h"
#include "content/build.h"
#include "content/jelly_slimes.h"
#include "content/menu_kit.h"
#include "content/mode_icons.h"
#include "content/scene_kit.h"
#include "content/toys_content.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "shell/bottom_scroll.h"
#include "shell/game_mode_button.h"
#include "shell/slime_game_controller.h"
#include "shell/slime_game_mode_settings_button.h"
#include "shell/slime_manager.h"
#include "simulation/jellyfier.h"
#include "simulation/raycaster.h"
#include "simulation/slime_button.h"

#include <memory>
#include <string>

namespace squish {

namespace {

constexpr Color kBackdrop{0.95f, 0.80f, 0.90f, 1.0f};
constexpr Color kInk{0.45f, 0.2f, 0.4f, 1.0f};
constexpr Color kPlum{0.42f, 0.2f, 0.42f, 0.88f};
constexpr Color kCard{1.0f, 1.0f, 1.0f, 0.9f};
constexpr Color kAccent{1.0f, 0.45f, 0.68f, 1.0f};

// The camera of each layout: full screen puts the slime big in the middle; windowed pulls back
// and to the left, so the slime sits in the space right of the list, framed by the panels.
constexpr Vector3 kFullscreenCamera{0.0f, 0.62f, -3.6f};
constexpr Vector3 kWindowedCamera{-0.5f, 0.55f, -5.0f};
constexpr float kLayoutSeconds = 0.35f;  // s of one layout change

// The slime list: square cards in one column, scrolled vertically.
constexpr float kCardSize = 118.0f;  // canvas units
constexpr float kCardSpacing = 14.0f;
constexpr float kListPadding = 10.0f;

constexpr float kBannerRoom = 54.0f;  // canvas units kept clear at the bottom for the ad banner
constexpr float kStripHeight = 112.0f;

float Ease(float t) { return t * t * (3.0f - 2.0f * t); }

// Stacks the children of the list's content in a column from the top and sizes the content to
// them, whenever their number changes (the slime manager adds the cards at its start-up).
class SlimeListLayout : public Component {
public:
    Ref<RectTransform> content;

    void LateUpdate() override {
        if (!content) return;
        Transform& parent = content->transform();
        if (parent.childCount() == laidOut_) return;
        laidOut_ = parent.childCount();
        for (int i = 0; i < laidOut_; ++i) {
            if (RectTransform* card = parent.GetChild(i).gameObject().GetComponent<RectTransform>()) {
                card->anchorMin = card->anchorMax = {0.5f, 1.0f};
                card->pivot = {0.5f, 1.0f};
                card->anchoredPosition = {0.0f, -(kListPadding + static_cast<float>(i) * (kCardSize + kCardSpacing))};
                card->sizeDelta = {kCardSize, kCardSize};
            }
        }
        content->sizeDelta.y = kListPadding * 2.0f + static_cast<float>(laidOut_) * (kCardSize + kCardSpacing) -
                               (laidOut_ > 0 ? kCardSpacing : 0.0f);
    }

private:
    int laidOut_ = -1;
};

Image& AddImage(RectTransform& rect, std::shared_ptr<Sprite> sprite, Color color, bool sliced = false) {
    Image& image = rect.gameObject().AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.color = color;
    if (sliced) image.type = ImageType::Sliced;
    return image;
}

// A round button of `size` with a white symbol on a plum disc.
Button& CreateIconButton(Engine& engine, const std::string& name, Transform& parent, Vector2 anchor, Vector2 position,
                         float size, std::shared_ptr<Sprite> symbol) {
    ContentAssets& assets = ContentAssets::Get();
    RectTransform& rect = CreateRect(engine, name, parent, anchor, anchor, anchor, position, {size, size});
    Image& disc = AddImage(rect, assets.Panel(), kPlum, true);
    RectTransform& icon = CreateRect(engine, "Icon", rect.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {},
                                     {size * 0.55f, size * 0.55f});
    AddImage(icon, std::move(symbol), Color::White()).raycastTarget = false;
    Button& button = rect.gameObject().AddComponent<Button>();
    button.targetGraphic = &disc;
    return button;
}

// A wide card button with a label, for the settings panel.
Button& CreateTextButton(Engine& engine, const std::string& name, Transform& parent, Vector2 position, Vector2 size,
                         const std::string& label, Color color) {
    ContentAssets& assets = ContentAssets::Get();
    RectTransform& rect = CreateRect(engine, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    Image& card = AddImage(rect, assets.Panel(), color, true);
    CreateLabel(engine, "Label", rect.transform(), label, 26, TextAnchor::MiddleCenter, Color::White(), {0.5f, 0.5f},
                {}, size)
        .raycastTarget = false;
    Button& button = rect.gameObject().AddComponent<Button>();
    button.targetGraphic = &card;
    return button;
}

// One card of the slime list: the slime's picture over a white card, and a lock badge in its
// corner (the slime manager's buttons hide it).
GameObject& MakeSlimeCard(Engine& engine, Transform* parent) {
    ContentAssets& assets = ContentAssets::Get();
    GameObject& object = engine.CreateObject("Slime Button", parent);
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.sizeDelta = {kCardSize, kCardSize};
    Image& card = AddImage(rect, assets.Panel(), kCard, true);
    RectTransform& picture =
        CreateRect(engine, "Picture", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-14.0f, -14.0f});
    Image& pictureImage = AddImage(picture, nullptr, Color::White());
    pictureImage.preserveAspect = true;
    pictureImage.raycastTarget = false;
    RectTransform& badge =
        CreateRect(engine, "VIP", rect.transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {-14.0f, -14.0f}, {34.0f, 34.0f});
    Image& badgeImage = AddImage(badge, assets.Knob(), {1.0f, 0.78f, 0.25f, 1.0f});
    Button& vip = badge.gameObject().AddComponent<Button>();
    vip.targetGraphic = &badgeImage;
    Button& button = object.AddComponent<Button>();
    button.targetGraphic = &card;
    SlimeButton& slimeButton = object.AddComponent<SlimeButton>();
    slimeButton.slimeImage = &pictureImage;
    slimeButton.vipButton = &vip;
    return object;
}

// Moves `position` of `target` from where it is when the state begins to `to`.
Vector2 Lerp2(Vector2 a, Vector2 b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Plays `state` of `animator` each time this object is shown.
class PlayOnEnable : public Component {
public:
    Ref<Animator> animator;
    std::string state;
    void OnEnable() override {
        if (animator) animator->Play(state);
    }
};

AnimatorState Slide(const char* name, Ref<RectTransform> target, Vector2 to) {
    auto from = std::make_shared<Vector2>();
    AnimatorState s;
    s.name = name;
    s.length = kLayoutSeconds;
    s.pose = [target, to, from](GameObject&, float t) {
        if (!target) return;
        if (t == 0.0f) *from = target->anchoredPosition;
        target->anchoredPosition = Lerp2(*from, to, Ease(t));
    };
    return s;
}

// A layout of the game view: the camera's place and the alpha of the panel behind the list.
AnimatorState Layout(const char* name, Ref<Camera> camera, Vector3 cameraTo, Ref<CanvasGroup> backdrop,
                     float backdropTo) {
    struct From {
        Vector3 camera;
        float backdrop = 0.0f;
    };
    auto from = std::make_shared<From>();
    AnimatorState s;
    s.name = name;
    s.length = kLayoutSeconds;
    s.pose = [=](GameObject&, float t) {
        if (t == 0.0f) {
            if (camera) from->camera = camera->transform().localPosition;
            if (backdrop) from->backdrop = backdrop->alpha;
        }
        const float k = Ease(t);
        if (camera) camera->transform().localPosition = Lerp(from->camera, cameraTo, k);
        if (backdrop) backdrop->alpha = from->backdrop + (backdropTo - from->backdrop) * k;
    };
    return s;
}

}  // namespace

void BuildSampleScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();

    Camera& camera =
        CreateCamera(engine, "Main Camera", kFullscreenCamera, Quaternion::Euler(10.0f, 0.0f, 0.0f), 38.0f, kBackdrop);
    CreateDirectionalLight(engine, Quaternion::Euler(42.0f, 28.0f, 0.0f), 1.05f, {1.0f, 0.97f, 0.94f, 1.0f});
    engine.CreateObject("Audio Listener").AddComponent<AudioListener>();
    AdManager& adManager = engine.CreateObject("Ad Manager").AddComponent<AdManager>();
    ConfigureAdManager(adManager);

    // ---- the slimes: the jelly slime the list switches, and a small one to drag
    std::vector<Slime> slimes = MakeJellySlimes();
    GameObject& slimeToy = engine.CreateObject("Slime Toy");
    GameObject& slime = CreateMeshObject(engine, "Slime", assets.JellyBlob(), {slimes.front().material},
                                         {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    slime.transform().SetParent(&slimeToy.transform());
    Jellyfier& jellyfier = slime.AddComponent<Jellyfier>();
    jellyfier.bounceSpeed = slimes.front().bounceSpeed;
    jellyfier.stiffness = slimes.front().stiffness;
    CreateShadow(engine, {0.0f, -0.6f, 0.05f}, {2.5f, 1.7f}, &slimeToy.transform());

    SlimeLook pebble;
    pebble.body = assets.BodyTexture(1);
    pebble.tiling = {1.5f, 1.5f};
    pebble.environment = assets.Studio(1);
    GameObject& small = CreateMeshObject(engine, "Small Slime", assets.PebbleBlob(), {MakeSlimeMaterial(pebble)},
                                         {1.42f, -0.34f, -0.45f}, {0.8f, 0.8f, 0.8f});
    small.transform().SetParent(&slimeToy.transform());
    Jellyfier& pebbleJelly = small.AddComponent<Jellyfier>();
    pebbleJelly.bounceSpeed = 40.0f;  // smaller and firmer than the big one
    pebbleJelly.stiffness = 3.8f;
    pebbleJelly.controllable = true;
    CreateShadow(engine, {0.0f, -0.36f, 0.04f}, {1.3f, 0.9f}, &small.transform());

    // ---- interface
    Canvas& canvas = CreateCanvas(engine, "Canvas");
    Transform& ui = canvas.transform();

    // ---- the toys of the other modes, after the camera (they fit its view) and before the rest
    // of the interface, which draws over the sheet's refill button where they meet.
    GameObject& soapBubbles = BuildSoapBubblesToy(engine, canvas);
    const BubbleWrapToy wrap = BuildBubbleWrapToy(engine, canvas);
    GameObject& wrapBubbles = *wrap.root;
    GameObject& resetWrapButton = *wrap.resetButton;

    // The game view: its animator plays the two layouts.
    RectTransform& gameView = CreateRect(engine, "Game View", ui, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform& listPanel = CreateRect(engine, "List Panel", gameView.transform(), {0, 0}, {0, 1}, {0.0f, 0.5f},
                                          {0.0f, (kBannerRoom - 0.0f) * 0.5f}, {186.0f, -kBannerRoom});
    AddImage(listPanel, assets.Panel(), {1.0f, 0.93f, 0.97f, 0.92f}, true).raycastTarget = false;
    CanvasGroup& listBackdrop = listPanel.gameObject().AddComponent<CanvasGroup>();
    listBackdrop.alpha = 0.0f;

    // The slime list down the left side, below the settings button and above the strip.
    constexpr float kListTop = 100.0f, kListBottom = kBannerRoom + kStripHeight + 12.0f;
    RectTransform& scroll = CreateRect(engine, "Slime Scroll View", ui, {0, 0}, {0, 1}, {0.0f, 0.0f},
                                       {18.0f, kListBottom}, {kCardSize + 32.0f, -(kListTop + kListBottom)});
    AddImage(scroll, assets.Panel(), {1.0f, 1.0f, 1.0f, 0.28f}, true);
    RectTransform& viewport =
        CreateRect(engine, "Viewport", scroll.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-8.0f, -8.0f});
    viewport.gameObject().AddComponent<RectMask2D>();
    RectTransform& content =
        CreateRect(engine, "Content", viewport.transform(), {0, 1}, {1, 1}, {0.5f, 1.0f}, {0, 0}, {0, kCardSize});
    ScrollRect& scrollRect = scroll.gameObject().AddComponent<ScrollRect>();
    scrollRect.content = &content;
    scrollRect.viewport = &viewport;
    scrollRect.horizontal = false;
    scrollRect.vertical = true;
    scroll.gameObject().AddComponent<SlimeListLayout>().content = &content;

    // The bottom mode strip: slime, soap bubbles, bubble wrap; the chevron above it folds it away.
    RectTransform& strip = CreateRect(engine, "Bottom Scroll", ui, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f},
                                      {0.0f, kBannerRoom}, {452.0f, kStripHeight});
    AddImage(strip, assets.Panel(), kPlum, true);
    RectTransform& modeButtons =
        CreateRect(engine, "Mode Buttons", strip.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    struct Mode {
        const char* name;
        const char* label;
        std::shared_ptr<Sprite> icon;
    };
    const Mode modes[] = {{"Slime Mode", "Slime", slimes.front().icon},
                          {"Soap Bubbles Mode", "Bubbles", MakeSoapBubblesIcon(96)},
                          {"Bubble Wrap Mode", "Bubble Wrap", MakeBubbleWrapIcon(96)}};
    for (int i = 0; i < 3; ++i) {
        RectTransform& rect = CreateRect(engine, modes[i].name, modeButtons.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {0.5f, 0.5f}, {static_cast<float>(i - 1) * 142.0f, 0.0f}, {130.0f, 96.0f});
        Image& card = AddImage(rect, assets.Panel(), kCard, true);
        RectTransform& icon = CreateRect(engine, "Icon", rect.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                                         {0.0f, -4.0f}, {64.0f, 64.0f});
        Image& iconImage = AddImage(icon, modes[i].icon, Color::White());
        iconImage.preserveAspect = true;
        iconImage.raycastTarget = false;
        CreateLabel(engine, "Label", rect.transform(), modes[i].label, 18, TextAnchor::MiddleCenter, kInk, {0.5f, 0.0f},
                    {0.0f, 15.0f}, {130.0f, 26.0f})
            .raycastTarget = false;
        rect.gameObject().AddComponent<Button>().targetGraphic = &card;
    }
    Button& stripHandle = CreateIconButton(engine, "Strip Handle", strip.transform(), {0.5f, 1.0f}, {0.0f, 26.0f},
                                           44.0f, MakeChevronIcon(64));
    Animator& stripAnimator = strip.gameObject().AddComponent<Animator>();
    stripAnimator.states = {Slide("Open", &strip, {0.0f, kBannerRoom}),
                            Slide("Close", &strip, {0.0f, kBannerRoom - kStripHeight - 8.0f})};
    BottomScroll& bottomScroll = strip.gameObject().AddComponent<BottomScroll>();
    bottomScroll.bottomScrollPanelAnimator = &stripAnimator;
    bottomScroll.buttonsParent = &modeButtons.gameObject();
    {
        Ref<BottomScroll> stripRef(bottomScroll);
        Ref<Animator> animator(stripAnimator);
        Ref<GameObject> chevron(stripHandle.transform().GetChild(0).gameObject());
        stripHandle.onClick.AddListener([stripRef, animator, chevron] {
            if (!stripRef || !animator) return;
            const bool open = !animator->IsInState("Close");
            if (open)
                stripRef->CloseBottomScroll();
            else
                stripRef->OpenBottomScroll();
            // The chevron points the way the strip goes next.
            if (chevron) chevron->transform().localScale = {1.0f, open ? -1.0f : 1.0f, 1.0f};
        });
    }

    // Top corners: settings on the left, the layout on the right.
    Button& settingsButton =
        CreateIconButton(engine, "Settings Button", ui, {0.0f, 1.0f}, {18.0f, -18.0f}, 66.0f, MakeGearIcon(96));
    Button& fullscreenButton = CreateIconButton(engine, "Fullscreen Button", ui, {1.0f, 1.0f}, {-18.0f, -18.0f}, 66.0f,
                                                MakeFullscreenIcon(96));

    CreateLabel(engine, "Hint Shadow", ui, "Squeeze me!", 40, TextAnchor::MiddleCenter, {0.45f, 0.2f, 0.4f, 0.25f},
                {0.5f, 1.0f}, {2.0f, -62.0f}, {600.0f, 60.0f});
    CreateLabel(engine, "Hint", ui, "Squeeze me!", 40, TextAnchor::MiddleCenter, {1.0f, 1.0f, 1.0f, 0.95f},
                {0.5f, 1.0f}, {0.0f, -60.0f}, {600.0f, 60.0f});

    // The settings panel: the squish volume, the designer, the catalogue, the three toys.
    RectTransform& panel = CreateRect(engine, "Settings Panel", ui, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                      {0.0f, 34.0f}, {540.0f, 380.0f});
    AddImage(panel, assets.Panel(), {1.0f, 0.96f, 0.98f, 0.97f}, true);
    CreateLabel(engine, "Title", panel.transform(), "Settings", 38, TextAnchor::MiddleCenter, kInk, {0.5f, 1.0f},
                {0.0f, -44.0f}, {400.0f, 50.0f});
    Button& closeButton = CreateIconButton(engine, "Close Button", panel.transform(), {1.0f, 1.0f}, {-14.0f, -14.0f},
                                           52.0f, MakeCrossIcon(64));
    RectTransform& volumeRow = CreateRect(engine, "Volume", panel.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                                          {0.0f, -96.0f}, {440.0f, 60.0f});
    RectTransform& speaker = CreateRect(engine, "Speaker", volumeRow.transform(), {0.0f, 0.5f}, {0.0f, 0.5f},
                                        {0.5f, 0.5f}, {30.0f, 0.0f}, {40.0f, 40.0f});
    AddImage(speaker, assets.Speaker(), kInk).raycastTarget = false;
    Slider& volume = CreateSlider(engine, "Slime Sound Slider", volumeRow.transform(), {0.5f, 0.5f}, {26.0f, 0.0f},
                                  {340.0f, 30.0f}, kAccent, 1.0f);
    const char* toyLabels[] = {"Slime", "Bubbles", "Wrap"};
    Button* toyButtons[3];
    for (int i = 0; i < 3; ++i)
        toyButtons[i] = &CreateTextButton(engine, std::string(toyLabels[i]) + " Button", panel.transform(),
                                          {static_cast<float>(i - 1) * 156.0f, 16.0f}, {140.0f, 64.0f}, toyLabels[i],
                                          {0.55f, 0.32f, 0.62f, 1.0f});
    Button& createButton = CreateTextButton(engine, "Create Slime Button", panel.transform(), {-170.0f, -86.0f},
                                            {160.0f, 70.0f}, "Design", kAccent);
    Button& menuButton = CreateTextButton(engine, "Menu Button", panel.transform(), {0.0f, -86.0f}, {160.0f, 70.0f},
                                          "All games", {0.4f, 0.62f, 0.95f, 1.0f});
    Button& homeButton = CreateTextButton(engine, "Home Button", panel.transform(), {170.0f, -86.0f}, {160.0f, 70.0f},
                                          "Home", {0.55f, 0.32f, 0.62f, 1.0f});
    homeButton.onClick.AddListener([&engine] { engine.LoadScene("mainScene"); });
    engine.CreateObject("Back Key").AddComponent<BackKeyLoads>().sceneName = "mainScene";
    Animator& menuAnimator = panel.gameObject().AddComponent<Animator>();
    {
        // "Shown" pops the panel in as it appears; "Close" shrinks it away, hides it and goes back.
        AnimatorState shown;
        shown.name = "Shown";
        shown.length = 0.18f;
        shown.pose = [](GameObject& object, float t) {
            const float s = 0.9f + 0.1f * Ease(t);
            object.transform().localScale = {s, s, 1.0f};
        };
        AnimatorState close;
        close.name = "Close";
        close.length = 0.15f;
        close.pose = [](GameObject& object, float t) {
            const float s = 1.0f - 0.2f * Ease(t);
            object.transform().localScale = {s, s, 1.0f};
            if (t >= 1.0f) object.SetActive(false);
        };
        menuAnimator.states = {shown, close};
        menuAnimator.transitions = {{"Close", "Shown", "", true}};
        PlayOnEnable& pop = panel.gameObject().AddComponent<PlayOnEnable>();
        pop.animator = &menuAnimator;
        pop.state = "Shown";
    }

    // ---- pointer input and its two sounds: the squish loop (source 0) and the release
    GameObject& input = engine.CreateObject("Raycaster");
    AudioSource& loop = input.AddComponent<AudioSource>();
    loop.clip = slimes.front().loop;
    loop.loop = true;
    loop.playOnAwake = false;
    AudioSource& release = input.AddComponent<AudioSource>();
    release.clip = slimes.front().release;
    release.playOnAwake = false;
    Raycaster& raycaster = input.AddComponent<Raycaster>();
    raycaster.loopReleaseSounds = {Ref<AudioSource>(loop), Ref<AudioSource>(release)};
    raycaster.slimeSoundSlider = &volume;

    // ---- the play controller and what calls it
    GameObject& controllerObject = engine.CreateObject("Game Controller");
    SlimeGameController& controller = controllerObject.AddComponent<SlimeGameController>();
    controller.adManager = &adManager;
    Animator& gameAnimator = gameView.gameObject().AddComponent<Animator>();
    gameAnimator.states = {
        Layout("Fullscreen", &camera, kFullscreenCamera, &listBackdrop, 0.0f),
        Layout("Windowed", &camera, kWindowedCamera, &listBackdrop, 1.0f),
    };
    controller.GAME = &gameAnimator;
    controller.MENU = &menuAnimator;
    controller.slimeObject = &slimeToy;
    controller.slimeScrollView = &scroll.gameObject();
    controller.soapBubblesParent = &soapBubbles;
    controller.wrapBubblesParent = &wrapBubbles;
    controller.resetWrapButton = &resetWrapButton;
    bottomScroll.gameController = &controller;

    fullscreenButton.onClick.AddListener(OperationCall(controller, "FullscreenButton"));
    closeButton.onClick.AddListener(OperationCall(controller, "ShowGameFromMenu"));
    createButton.onClick.AddListener(OperationCall(controller, "ClickCreateSlimeButton"));
    menuButton.onClick.AddListener(OperationCall(controller, "ShowMenu"));
    GameModeButton& modeButton = panel.gameObject().AddComponent<GameModeButton>();
    modeButton.gameController = &controller;
    toyButtons[0]->onClick.AddListener(OperationCall(modeButton, "SetSlimeGame"));
    toyButtons[1]->onClick.AddListener(OperationCall(modeButton, "SetSoapBubbles"));
    toyButtons[2]->onClick.AddListener(OperationCall(modeButton, "SetBubblePop"));

    SlimeGameModeSettingsButton& settings = settingsButton.gameObject().AddComponent<SlimeGameModeSettingsButton>();
    settings.SettingsPanel = &panel.gameObject();
    settingsButton.onClick.AddListener(OperationCall(settings, "GameSettingButtonClick"));
    panel.gameObject().SetActive(false);

    // ---- the slime switcher
    GameObject& managerObject = engine.CreateObject("Slime Manager");
    SlimeManager& manager = managerObject.AddComponent<SlimeManager>();
    manager.gameController = &controller;
    manager.slime = &jellyfier;
    manager.slimeRenderer = slime.GetComponent<MeshRenderer>();
    manager.raycaster = &raycaster;
    manager.slimes = std::move(slimes);
    manager.slimeContentParent = &content.gameObject();
    manager.slimeButtonPrefab = MakeSlimeCard;
}

}  // namespace squish
