/*
 * Builds what the small games share: a stage with camera, lights, title and pause button, the
 * pause pop-up, particle and slime looks, jelly input and pointer tests. CreateStage makes the
 * canvas and the pause button, then EnsurePauseHost finds or builds the host object whose child is
 * the pop-up. Pausing goes from the button through Paused_Fun to the host and then to the pop-up's
 * menu. These pieces find each other by object name, child index and operation name, so those have
 * to stay in step.
 */
#include "content/games/game_kit.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ads/clicked_detactor_ads.h"
#include "ads/watch_video.h"
#include "content/assets.h"
#include "content/scene_kit.h"
#include "content/sprites.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "shell/paused_menu.h"
#include "simulation/raycaster.h"

namespace squish::games {

namespace {

// Lets Paused_Fun be called by its name, as the stage's button does through OperationCall.
constexpr Operation kPauseButtonOps[] = {SQUISH_OP(PauseButton, Paused_Fun)};
// CreateStage gives its canvas this name and the host's WatchVideo is told the same one, so both
// must use this constant.
constexpr std::string_view kGameCanvas = "Canvas";
constexpr std::string_view kPopUpName = "Pause Menu";
// Where the camera looks while the pop-up is open: far above every game's stage.
constexpr Vector3 kPanelPosition{0.0f, 500.0f, -10.0f};
constexpr Vector2 kPauseSize{84.0f, 84.0f};  // canvas units
constexpr Color kCard{1.0f, 0.97f, 0.99f, 0.98f};
constexpr Color kButton{0.62f, 0.42f, 0.86f, 1.0f};
constexpr Color kMenuInk{0.32f, 0.2f, 0.42f, 1.0f};

// Finds the pop-up by its place among the host's children, not by name; null when the host has too
// few children.
GameObject* PopUpOf(GameObject& host) {
    Transform& t = host.transform();
    return t.childCount() > WatchVideo::kPopUpChild ? &t.GetChild(WatchVideo::kPopUpChild).gameObject() : nullptr;
}

Image& AddPanelImage(RectTransform& rect, Color color) {
    Image& image = rect.gameObject().AddComponent<Image>();
    image.sprite = ContentAssets::Get().Panel();
    image.type = ImageType::Sliced;
    image.color = color;
    return image;
}

// A button of the pop-up: a rounded face with its label that runs `operation` of `menu`.
GameObject& CreateMenuButton(Engine& engine, Transform& parent, const std::string& label, Vector2 at, Paused_Menu& menu,
                             const std::string& operation, Color color = kButton) {
    RectTransform& rect =
        CreateRect(engine, label, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {360.0f, 62.0f});
    Image& face = AddPanelImage(rect, color);
    Button& button = rect.gameObject().AddComponent<Button>();
    button.targetGraphic = &face;
    // The operation is passed as a string, so it must match a name that Paused_Menu offers.
    button.onClick.AddListener(OperationCall(menu, operation));
    CreateLabel(engine, label + " Label", rect.transform(), label, 28, TextAnchor::MiddleCenter, Color::White(),
                {0.5f, 0.5f}, {0.0f, 0.0f}, {360.0f, 62.0f});
    return rect.gameObject();
}

// PopUpOf goes by child index, so the two placeholder objects have to be made before the pop-up.
GameObject& BuildPauseHost(Engine& engine) {
    GameObject& host = engine.CreateObject(std::string(WatchVideo::kHostName));
    // Children 0 and 1 hold the rewarded-video pieces of other screens; the pop-up is child 2.
    engine.CreateObject("Video Prompt", &host.transform()).SetActive(false);
    engine.CreateObject("Video Reward", &host.transform()).SetActive(false);
    GameObject& popUp = engine.CreateObject(std::string(kPopUpName), &host.transform());
    WatchVideo& video = host.AddComponent<WatchVideo>();
    video.positionOfPanel = kPanelPosition;
    video.canvasName = std::string(kGameCanvas);

    Canvas& canvas = CreateCanvas(engine, "Pause Canvas");
    canvas.sortingOrder = 100;  // over every game's own canvas
    // As a child of the pop-up, the canvas appears and disappears with it.
    canvas.transform().SetParent(&popUp.transform());
    Paused_Menu& menu = popUp.AddComponent<Paused_Menu>();
    Transform& ui = canvas.transform();
    // The anchors stretch the shade over the whole canvas. Its sprite is cleared to leave a flat
    // tint in place of the rounded panel.
    AddPanelImage(CreateRect(engine, "Shade", ui, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}),
                  {0.18f, 0.1f, 0.25f, 0.55f})
        .sprite = nullptr;
    RectTransform& card =
        CreateRect(engine, "Card", ui, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {460.0f, 600.0f});
    AddPanelImage(card, kCard);
    Transform& c = card.transform();
    CreateLabel(engine, "Title", c, "Paused", 48, TextAnchor::MiddleCenter, kMenuInk, {0.5f, 1.0f}, {0.0f, -54.0f},
                {400.0f, 70.0f});
    // Rows go down in steps of 76 from 170: 94, 18, -58, then -134 for both sound buttons and -210
    // for "More games".
    float y = 170.0f;
    constexpr float kStep = 76.0f;
    menu.Buttons.push_back(
        &CreateMenuButton(engine, c, "Resume", {0.0f, y}, menu, "PanelOff", {0.36f, 0.72f, 0.5f, 1}));
    menu.Buttons.push_back(&CreateMenuButton(engine, c, "Restart", {0.0f, y -= kStep}, menu, "Restart_Fun"));
    menu.Buttons.push_back(&CreateMenuButton(engine, c, "Back", {0.0f, y -= kStep}, menu, "Back_Fun"));
    menu.Buttons.push_back(&CreateMenuButton(engine, c, "Home", {0.0f, y -= kStep}, menu, "Home_Fun"));
    y -= kStep;
    GameObject& soundOff = CreateMenuButton(engine, c, "Sound: on", {0.0f, y}, menu, "Disable_sounds");
    GameObject& soundOn =
        CreateMenuButton(engine, c, "Sound: off", {0.0f, y}, menu, "enable_sounds", {0.6f, 0.58f, 0.64f, 1});
    // The two sound buttons share one row and start with one shown. Each label tells the present
    // state and its click changes it: "Sound: on" runs Disable_sounds.
    const bool heard = AudioListener::volume.load() > 0.0f;
    soundOff.SetActive(heard);
    soundOn.SetActive(!heard);
    menu.soundOff = &soundOff;
    menu.soundOn = &soundOn;
    menu.Buttons.push_back(&soundOff);
    menu.Buttons.push_back(&soundOn);
    menu.Buttons.push_back(&CreateMenuButton(engine, c, "More games", {0.0f, y -= kStep}, menu, "More_Page"));
    // Switched off only after everything is wired. Its active flag is what PauseButton reads to
    // tell an open pop-up from a closed one.
    popUp.SetActive(false);
    return host;
}

}  // namespace

