// "Scene": the play scene. Every prepared slime waits here inactive, with the two camera rigs;
// the slime loader (SlimeMaking) switches on the camera and the slime of the selected record's
// type and gives it its look.
//
//   sphere camera   the deformer slimes, seen from the front:
//                   0 a lumpy blob (Organic), 1 an upright pod (AlienSkin), 2 a round ball
//                   (Shiny, Stony, Abstract), 3 a knobbed ball (Virus, Tissues)
//   plane camera    the slimes seen from above: the Classic ripple pool in its tub, the Flare
//                   and the Glitter puddles
//
// Deformer slimes draw a decoration layer (slot 0) over the body (slot 1). The flat Flare and
// Glitter slimes carry a spring deformer too, so a press dents them like the others.
#include "ads/ad_manager.h"
#include "ads/create_slime_button_watch_rewarded_video.h"
#include "content/assets.h"
#include "content/build.h"
#include "content/menu_kit.h"
#include "content/scene_kit.h"
#include "platform/audio.h"
#include "platform/mesh.h"
#include "platform/physics.h"
#include "simulation/meld_dynamic_ripple.h"
#include "simulation/mesh_deformer.h"
#include "simulation/mesh_deformer_input.h"
#include "slimes/slime_making.h"

namespace squish {

namespace {

constexpr Color kBackdrop{0.80f, 0.84f, 0.99f, 1.0f};
constexpr float kSlimeSize = 1.7f;     // world units across a deformer slime
constexpr float kPoolDiameter = 2.3f;  // the Classic slime's surface
constexpr float kPuddleSize = 2.3f;    // the Flare and Glitter slimes

// How a prepared slime's body shines; its texture and tiling come from the loader.
struct BodyFinish {
    float shininess;
    float reflectivity;
    float rim;
    float subsurface;
    float glow;  // self-lit share: keeps the body alive under the dark Virus and Organic light
    int studio;  // reflection environment
};

std::shared_ptr<Material> BodyMaterial(const BodyFinish& finish, std::shared_ptr<Texture2D> texture, Vector2 tiling) {
    ContentAssets& assets = ContentAssets::Get();
    SlimeLook look;
    look.body = std::move(texture);
    look.tiling = tiling;
    look.environment = assets.Studio(finish.studio);
    look.shininess = finish.shininess;
    look.reflectivity = finish.reflectivity;
    look.rim = finish.rim;
    look.subsurface = finish.subsurface;
    auto material = MakeSlimeMaterial(look);
    material->name = "Slime Body";
    material->SetFloat("_Glow", finish.glow);
    return material;
}

GameObject& CreateDeformerSlime(Engine& engine, const std::string& name, std::shared_ptr<Mesh> mesh,
                                const BodyFinish& finish, int texture) {
    ContentAssets& assets = ContentAssets::Get();
    auto decoration = MakeDecorationMaterial(assets.Decoration(DecorationPattern::Sprinkles),
                                             {SlimeMaking::kDecorationTiling, SlimeMaking::kDecorationTiling});
    auto body = BodyMaterial(finish, assets.PredefinedSlimeTexture(texture), {8.0f, 5.0f});
    // Resting on the table: the mesh's lowest point at y = 0 (about -0.5 x its size).
    GameObject& slime = CreateMeshObject(engine, name, std::move(mesh), {decoration, body}, {0.0f, 0.0f, 0.0f},
                                         {kSlimeSize, kSlimeSize, kSlimeSize});
    slime.AddComponent<MeshDeformer>();
    CreateShadow(engine, {0.0f, -0.4f, 0.05f}, {1.25f, 1.0f}, &slime.transform());
    slime.SetActive(false);
    return slime;
}

GameObject& CreatePuddle(Engine& engine, const std::string& name, std::shared_ptr<Material> material) {
    ContentAssets& assets = ContentAssets::Get();
    GameObject& puddle = CreateMeshObject(engine, name, assets.Puddle(), {std::move(material)}, {0.0f, 0.0f, 0.0f},
                                          {kPuddleSize, kPuddleSize, kPuddleSize});
    MeshDeformer& springs = puddle.AddComponent<MeshDeformer>();
    springs.springForce = 24.0f;
    springs.dampingDown = 5.0f;
    springs.dampingUp = 8.0f;
    CreateShadow(engine, {0.0f, -0.13f, 0.0f}, {1.2f, 1.2f}, &puddle.transform());
    puddle.SetActive(false);
    return puddle;
}

}  // namespace

void BuildPlayScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();

