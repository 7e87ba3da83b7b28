// "SampleScene": the jelly slime. A big glossy blob in the middle of a soft pink studio, a small
// mint pebble slime beside it that can be picked up and dragged, the pointer input that presses
// them with its squish and release sounds, and a volume slider for those sounds.
#include "content/assets.h"
#include "content/build.h"
#include "content/scene_kit.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "simulation/jellyfier.h"
#include "simulation/raycaster.h"

namespace squish {

namespace {

constexpr Color kBackdrop{0.95f, 0.80f, 0.90f, 1.0f};

// Jelly feel: a quick spring with light damping, so a press dents and the slime wobbles back in
// a few visible swings.
constexpr float kBounceSpeed = 28.0f;  // 1/s^2
constexpr float kStiffness = 3.2f;     // 1/s

}  // namespace

void BuildSampleScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();

    CreateCamera(engine, "Main Camera", {0.0f, 0.62f, -3.6f}, Quaternion::Euler(10.0f, 0.0f, 0.0f), 38.0f, kBackdrop);
    CreateDirectionalLight(engine, Quaternion::Euler(42.0f, 28.0f, 0.0f), 1.05f, {1.0f, 0.97f, 0.94f, 1.0f});
    engine.CreateObject("Audio Listener").AddComponent<AudioListener>();

    // ---- the jelly slime
    SlimeLook jelly;
    jelly.body = assets.BodyTexture(0);
    jelly.tiling = {2.0f, 2.0f};
    jelly.environment = assets.Studio(0);
    GameObject& slime = CreateMeshObject(engine, "Slime", assets.JellyBlob(), {MakeSlimeMaterial(jelly)},
                                         {0.0f, 0.0f, 0.0f}, {2.0f, 2.0f, 2.0f});
    Jellyfier& jellyfier = slime.AddComponent<Jellyfier>();
    jellyfier.bounceSpeed = kBounceSpeed;
    jellyfier.stiffness = kStiffness;
    CreateShadow(engine, {0.0f, -0.6f, 0.05f}, {2.5f, 1.7f});

    // ---- the small slime to drag
    SlimeLook pebble;
    pebble.body = assets.BodyTexture(1);
    pebble.tiling = {1.5f, 1.5f};
    pebble.environment = assets.Studio(1);
    GameObject& small = CreateMeshObject(engine, "Small Slime", assets.PebbleBlob(), {MakeSlimeMaterial(pebble)},
                                         {1.42f, -0.34f, -0.45f}, {0.8f, 0.8f, 0.8f});
    Jellyfier& pebbleJelly = small.AddComponent<Jellyfier>();
    pebbleJelly.bounceSpeed = kBounceSpeed * 1.4f;  // smaller and firmer
    pebbleJelly.stiffness = kStiffness * 1.2f;
    pebbleJelly.controllable = true;
    CreateShadow(engine, {0.0f, -0.36f, 0.04f}, {1.3f, 0.9f}, &small.transform());

    // ---- interface: the volume of the slime sounds
    Canvas& canvas = CreateCanvas(engine, "Canvas");
    Transform& ui = canvas.transform();
    RectTransform& bar =
        CreateRect(engine, "Volume", ui, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 34.0f}, {440.0f, 64.0f});
    Image& panel = bar.gameObject().AddComponent<Image>();
    panel.sprite = assets.Panel();
    panel.type = ImageType::Sliced;
    panel.color = {1.0f, 1.0f, 1.0f, 0.42f};
    RectTransform& icon = CreateRect(engine, "Speaker", bar.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.5f, 0.5f},
                                     {40.0f, 0.0f}, {38.0f, 38.0f});
    Image& iconImage = icon.gameObject().AddComponent<Image>();
    iconImage.sprite = assets.Speaker();
    iconImage.color = {0.55f, 0.3f, 0.5f, 1.0f};
    iconImage.raycastTarget = false;
    Slider& volume = CreateSlider(engine, "Slime Sound Slider", bar.transform(), {0.5f, 0.5f}, {22.0f, 0.0f},
                                  {330.0f, 30.0f}, {1.0f, 0.45f, 0.68f, 1.0f}, 1.0f);

    // ---- pointer input and its two sounds: the squish loop (source 0) and the release
    GameObject& input = engine.CreateObject("Raycaster");
    AudioSource& loop = input.AddComponent<AudioSource>();
    loop.clip = assets.SquishLoop();
    loop.loop = true;
    loop.playOnAwake = false;
    AudioSource& release = input.AddComponent<AudioSource>();
    release.clip = assets.ReleaseSound();
    release.playOnAwake = false;
    Raycaster& raycaster = input.AddComponent<Raycaster>();
    // A finger-sized dent: the press peaks at pressure / sum at the point and halves about
    // 0.1 mesh units (0.2 world units) away; the follow term drags the surface along a little.
    raycaster.pressure = 0.12f;
    raycaster.targetElevation = 0.012f;
    raycaster.followFactor = 0.0f;
    raycaster.maxFollow = 0.0f;
    raycaster.aoe = 2.0f;
    raycaster.sum = 0.01f;
    raycaster.loopReleaseSounds = {Ref<AudioSource>(loop), Ref<AudioSource>(release)};
    raycaster.slimeSoundSlider = &volume;

    CreateLabel(engine, "Hint Shadow", ui, "Squeeze me!", 40, TextAnchor::MiddleCenter, {0.45f, 0.2f, 0.4f, 0.25f},
                {0.5f, 1.0f}, {2.0f, -62.0f}, {600.0f, 60.0f});
    CreateLabel(engine, "Hint", ui, "Squeeze me!", 40, TextAnchor::MiddleCenter, {1.0f, 1.0f, 1.0f, 0.95f},
                {0.5f, 1.0f}, {0.0f, -60.0f}, {600.0f, 60.0f});
}

}  // namespace squish
