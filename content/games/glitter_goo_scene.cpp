// "GameScene4", Glitter Goo: a deep violet jelly slime full of glitter, under a dark sky. Where a
// finger presses, it dents and sparks fly up out of the goo with little twinkles.
#include <algorithm>

#include "content/assets.h"
#include "content/build.h"
#include "content/games/game_kit.h"
#include "content/games/game_sounds.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "simulation/jellyfier.h"
#include "simulation/raycaster.h"

namespace squish {

namespace {

// Sparks at every pointer held on the slime: the spark system moves to the press and emits, and
// a twinkle sounds every kTwinkleEvery seconds of pressing.
class Sparkler : public Component {
public:
    Ref<GameObject> slime;
    Ref<ParticleSystem> sparks;
    Ref<AudioSource> chimes;
    static constexpr float kTwinkleEvery = 0.35f;  // s
    static constexpr int kSparksPerFrame = 3;

    void Update() override {
        const Camera* camera = Camera::main();
        const Input& input = engine().input;
        // Without a press the wait drops to zero, so the next press on the goo twinkles in its
        // first frame.
        if (!camera || !slime || !sparks || !input.GetMouseButton(0)) {
            untilTwinkle_ = 0.0f;
            return;
        }
        RaycastHit hit;
        const Ray ray = camera->ScreenPointToRay(input.mousePosition());
        // Missing the goo leaves the wait untouched: a finger that slides off and back while held
        // resumes the old countdown.
        if (!Physics::Raycast(engine(), ray, hit) || !hit.collider || &hit.collider->gameObject() != slime.get())
            return;
        // The small step along the surface normal starts the sparks just outside the goo.
        sparks->transform().SetPosition(hit.point + hit.normal * 0.05f);
        sparks->Emit(kSparksPerFrame);
        untilTwinkle_ -= engine().time.deltaTime;
        if (untilTwinkle_ <= 0.0f) {
            untilTwinkle_ = kTwinkleEvery;
            // The clip lasts 0.6 s but the wait is 0.35 s, so during a long press one twinkle
            // starts before the last has ended.
            if (chimes) chimes->PlayOneShot(games::Twinkle(), 0.6f);
        }
    }

private:
    float untilTwinkle_ = 0.0f;
};

}  // namespace

// Builds the stage, the goo and its jelly input first, then the sparks. Denting and sparkling are
// separate: the jelly input handles the dent, while Sparkler casts its own ray and needs the
// references set at the end.
void BuildGlitterGooScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();
    games::StageLook look;
    look.backdrop = {0.16f, 0.12f, 0.3f, 1.0f};
    look.cameraAt = {0.0f, 0.9f, -6.0f};
    look.pitch = 9.0f;
    look.viewHeight = 1.7f;
    look.ink = {0.95f, 0.85f, 1.0f, 1.0f};
    games::CreateStage(engine, look, "Glitter Goo", "Press the goo to make it sparkle");

    SlimeLook goo = games::GameLook(6, {2.0f, 2.0f}, {0.72f, 0.45f, 1.0f, 1.0f});
    goo.reflectivity = 0.7f;
    auto glitter =
        MakeDecorationMaterial(assets.Decoration(DecorationPattern::Glitter), {3.0f, 3.0f}, {1.0f, 0.92f, 0.7f, 1.0f});
    GameObject& slime = CreateMeshObject(engine, "Glitter Slime", assets.JellyBlob(), {glitter, MakeSlimeMaterial(goo)},
                                         {0.0f, 0.0f, 0.0f}, {2.4f, 2.4f, 2.4f});
    Jellyfier& jelly = slime.AddComponent<Jellyfier>();
    jelly.bounceSpeed = 24.0f;
    jelly.stiffness = 2.6f;
    CreateShadow(engine, {0.0f, -0.72f, 0.05f}, {3.0f, 2.0f});
    games::CreateJellyInput(engine);

    GameObject& sparkObject = engine.CreateObject("Sparks");
    // Keeps the spark object, which moves to the pressed point, out of the way of pointer rays.
    sparkObject.layer = Physics::IgnoreRaycastLayer;
    ParticleSystem& sparks = sparkObject.AddComponent<ParticleSystem>();
    sparks.playOnAwake = false;
    // With no rate and no play on awake, particles come only from Sparkler's Emit calls.
    sparks.rateOverTime = 0.0f;
    // World space lets sparks already in flight keep their course when the system jumps to a new
    // press point.
    sparks.simulationSpace = ParticleSimulationSpace::World;
    sparks.shape = ParticleShape::Sphere;
    sparks.shapeRadius = 0.08f;
    sparks.startLifetime = 0.9f;
    sparks.startSpeed = 1.4f;
    sparks.startSize = 0.14f;
    sparks.gravityModifier = 0.12f;
    // Emission is per frame, so the live count grows with frame rate: 3 * 60 * 0.9 s = 162 at 60
    // fps, and the cap is reached near 148 fps.
    sparks.maxParticles = 400;
    sparks.startColor = {1.0f, 0.9f, 0.6f, 1.0f};
    // White leaves the gold tint to startColor alone.
    sparks.material = games::ParticleMaterial(Color::White());

    GameObject& sparklerObject = engine.CreateObject("Sparkler");
    AudioSource& chimes = sparklerObject.AddComponent<AudioSource>();
    chimes.playOnAwake = false;
    Sparkler& sparkler = sparklerObject.AddComponent<Sparkler>();
    sparkler.slime = &slime;
    sparkler.sparks = &sparks;
    sparkler.chimes = &chimes;
}

}  // namespace squish