    // ---- camera rigs, both off until the loader picks one
    Camera& sphereCamera = CreateCamera(engine, "Sphere Camera", {0.0f, 1.35f, -4.1f},
                                        Quaternion::Euler(15.0f, 0.0f, 0.0f), 34.0f, kBackdrop);
    sphereCamera.gameObject().SetActive(false);
    Camera& planeCamera = CreateCamera(engine, "Plane Camera", {0.0f, 3.3f, -2.3f},
                                       Quaternion::Euler(56.0f, 0.0f, 0.0f), 40.0f, kBackdrop);
    planeCamera.gameObject().SetActive(false);

    Light& light = CreateDirectionalLight(engine, Quaternion::Euler(45.0f, 30.0f, 0.0f), 1.0f, {1.0f, 0.97f, 0.94f, 1});
    // A cool back light: the sheen along the rims, and what still shows a slime when the key
    // light goes dark.
    CreateDirectionalLight(engine, Quaternion::Euler(28.0f, 200.0f, 0.0f), 0.45f, {0.85f, 0.9f, 1.0f, 1.0f});
    engine.CreateObject("Audio Listener").AddComponent<AudioListener>();

    // ---- the deformer slimes
    std::vector<Ref<GameObject>> deformers;
    deformers.emplace_back(
        &CreateDeformerSlime(engine, "Blob Slime", assets.OrganicBlob(), {90.0f, 0.3f, 0.35f, 0.7f, 0.45f, 4}, 4));
    deformers.emplace_back(
        &CreateDeformerSlime(engine, "Pod Slime", assets.Pod(), {60.0f, 0.22f, 0.45f, 0.35f, 0.0f, 1}, 6));
    deformers.emplace_back(
        &CreateDeformerSlime(engine, "Ball Slime", assets.Ball(), {260.0f, 0.55f, 0.3f, 0.45f, 0.0f, 0}, 8));
    deformers.emplace_back(
        &CreateDeformerSlime(engine, "Knobbed Slime", assets.Knobbed(), {140.0f, 0.35f, 0.5f, 0.6f, 0.5f, 7}, 2));
    MeshDeformerInput& deformerInput = engine.CreateObject("Mesh Deformer Input").AddComponent<MeshDeformerInput>();
    deformerInput.force = 4.0f;
    deformerInput.forceOffset = 0.1f;

    // ---- the Classic slime: a ripple surface in a tub
    SlimeLook classic;
    classic.body = assets.PredefinedSlimeTexture(0);
    classic.tiling = {1.5f, 1.5f};
    classic.environment = assets.Studio(0);
    classic.reflectivity = 0.45f;
    classic.shininess = 700.0f;
    auto classicMaterial = MakeSlimeMaterial(classic);
    classicMaterial->SetFloat("_BumpScale", 0.5f);
    GameObject& pool = CreateMeshObject(engine, "Classic Slime", assets.RipplePool(), {classicMaterial},
                                        {0.0f, 0.0f, 0.0f}, {kPoolDiameter, 1.0f, kPoolDiameter});
    pool.AddComponent<ModifyObject>().recalcTangents = true;
    MeldDynamicRipple& ripple = pool.AddComponent<MeldDynamicRipple>();
    ripple.cols = 101;  // about one cell per vertex of the 100 x 100 quad surface
    ripple.rows = 101;
    ripple.InputForce = 0.1f;
    ripple.DropsPerSec = 0.0f;
    ripple.scale = 1.5f;
    SlimeLook plastic;
    plastic.tint = {0.98f, 0.97f, 1.0f, 1.0f};
    plastic.environment = assets.Studio(5);
    plastic.reflectivity = 0.5f;
    plastic.subsurface = 0.1f;
    plastic.rim = 0.15f;
    // The tub is a child of the slime, scaled back to round: it comes and goes with it.
    GameObject& tub = CreateMeshObject(engine, "Tub", assets.PoolRim(), {MakeSlimeMaterial(plastic)}, {0, 0, 0},
                                       {1.0f, kPoolDiameter, 1.0f}, false);
    tub.transform().SetParent(&pool.transform());
    tub.layer = Physics::IgnoreRaycastLayer;
    CreateShadow(engine, {0.0f, -0.12f, 0.0f}, {1.35f, 1.35f}, &pool.transform());
    pool.SetActive(false);

    // ---- Flare: a dark puddle that glows at its edges in its highlight colour
    SlimeLook flare;
    flare.body = assets.PredefinedSlimeTexture(18);
    flare.tiling = {3.0f, 3.0f};
    flare.environment = assets.Studio(7);
    flare.shininess = 200.0f;
    flare.reflectivity = 0.15f;
    flare.rim = 1.0f;
    flare.subsurface = 0.0f;
    auto flareMaterial = MakeSlimeMaterial(flare);
    flareMaterial->SetFloat("_TintedEdge", 1.0f);
    flareMaterial->SetFloat("_BumpScale", 0.5f);
    GameObject& flareSlime = CreatePuddle(engine, "Flare Slime", flareMaterial);