std::span<const Operation> PauseButton::Operations() const { return kPauseButtonOps; }

// Lays the world-space collider over the drawn face by taking two opposite corners of its screen
// rectangle into the world. Update repeats this each frame, so the collider follows changes of the
// camera or the canvas layout.
void PauseButton::PlaceCollider() {
    const Camera* camera = Camera::main();
    auto* box = gameObject().GetComponent<BoxCollider2D>();
    if (!camera || !face || !box) return;
    const Rect r = face->ScreenRect();
    const Vector3 a = camera->ScreenToWorldPoint({r.x, r.y, 0.0f});
    const Vector3 b = camera->ScreenToWorldPoint({r.x + r.width, r.y + r.height, 0.0f});
    transform().SetPosition({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, transform().position().z});
    // The collider's size is in local units, so world extents are divided by the scale: 2 world
    // units at scale 0.5 need a size of 4. The scale must not be zero.
    const Vector3 scale = transform().lossyScale();
    box->size = {std::fabs(b.x - a.x) / scale.x, std::fabs(b.y - a.y) / scale.y};
}

void PauseButton::Update() {
    PlaceCollider();
    // The back key pauses the game; pressed again on the open pop-up, it resumes.
    if (!engine().input.GetKeyUp(Key::Escape)) return;
    GameObject* host = engine().Find(WatchVideo::kHostName);
    GameObject* popUp = host ? PopUpOf(*host) : nullptr;
    if (popUp && popUp->activeSelf()) {
        if (auto* menu = popUp->GetComponent<Paused_Menu>()) menu->PanelOff();
        return;
    }
    Paused_Fun();
}

