// "Scene": the play scene. A spring-deformer slime with a sprinkle layer over its body, and the
// Classic slime's rippling surface in a round tub beside it, side by side under one camera until
// the slime loader picks one of them.
#include "content/assets.h"
#include "content/build.h"
#include "content/scene_kit.h"
#include "platform/audio.h"
#include "platform/mesh.h"
#include "platform/physics.h"
#include "simulation/meld_dynamic_ripple.h"
#include "simulation/mesh_deformer.h"
#include "simulation/mesh_deformer_input.h"

namespace squish {

namespace {

constexpr Color kBackdrop{0.80f, 0.84f, 0.99f, 1.0f};

}  // namespace

void BuildPlayScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();

    CreateCamera(engine, "Main Camera", {0.0f, 2.25f, -3.3f}, Quaternion::Euler(33.0f, 0.0f, 0.0f), 40.0f, kBackdrop);
    CreateDirectionalLight(engine, Quaternion::Euler(45.0f, 30.0f, 0.0f), 1.0f, {1.0f, 0.97f, 0.94f, 1.0f});
    // A cool back light: the sheen that runs over the ripples and the rim of the slime.
    CreateDirectionalLight(engine, Quaternion::Euler(28.0f, 200.0f, 0.0f), 0.3f, {0.85f, 0.9f, 1.0f, 1.0f});
    engine.CreateObject("Audio Listener").AddComponent<AudioListener>();

    // ---- the deformer slime: decoration layer in slot 0 over the body in slot 1
    SlimeLook shiny;
    shiny.body = assets.BodyTexture(0);
    shiny.tiling = {3.0f, 2.0f};
    shiny.environment = assets.Studio(0);
    auto body = MakeSlimeMaterial(shiny);
    auto sprinkles = MakeDecorationMaterial(assets.Decoration(DecorationPattern::Sprinkles), {2.0f, 2.0f});
    GameObject& deformer = CreateMeshObject(engine, "Deformer Slime", assets.Sphere(MeshDetail::Medium),
                                            {sprinkles, body}, {-1.25f, 0.05f, 0.35f}, {1.6f, 1.6f, 1.6f});
    // The Shiny slime's feel: firm while held, a little looser when let go.
    MeshDeformer& springs = deformer.AddComponent<MeshDeformer>();
    springs.springForce = 20.0f;
    springs.dampingDown = 7.0f;
    springs.dampingUp = 10.48f;
    MeshDeformerInput& deformerInput = engine.CreateObject("Mesh Deformer Input").AddComponent<MeshDeformerInput>();
    deformerInput.force = 4.1f;
    deformerInput.forceOffset = 0.1f;
    CreateShadow(engine, {-1.25f, -0.74f, 0.4f}, {2.2f, 1.9f});

    // ---- the Classic slime: a ripple surface in a tub, flat along y
    SlimeLook classic;
    classic.body = assets.BodyTexture(3);
    classic.tiling = {1.2f, 1.2f};
    classic.environment = assets.Studio(3);
    classic.reflectivity = 0.4f;
    classic.shininess = 700.0f;
    const Vector3 poolAt{1.3f, -0.35f, 0.45f};
    constexpr float kPoolDiameter = 2.1f;
    GameObject& pool = CreateMeshObject(engine, "Classic Slime", assets.RipplePool(), {MakeSlimeMaterial(classic)},
                                        poolAt, {kPoolDiameter, 1.0f, kPoolDiameter});
    pool.AddComponent<ModifyObject>();
    MeldDynamicRipple& ripple = pool.AddComponent<MeldDynamicRipple>();
    ripple.cols = 101;  // about one cell per vertex of the 100 x 100 quad surface
    ripple.rows = 101;
    ripple.damping = 0.56f;  // the Classic slime: a wake that dies within a few steps
    ripple.InputForce = 0.1f;
    ripple.DropsPerSec = 0.0f;
    ripple.scale = 1.5f;

    SlimeLook plastic;
    plastic.body = nullptr;
    plastic.tint = {0.98f, 0.97f, 1.0f, 1.0f};
    plastic.environment = assets.Studio(5);
    plastic.reflectivity = 0.5f;
    plastic.subsurface = 0.1f;
    plastic.rim = 0.15f;
    GameObject& rim = CreateMeshObject(engine, "Tub", assets.PoolRim(), {MakeSlimeMaterial(plastic)}, poolAt,
                                       {kPoolDiameter, kPoolDiameter, kPoolDiameter}, false);
    rim.layer = Physics::IgnoreRaycastLayer;
    CreateShadow(engine, {poolAt.x, poolAt.y - 0.12f, poolAt.z}, {kPoolDiameter * 1.35f, kPoolDiameter * 1.35f});

    Canvas& canvas = CreateCanvas(engine, "Canvas");
    CreateLabel(engine, "Hint Shadow", canvas.transform(), "Poke the ball, stir the goo", 34, TextAnchor::MiddleCenter,
                {0.2f, 0.25f, 0.5f, 0.22f}, {0.5f, 1.0f}, {2.0f, -56.0f}, {800.0f, 56.0f});
    CreateLabel(engine, "Hint", canvas.transform(), "Poke the ball, stir the goo", 34, TextAnchor::MiddleCenter,
                {1.0f, 1.0f, 1.0f, 0.95f}, {0.5f, 1.0f}, {0.0f, -54.0f}, {800.0f, 56.0f});
}

}  // namespace squish