    // ---- Glitter: a puddle of flakes that flash one by one as it moves
    SlimeLook glitter;
    glitter.body = assets.PredefinedSlimeTexture(20);
    glitter.tiling = {5.0f, 5.0f};
    glitter.environment = assets.Studio(2);
    glitter.shininess = 420.0f;
    glitter.reflectivity = 0.45f;
    glitter.rim = 0.3f;
    glitter.subsurface = 0.35f;
    GameObject& glitterSlime = CreatePuddle(engine, "Glitter Slime", MakeSlimeMaterial(glitter));

    // ---- the loader
    SlimeMaking& making = engine.CreateObject("Slime Making").AddComponent<SlimeMaking>();
    making.sphereCamera = &sphereCamera.gameObject();
    making.planeCamera = &planeCamera.gameObject();
    making.classicSlime = &pool;
    making.flareSlime = &flareSlime;
    making.glitterSlime = &glitterSlime;
    making.slimeObjects = std::move(deformers);
    making.directionLight = &light;
    making.meshDeformerInput = &deformerInput;
    for (int i = 0; i < kPredefinedSkinCount; ++i) {
        making.PreDefineSlimeTextures.push_back(assets.PredefinedSlimeTexture(i));
        // Eight environments, repeated: one list entry for every texture number.
        making.ClassicSlimeCubemap.push_back(assets.Studio(i % 8));
    }
    for (int k = 0; k < kDesignedSkinCount; ++k)
        making.UserCreatedSlimeTextures.push_back(assets.DesignedSlimeTexture(k));
    for (DecorationPattern pattern :
         {DecorationPattern::Sprinkles, DecorationPattern::Glitter, DecorationPattern::Dots})
        making.DecorationItems.push_back(assets.Decoration(pattern));

    Canvas& canvas = CreateCanvas(engine, "Canvas");
    CreateLabel(engine, "Hint Shadow", canvas.transform(), "Poke the slime", 34, TextAnchor::MiddleCenter,
                {0.2f, 0.25f, 0.5f, 0.22f}, {0.5f, 1.0f}, {2.0f, -56.0f}, {800.0f, 56.0f});
    CreateLabel(engine, "Hint", canvas.transform(), "Poke the slime", 34, TextAnchor::MiddleCenter,
                {1.0f, 1.0f, 1.0f, 0.95f}, {0.5f, 1.0f}, {0.0f, -54.0f}, {800.0f, 56.0f});

    // ---- the ways on: home (the button and the back key), and a new design behind a rewarded video
    AdManager& adManager = engine.CreateObject("Ad Manager").AddComponent<AdManager>();
    ConfigureAdManager(adManager);
    Transform& ui = canvas.transform();
    CreateMenuButton(engine, "Home", ui, "Home", {0.0f, 1.0f}, {100.0f, -54.0f}, {150.0f, 64.0f}, menu::kLilac,
                     {[&engine] { engine.LoadScene("mainScene"); }});
    engine.CreateObject("Back Key").AddComponent<BackKeyLoads>().sceneName = "mainScene";
    Transform* card = nullptr;
    GameObject& prompt = CreateMenuPanel(engine, "New Slime Prompt", ui, "A new slime", {620, 340}, &card);
    CreateLabel(engine, "Body", *card, "Watch a short video to design another slime.", 26, TextAnchor::MiddleCenter,
                menu::kSoftInk, {0.5f, 0.5f}, {0.0f, 20.0f}, {520.0f, 90.0f});
    CreateSlimeButtonWatchRewardedVideo& offer = prompt.AddComponent<CreateSlimeButtonWatchRewardedVideo>();
    offer.CreateSlimePanel = &prompt;
    CreateMenuButton(engine, "Watch", *card, "Watch", {0.5f, 0.0f}, {-125.0f, 62.0f}, {220.0f, 72.0f}, menu::kPink,
                     {OperationCall(offer, "UnlockButton")});
    CreateMenuButton(engine, "Not now", *card, "Not now", {0.5f, 0.0f}, {125.0f, 62.0f}, {220.0f, 72.0f}, menu::kQuiet,
                     {OperationCall(offer, "CancelButton")});
    prompt.SetActive(false);
    Ref<GameObject> promptRef(prompt);
    CreateMenuButton(engine, "New Slime", ui, "New slime", {1.0f, 1.0f}, {-120.0f, -54.0f}, {190.0f, 64.0f},
                     menu::kPink, {[promptRef] {
                         if (promptRef) promptRef->SetActive(true);
                     }});
}

}  // namespace squish