// Opens the pop-up for all three ways of pausing: the face's Button, the detector on the collider
// and the back key.
void PauseButton::Paused_Fun() {
    GameObject* host = engine().Find(WatchVideo::kHostName);
    GameObject* popUp = host ? PopUpOf(*host) : nullptr;
    if (!popUp) {
        Log::Error("PauseButton: no \"" + std::string(WatchVideo::kHostName) + "\" with a pause pop-up");
        return;
    }
    // The face's Button and the detector can both lead here, so a call with the pop-up already
    // open must change nothing.
    if (popUp->activeSelf()) return;  // already open
    // Switches off the children and leaves the canvas object itself active.
    if (GameObject* canvas = engine().Find(WatchVideo::nameOfCanvas)) {
        Transform& t = canvas->transform();
        for (int i = 0; i < t.childCount(); ++i) t.GetChild(i).gameObject().SetActive(false);
    }
    host->SendMessage("Paused_Fun");
    if (auto* menu = popUp->GetComponent<Paused_Menu>()) menu->Paused_Fun();
}

// Reuses the pause host already in the scene and builds one only when the host, its pop-up or the
// menu is not found.
Paused_Menu& EnsurePauseHost(Engine& engine, GameObject& pauseButton) {
    GameObject* host = engine.Find(WatchVideo::kHostName);
    GameObject* popUp = host ? PopUpOf(*host) : nullptr;
    Paused_Menu* menu = popUp ? popUp->GetComponent<Paused_Menu>() : nullptr;
    if (!menu) menu = PopUpOf(BuildPauseHost(engine))->GetComponent<Paused_Menu>();
    // Set on a reused host too, so that the menu refers to the present stage's button.
    menu->pauseBtn = &pauseButton;
    return *menu;
}

