/*
 * Assembles two playable toys out of engine objects, components and procedurally made pictures and
 * sounds. Each builder creates a root, fits it to the main camera with FitToMainCamera, then hangs
 * its parts below it in toy units, so the root's transform does most of the sizing. World-space
 * particles are the exception: the scale from the fit is passed on to their settings by hand.
 * Pictures, materials and clips come from one shared ToyAssets, built on first use. The builders
 * only wire components together; popping, foaming and spawning are left to those components.
 */
#include "content/toys_content.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "content/assets.h"
#include "content/meshes.h"
#include "content/scene_kit.h"
#include "content/sounds.h"
#include "content/toys_pictures.h"
#include "content/toys_sounds.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "toys/bubble_wrap.h"
#include "toys/particle_sound.h"
#include "toys/soap_bubbles.h"
#include "toys/soap_raycast.h"

namespace squish {

namespace {

// ---- the look, made once per process ---------------------------------------------------------

struct ToyAssets {
    std::shared_ptr<Sprite> wrapBubble = MakeWrapBubbleSprite(128);
    // Made at the same 128 px as the intact bubble, and both are 1 unit wide, so exchanging one
    // sprite for the other leaves the bubble's size on the sheet unchanged.
    std::shared_ptr<Sprite> poppedBubble = MakePoppedWrapBubbleSprite(128);
    // 900 x 540 px at 100 px per unit gives 9 x 5.4 toy units, which stays inside the 10 x 6 box
    // that the fitting maps onto the view.
    std::shared_ptr<Sprite> wrapSheet = MakeWrapSheetSprite(900, 540, 100.0f);
    std::shared_ptr<Sprite> soapBubble = MakeSoapBubbleSprite(256);
    std::shared_ptr<Material> droplet = ParticleMaterial("Droplet", MakeDropletTexture(32));
    std::shared_ptr<Material> foam = ParticleMaterial("Foam", MakeFoamTexture(32));
    std::shared_ptr<Texture2D> soap = MakeSoapTexture(256);
    std::shared_ptr<Mesh> soapBar = MakeSphereMesh(20);
    // The array's length comes from kPopVariants but the clips are listed by hand. If the constant
    // grows without a matching MakePop here, the extra entries are silently null; if it shrinks,
    // this stops compiling. The bursts below behave the same way.
    std::array<std::shared_ptr<AudioClip>, kPopVariants> pops{MakePop(0), MakePop(1), MakePop(2), MakePop(3)};
    std::array<std::shared_ptr<AudioClip>, kSoapBurstVariants> bursts{MakeSoapBurst(0), MakeSoapBurst(1),
                                                                      MakeSoapBurst(2)};
    std::array<std::shared_ptr<AudioClip>, 3> drips{MakeDrip(0), MakeDrip(1), MakeDrip(2)};