Stage CreateStage(Engine& engine, const StageLook& look, const std::string& title, const std::string& hint) {
    Camera& camera = CreateCamera(engine, "Main Camera", look.cameraAt, Quaternion::Euler(look.pitch, 0.0f, 0.0f),
                                  40.0f, look.backdrop);
    // With an orthographic view, viewHeight decides how large things look; moving the camera
    // nearer or farther does not.
    camera.orthographic = true;
    camera.orthographicSize = look.viewHeight;
    CreateDirectionalLight(engine, Quaternion::Euler(45.0f, 28.0f, 0.0f), 1.0f, {1.0f, 0.97f, 0.94f, 1.0f});
    // A weak, cool fill from nearly the opposite side, 205 against 28 degrees, keeps the side away
    // from the main light from going dark.
    CreateDirectionalLight(engine, Quaternion::Euler(25.0f, 205.0f, 0.0f), 0.3f, {0.85f, 0.9f, 1.0f, 1.0f});
    engine.CreateObject("Audio Listener").AddComponent<AudioListener>();

    Canvas& canvas = CreateCanvas(engine, std::string(kGameCanvas));
    Transform& ui = canvas.transform();
    const Color shadow{look.ink.r, look.ink.g, look.ink.b, 0.25f};
    // The same text 2 units to the right of and below the title, in the ink colour at a quarter
    // opacity.
    CreateLabel(engine, "Title Shadow", ui, title, 44, TextAnchor::MiddleCenter, shadow, {0.5f, 1.0f}, {2.0f, -50.0f},
                {900.0f, 60.0f});
    CreateLabel(engine, "Title", ui, title, 44, TextAnchor::MiddleCenter, Color::White(), {0.5f, 1.0f}, {0.0f, -48.0f},
                {900.0f, 60.0f});
    Text& line = CreateLabel(engine, "Hint", ui, hint, 26, TextAnchor::MiddleCenter, look.ink, {0.5f, 1.0f},
                             {0.0f, -96.0f}, {1000.0f, 40.0f});

    // ---- the pause button, top right: a round face with two bars
    RectTransform& face =
        CreateRect(engine, "Pause", ui, {1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 1.0f}, {-28.0f, -28.0f}, kPauseSize);
    Image& round = face.gameObject().AddComponent<Image>();
    round.sprite = MakeCircleSprite(128);
    round.color = {1.0f, 1.0f, 1.0f, 0.9f};
    // Bars 12 wide centred at -12 and 12 leave a gap of 12 between them.
    for (float x : {-12.0f, 12.0f}) {
        RectTransform& bar =
            CreateRect(engine, "Bar", face.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {12, 36});
        Image& barImage = bar.gameObject().AddComponent<Image>();
        barImage.sprite = ContentAssets::Get().RoundedBar();
        barImage.type = ImageType::Sliced;
        barImage.color = kMenuInk;  // the face is near white in every game, light or dark
        // Presses on a bar have to reach the round face, which carries the Button.
        barImage.raycastTarget = false;
    }
    // The pause button has two halves: the face on the canvas, and this object with a collider
    // that PlaceCollider keeps over the face. Both run the same Paused_Fun.
    GameObject& pauseObject = engine.CreateObject("Pause Button");
    pauseObject.AddComponent<BoxCollider2D>();
    PauseButton& pause = pauseObject.AddComponent<PauseButton>();
    pause.face = &face;
    ClickedDetactorAds& detector = pauseObject.AddComponent<ClickedDetactorAds>();
    detector.TragetObject = &pauseObject;
    detector.SendMessageToTraget = "Paused_Fun";
    Button& button = face.gameObject().AddComponent<Button>();
    button.targetGraphic = &round;
    button.onClick.AddListener(OperationCall(pause, "Paused_Fun"));
    // Comes after the button object is made, because the menu keeps a pointer to it.
    EnsurePauseHost(engine, pauseObject);
    return {camera, canvas, line};
}

std::shared_ptr<Texture2D> GlowTexture() {
    // Built on the first call and then shared, so changing its pixels would change every particle
    // material that uses it.
    static std::shared_ptr<Texture2D> glow;
    if (glow) return glow;
    constexpr int kSize = 64;
    glow = std::make_shared<Texture2D>(kSize, kSize, TextureFormat::RGBA32, true);
    glow->name = "Glow";
    glow->wrapMode = TextureWrapMode::Clamp;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Takes the texel's centre to the range -1 to 1: x 0 gives about -0.98 and x 32 about
            // 0.016.
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.0f - 1.0f;
            const float d = std::sqrt(dx * dx + dy * dy);
            // A bright core, a soft halo and a faint four-point star.
            const float core = std::exp(-d * d * 18.0f);
            const float halo = std::max(0.0f, 1.0f - d) * 0.35f;
            // The product dx * dy is near zero along both axes, which makes the four arms; the
            // second factor fades them out at distance 1.
            const float star = std::exp(-std::fabs(dx * dy) * 220.0f) * std::max(0.0f, 1.0f - d) * 0.6f;
            // Texels are white and the shape is in the alpha alone, so the material's tint sets
            // the colour. The sum is about 1.7 in the middle, hence the cap.
            glow->SetPixel(x, y, {1.0f, 1.0f, 1.0f, std::min(1.0f, core + halo * halo + star)});
        }
    glow->Apply();
    return glow;
}

// Each call makes its own material, so tints do not affect each other, while the glow texture is
// shared.
std::shared_ptr<Material> ParticleMaterial(Color tint) {
    auto m = std::make_shared<Material>("Unlit/Transparent");
    m->name = "Particles";
    m->mainTexture = GlowTexture();
    m->color = tint;
    m->renderQueue = kRenderQueueTransparent;
    return m;
}

// Hue runs from 0 to 1 and wraps: 1.25 and 0.25 are the same. Saturation and value are expected in
// 0 to 1.
Color Hsv(float h, float s, float v) {
    h -= std::floor(h);
    // Shifts that put each channel's peak in its place on the six-part hue circle. At h 0 the
    // values of f are 5, 3 and 1, so red keeps v and the other two drop to v - v * s.
    const float k[3] = {5.0f, 3.0f, 1.0f};
    float rgb[3];
    for (int i = 0; i < 3; ++i) {
        const float f = std::fmod(k[i] + h * 6.0f, 6.0f);
        rgb[i] = v - v * s * std::clamp(std::min(f, 4.0f - f), 0.0f, 1.0f);
    }
    return {rgb[0], rgb[1], rgb[2], 1.0f};
}

SlimeLook GameLook(int body, Vector2 tiling, Color tint) {
    SlimeLook look;
    look.body = ContentAssets::Get().BodyTexture(body);
    look.tiling = tiling;
    look.tint = tint;
    // The environment index wraps after six: body 7 takes environment 1.
    look.environment = ContentAssets::Get().Studio(body % 6);
    return look;
}

Raycaster& CreateJellyInput(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();
    GameObject& input = engine.CreateObject("Raycaster");
    AudioSource& loop = input.AddComponent<AudioSource>();
    loop.clip = assets.SquishLoop();
    loop.loop = true;
    loop.playOnAwake = false;
    AudioSource& release = input.AddComponent<AudioSource>();
    release.clip = assets.ReleaseSound();
    release.playOnAwake = false;
    Raycaster& raycaster = input.AddComponent<Raycaster>();
    raycaster.pressure = 0.12f;
    raycaster.targetElevation = 0.012f;
    raycaster.aoe = 2.0f;
    raycaster.sum = 0.01f;
    // The order matters by position: the squish loop first, the release sound second.
    raycaster.loopReleaseSounds = {Ref<AudioSource>(loop), Ref<AudioSource>(release)};
    return raycaster;
}

// Returns the object whose collider the pointer's ray hits, or null without a main camera or a
// hit. Callers can compare the address with their own object, as the balloon does.
GameObject* ObjectUnder(Vector2 screen) {
    const Camera* camera = Camera::main();
    if (!camera) return nullptr;
    RaycastHit hit;
    if (!Physics::Raycast(camera->gameObject().engine(), camera->ScreenPointToRay({screen.x, screen.y, 0.0f}), hit))
        return nullptr;
    return hit.collider ? &hit.collider->gameObject() : nullptr;
}

// Meets the pointer's ray with the level plane at `height`. From y 1 with a direction y of -0.5,
// height 0 lies at distance 2. On false, `point` is left as it was.
bool PointerOnPlane(Vector2 screen, float height, Vector3& point) {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0.0f});
    // A ray almost level with the plane would divide by nearly zero and give a point immensely far
    // away.
    if (std::fabs(ray.direction.y) < 1e-5f) return false;
    const float distance = (height - ray.origin.y) / ray.direction.y;
    // The plane lies behind the ray's start, so the pointer is not on it.
    if (distance < 0.0f) return false;
    point = ray.GetPoint(distance);
    return true;
}

}  // namespace squish::games