    // The particle textures are white with their shape in alpha, so the material goes into the
    // transparent queue and the colour comes from each particle system's start colours.
    static std::shared_ptr<Material> ParticleMaterial(const char* name, std::shared_ptr<Texture2D> texture) {
        auto m = std::make_shared<Material>("Particles/Unlit");
        m->name = name;
        m->mainTexture = std::move(texture);
        m->renderQueue = kRenderQueueTransparent;
        return m;
    }
    // The function-local static makes the whole set on the first call, whichever toy asks first,
    // so that call bears the full cost of painting and synthesis. Later calls return the same
    // object, and references to it stay valid until the process exits.
    static ToyAssets& Get() {
        static ToyAssets assets;
        return assets;
    }
};

// Each clip gets an AudioSource of its own, so one object may carry several, each with a fixed
// volume and pitch. playOnAwake is off because these sounds answer events and must not start with
// the toy.
AudioSource& AddSource(GameObject& object, std::shared_ptr<AudioClip> clip, float volume, float pitch = 1.0f) {
    AudioSource& source = object.AddComponent<AudioSource>();
    source.clip = std::move(clip);
    source.playOnAwake = false;
    source.volume = volume;
    source.pitch = pitch;
    return source;
}

// Where the ray through a screen point meets the plane z = 0; false when it runs along it or away.
bool OnDepthZero(const Camera& camera, Vector3 screenPoint, Vector3& out) {
    const Ray ray = camera.ScreenPointToRay(screenPoint);
    // Guards the division below: a ray parallel to the plane has no single crossing point.
    if (ray.direction.z == 0.0f) return false;
    const float distance = -ray.origin.z / ray.direction.z;
    // A crossing at or behind the ray's origin is rejected. With origin z = -10 and direction z =
    // 0.5 the distance is 20 and passes; with direction z = -0.5 it is -20 and fails.
    if (distance <= 0.0f) return false;
    out = ray.GetPoint(distance);
    return true;
}

// Places and scales `root` so its toy (kToyHalfWidth x kToyHalfHeight about its origin) fills the
// main camera's view at depth 0, with a small margin. Returns the scale.
float FitToMainCamera(Engine& engine, Transform& root) {
    const Camera* camera = Camera::main();
    if (!camera) return 1.0f;
    const float w = static_cast<float>(engine.screen.width), h = static_cast<float>(engine.screen.height);
    Vector3 centre, top, right;
    // Measures the view from its centre to its top and right edges on the plane. If one of the
    // rays misses, the root is left untouched and 1 is returned, the same as without a camera.
    if (!OnDepthZero(*camera, {w * 0.5f, h * 0.5f, 0.0f}, centre) || !OnDepthZero(*camera, {w * 0.5f, h, 0.0f}, top) ||
        !OnDepthZero(*camera, {w, h * 0.5f, 0.0f}, right))
        return 1.0f;
    constexpr float kFill = 0.86f;  // of the view the toy may take
    // The tighter axis decides, so the toy fits both ways. For a view 5 high and 8.89 wide from
    // its centre, the ratios are 5 / 3 = 1.67 and 8.89 / 5 = 1.78, giving 0.86 x 1.67 = 1.43. The
    // absolute values keep the scale positive even if the camera sees the plane mirrored.
    const float scale =
        kFill * std::min(std::fabs(top.y - centre.y) / kToyHalfHeight, std::fabs(right.x - centre.x) / kToyHalfWidth);
    root.localPosition = {centre.x, centre.y, 0.0f};
    root.localScale = {scale, scale, scale};
    return scale;
}

// ---- soap bubbles ----------------------------------------------------------------------------

constexpr float kGunHeight = -2.3f;  // toy units: the bubbles start on the soap
constexpr Vector3 kSoapAt{0.0f, -2.05f, 0.55f};
constexpr Vector3 kSoapSize{3.4f, 1.1f, 2.0f};
constexpr float kSoapTilt = -35.0f;  // degrees about x: the cake shows its top to the camera

// The burst of one bubble: droplets of film thrown out, falling, fading; those that land on the
// soap drip.
void AddBurst(GameObject& bubble, float scale) {
    // The system stays idle until it is played through SoapBubble's explodeParticles. With no
    // continuous rate and no looping, one play gives a single burst of 24, which fits within
    // maxParticles.
    ToyAssets& assets = ToyAssets::Get();
    GameObject& burst = bubble.engine().CreateObject("Burst", &bubble.transform());
    ParticleSystem& ps = burst.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = false;
    ps.duration = 0.1f;
    ps.rateOverTime = 0.0f;
    ps.burstCount = 24;
    ps.maxParticles = 32;
    ps.simulationSpace = ParticleSimulationSpace::World;
    ps.shape = ParticleShape::Sphere;
    ps.shapeRadius = 0.35f;
    // Particles simulated in world space don't take their speed from the toy's frame, so speed,
    // size and gravity are multiplied by the root's scale here. At scale 1.43 the speed is about
    // 2.7. A new length or speed setting needs the same thought.
    ps.startSpeed = 1.9f * scale;
    ps.startSpeedSpread = 0.45f;
    ps.startLifetime = 0.75f;
    ps.startLifetimeSpread = 0.35f;
    ps.startSize = 0.2f * scale;
    ps.startSizeSpread = 0.45f;
    ps.sizeOverLifetimeEnd = 0.45f;
    ps.alphaOverLifetimeEnd = 0.0f;
    ps.gravityModifier = 0.3f * scale;
    ps.drag = 1.6f;
    ps.randomBetweenColors = true;
    ps.startColor = {0.45f, 0.85f, 1.0f, 1.0f};
    ps.startColor2 = {1.0f, 0.55f, 0.88f, 1.0f};
    ps.collisionEnabled = true;
    ps.material = assets.droplet;
    ParticleSound& sound = burst.AddComponent<ParticleSound>();
    for (size_t i = 0; i < assets.drips.size(); ++i)
        sound.collisionSounds.emplace_back(AddSource(burst, assets.drips[i], 0.22f));
}

// Returns a factory, not an object: each call builds a complete bubble under the given parent. The
// scale is captured by value because the factory is stored in the gun and outlives the builder's
// locals.
Prefab SoapBubblePrefab(float scale) {
    return [scale](Engine& engine, Transform* parent) -> GameObject& {
        ToyAssets& assets = ToyAssets::Get();
        GameObject& bubble = engine.CreateObject("Soap Bubble", parent);
        SpriteRenderer& picture = bubble.AddComponent<SpriteRenderer>();
        picture.sprite = assets.soapBubble;
        picture.sortingOrder = 2;
        CircleCollider2D& tap = bubble.AddComponent<CircleCollider2D>();
        // The sprite is 1 unit wide, so 0.5 reaches its edge, slightly beyond the drawn film,
        // which ends at 0.96 of that.
        tap.radius = 0.5f;
        SoapBubble& soap = bubble.AddComponent<SoapBubble>();
        soap.upSpeed = 0.85f;
        soap.upSpeedFork = 0.3f;
        soap.sideMagnitude = 0.35f;
        soap.sideFrequency = 1.5f;
        soap.lifetime = 8.5f;
        soap.renderer = &picture;
        soap.collider = &tap;
        AddBurst(bubble, scale);
        // Relies on AddBurst having just created the bubble's first child. Adding another child
        // before that call would make GetChild(0) find the wrong object.
        soap.explodeParticles = bubble.transform().GetChild(0).gameObject().GetComponent<ParticleSystem>();
        return bubble;
    };
}

// Foam that follows the finger on the soap: little bubbles that swell, drift up a little, fade.
ParticleSystem& AddFoam(Engine& engine, Transform& root, float scale) {
    GameObject& foam = engine.CreateObject("Soap Particles", &root);
    ParticleSystem& ps = foam.AddComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.loop = true;
    ps.duration = 1.0f;
    // 70 particles a second living about 1.1 s keeps some 77 alive at a time, well under the cap
    // of 160. Raising the rate or lifetime much further would need a higher cap.
    ps.rateOverTime = 70.0f;
    ps.maxParticles = 160;
    ps.simulationSpace = ParticleSimulationSpace::World;
    ps.shape = ParticleShape::Sphere;
    ps.shapeRadius = 0.35f;
    ps.startSpeed = 0.35f * scale;
    ps.startSpeedSpread = 0.6f;
    ps.startLifetime = 1.1f;
    ps.startLifetimeSpread = 0.35f;
    ps.startSize = 0.3f * scale;
    ps.startSizeSpread = 0.55f;
    ps.sizeOverLifetimeEnd = 1.4f;
    ps.alphaOverLifetimeEnd = 0.0f;
    // Negative gravity is what makes the foam rise.
    ps.gravityModifier = -0.02f * scale;
    ps.drag = 1.2f;
    ps.randomBetweenColors = true;
    ps.startColor = {1.0f, 1.0f, 1.0f, 0.95f};
    ps.startColor2 = {0.88f, 0.84f, 1.0f, 0.85f};
    ps.material = ToyAssets::Get().foam;
    return ps;
}

}  // namespace

GameObject& BuildSoapBubblesToy(Engine& engine, Canvas&) {
    ToyAssets& assets = ToyAssets::Get();
    GameObject& root = engine.CreateObject("Soap Bubbles");
    // The scale is kept because the foam and each bubble's burst need it as well as the root.
    const float scale = FitToMainCamera(engine, root.transform());

    // The bar of soap: a smooth oval cake, matt with a soft sheen, tagged for the foam.
    SlimeLook look;
    look.body = assets.soap;
    look.tiling = {1.5f, 1.0f};
    look.environment = ContentAssets::Get().Studio(0);
    look.shininess = 60.0f;
    look.reflectivity = 0.12f;
    look.rim = 0.25f;
    look.subsurface = 0.45f;
    GameObject& soap = CreateMeshObject(engine, "Soap", assets.soapBar, {MakeSlimeMaterial(look)}, kSoapAt, kSoapSize);
    soap.transform().SetParent(&root.transform());
    soap.transform().localRotation = Quaternion::Euler(kSoapTilt, 0.0f, 0.0f);
    soap.tag = SoapRaycast::kSoapTag;

    GameObject& input = engine.CreateObject("Soap Raycast", &root.transform());
    SoapRaycast& raycast = input.AddComponent<SoapRaycast>();
    raycast.soapParticles = &AddFoam(engine, root.transform(), scale);
    raycast.emissionThreshold = 3.0f;

    GameObject& gunObject = engine.CreateObject("Soap Bubbles Gun", &root.transform());
    gunObject.transform().localPosition = {0.0f, kGunHeight, 0.0f};
    SoapBubblesGun& gun = gunObject.AddComponent<SoapBubblesGun>();
    gun.rate = 1.1f;
    gun.soapBubblePrefab = SoapBubblePrefab(scale);
    // The bursts' pops: the airy pop and the film bursts, a little apart in pitch.
    gun.popSounds.emplace_back(AddSource(gunObject, assets.pops[2], 0.8f));
    // Pitches step by 0.06: 0.95, 1.01 and 1.07 for the first three clips. The sources sit on the
    // gun rather than on the bubbles, so a sound doesn't depend on the burst bubble staying
    // around.
    for (size_t i = 0; i < assets.bursts.size(); ++i)
        gun.popSounds.emplace_back(
            AddSource(gunObject, assets.bursts[i], 0.75f, 0.95f + 0.06f * static_cast<float>(i)));
    return root;
}

BubbleWrapToy BuildBubbleWrapToy(Engine& engine, Canvas& canvas) {
    ToyAssets& assets = ToyAssets::Get();
    GameObject& root = engine.CreateObject("Bubble Wrap");
    // The returned scale isn't needed: everything in this toy hangs under the root and inherits
    // its size.
    FitToMainCamera(engine, root.transform());

    // The sheet carries the backing picture, the pop sounds and the sheet's component; its
    // children are the bubbles and nothing else.
    GameObject& sheet = engine.CreateObject("Sheet", &root.transform());
    SpriteRenderer& backing = sheet.AddComponent<SpriteRenderer>();
    backing.sprite = assets.wrapSheet;
    backing.sortingOrder = 0;
    BubbleWrapParent& parent = sheet.AddComponent<BubbleWrapParent>();
    // Pairs of pop variant and pitch. Variant 1 appears twice, the second time lowered to 0.86, as
    // a further sound from the same clip. Each variant must be a valid index into the pops array;
    // variant 2 is used by the soap bubbles instead.
    constexpr std::array<std::pair<int, float>, 4> kPops{{{0, 1.0f}, {1, 1.0f}, {3, 1.0f}, {1, 0.86f}}};
    for (auto [variant, pitch] : kPops)
        parent.popSounds.emplace_back(AddSource(sheet, assets.pops[static_cast<size_t>(variant)], 0.9f, pitch));

    // Staggered rows, as the bubbles of a real sheet sit.
    constexpr int kRows = 6, kCols = 10;
    constexpr float kPitch = 0.84f, kRowPitch = 0.80f, kBubble = 0.76f;  // toy units
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            // Even rows shift a quarter pitch left and odd rows a quarter right, so neighbouring
            // rows sit half a pitch (0.42) apart while the sheet stays centred. The outermost
            // centres are at (4.5 + 0.25) x 0.84 = 3.99; with half a bubble, 0.38, that makes
            // 4.37, inside the backing's half width of 4.5.
            const float x = (static_cast<float>(col) - (kCols - 1) * 0.5f + (row % 2 ? 0.25f : -0.25f)) * kPitch;
            // Row 0 is the top one, at 2.5 x 0.80 = 2.0, and row 5 is at -2.0.
            const float y = ((kRows - 1) * 0.5f - static_cast<float>(row)) * kRowPitch;
            GameObject& bubble = engine.CreateObject("Bubble " + std::to_string(row * kCols + col), &sheet.transform());
            bubble.transform().localPosition = {x, y, 0.0f};
            bubble.transform().localScale = {kBubble, kBubble, 1.0f};
            SpriteRenderer& picture = bubble.AddComponent<SpriteRenderer>();
            picture.sprite = assets.wrapBubble;
            picture.sortingOrder = 1;
            CircleCollider2D& area = bubble.AddComponent<CircleCollider2D>();
            // In the bubble's own frame; scaled by 0.76 it is about 0.35 toy units. Neighbours are
            // at least 0.84 apart, so the areas don't overlap and a point falls in one bubble at
            // most.
            area.radius = 0.46f;
            BubbleWrap& wrap = bubble.AddComponent<BubbleWrap>();
            wrap.renderer = &picture;
            wrap.collider = &area;
            wrap.explodedBubble = assets.poppedBubble;
        }

    // The refill button, top right of the screen (away from the sheet, since the sheet sees every
    // press too).
    ContentAssets& content = ContentAssets::Get();
    RectTransform& rect = CreateRect(engine, "Reset Wrap Button", canvas.transform(), {1.0f, 1.0f}, {1.0f, 1.0f},
                                     {1.0f, 1.0f}, {-28.0f, -28.0f}, {210.0f, 70.0f});
    Image& face = rect.gameObject().AddComponent<Image>();
    face.sprite = content.Panel();
    face.type = ImageType::Sliced;
    face.color = {0.42f, 0.72f, 0.95f, 1.0f};
    Button& button = rect.gameObject().AddComponent<Button>();
    button.targetGraphic = &face;
    // The button lives on the canvas, outside the toy's root, so it can outlast the sheet. The
    // listener therefore holds a Ref and looks it up at each click, doing nothing if the sheet is
    // gone, where a plain pointer would dangle.
    Ref<BubbleWrapParent> target(&parent);
    button.onClick.AddListener([target] {
        if (BubbleWrapParent* p = target.get()) p->Reset();
    });
    CreateLabel(engine, "Label", rect.transform(), "Refill", 34, TextAnchor::MiddleCenter, Color::White(), {0.5f, 0.5f},
                {0.0f, 0.0f}, {200.0f, 64.0f});
    // Both objects are returned because hiding the root doesn't hide the button; the caller has to
    // switch the two together.
    return {&root, &rect.gameObject()};
}

}  // namespace squish
