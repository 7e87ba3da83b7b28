// "GameScene8", Balloon Slime: a bubble-gum slime you blow up. Hold a finger on it and it swells
// with a rush of air; hold too long and it pops in a burst of sparkles, then a new one grows. Let
// go in time and it slowly goes down again.
#include <algorithm>
#include <cmath>

#include "content/assets.h"
#include "content/build.h"
#include "content/games/game_kit.h"
#include "content/games/game_sounds.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "simulation/mesh_deformer.h"
#include "simulation/mesh_deformer_input.h"

namespace squish {

namespace {

// Swells while held, sinks back when let go and pops at the limit. Update settles size first and
// derives the object's scale and position from it last, so size is the value to change.
class Balloon : public Component {
public:
    Ref<AudioSource> air;  // the looping rush of air
    Ref<AudioSource> pop;
    Ref<ParticleSystem> burst;
    float size = kSmallest;  // world units across

    static constexpr float kSmallest = 1.1f;
    // Holding from 1.1 at 0.75 a second reaches this after about 2.9 seconds.
    static constexpr float kPopAt = 3.3f;
    static constexpr float kGrowPerSecond = 0.75f;
    static constexpr float kShrinkPerSecond = 0.3f;

    void Update() override {
        const Input& input = engine().input;
        const float dt = engine().time.deltaTime;
        const Vector3 p = input.mousePosition();
        // The press has to begin on the balloon; after that the finger may slide off and blowing
        // goes on until release.
        if (input.GetMouseButtonDown(0) && games::ObjectUnder({p.x, p.y}) == &gameObject()) blowing_ = true;
        if (!input.GetMouseButton(0)) blowing_ = false;
        // Blocks blowing while a new balloon grows. As blowing_ is set only on the press itself, a
        // finger held through the pop has to lift and press again.
        if (regrow_ > 0.0f) {
            regrow_ -= dt;
            blowing_ = false;
        }
        if (blowing_) {
            size += kGrowPerSecond * dt;
            if (air && !air->isPlaying()) air->Play();
            // Rises from 0.7 at the smallest size to 1.2 at popping; size 2.2 gives 0.95.
            if (air) air->pitch = 0.7f + 0.5f * (size - kSmallest) / (kPopAt - kSmallest);
            if (size >= kPopAt) Pop();
        } else {
            if (air && air->isPlaying()) air->Stop();
            // The floor lies a hair under kSmallest, so at rest the next line lifts the size back
            // to exactly 1.1.
            size = std::max(regrow_ > 0.0f ? 0.0f : kSmallest * 0.999f, size - kShrinkPerSecond * dt);
            if (regrow_ <= 0.0f && size < kSmallest) size = std::min(kSmallest, size + 1.5f * dt + 0.001f);
        }
        // Overrides the size worked out above, also in the frame of the pop: it starts at 5 % of
        // 1.1 and is 0.55 with 0.6 seconds left.
        if (regrow_ > 0.0f) size = kSmallest * std::clamp(1.0f - regrow_ / kRegrowTime, 0.05f, 1.0f);
        // A soft wobble on top of the size, quicker and smaller as the skin tightens.
        wobble_ += dt * (5.0f + 3.0f * size);
        // The phase is summed up frame by frame, so a change of size alters the wobble's speed
        // without a jump. Height and width move in opposite directions.
        const float w = 0.02f * std::sin(wobble_);
        transform().localScale = {size * (1.0f + w), size * (1.0f - w), size * (1.0f + w)};
        // Keeps the underside at about -0.9, the height of the shadow: size 1.1 puts the centre at
        // -0.35, size 3.3 at 0.75.
        transform().localPosition = {0.0f, size * 0.5f - 0.9f, 0.0f};
    }
    bool popped() const { return regrow_ > 0.0f; }

private:
    static constexpr float kRegrowTime = 1.2f;
    void Pop() {
        blowing_ = false;
        if (air) air->Stop();
        if (pop) pop->Play();
        if (burst) {
            // The sparks live in world space, so the system has to be at the balloon before it
            // emits.
            burst->transform().SetPosition(transform().position());
            burst->Emit(140);
        }
        regrow_ = kRegrowTime;
    }
    bool blowing_ = false;
    float regrow_ = 0.0f;
    float wobble_ = 0.0f;
};

}  // namespace

void BuildBalloonSlimeScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();
    games::StageLook look;
    look.backdrop = {1.0f, 0.88f, 0.94f, 1.0f};
    look.cameraAt = {0.0f, 1.0f, -6.0f};
    look.pitch = 4.0f;
    look.viewHeight = 2.2f;
    look.ink = {0.6f, 0.2f, 0.4f, 1.0f};
    games::CreateStage(engine, look, "Balloon Slime", "Hold to blow it up... how big dare you go?");

    SlimeLook gum = games::GameLook(0, {2.0f, 2.0f}, {1.0f, 0.6f, 0.8f, 1.0f});
    // Drops the body texture that GameLook chose, so the pink tint stands alone.
    gum.body = nullptr;
    gum.reflectivity = 0.5f;
    gum.subsurface = 0.8f;
    GameObject& balloon = CreateMeshObject(engine, "Balloon", assets.Sphere(MeshDetail::Medium),
                                           {MakeSlimeMaterial(gum)}, {0.0f, -0.35f, 0.0f}, Vector3::One());
    MeshDeformer& skin = balloon.AddComponent<MeshDeformer>();
    skin.springForce = 35.0f;
    skin.dampingDown = 6.0f;
    skin.dampingUp = 5.0f;
    MeshDeformerInput& press = engine.CreateObject("Mesh Deformer Input").AddComponent<MeshDeformerInput>();
    press.force = 2.5f;
    press.forceOffset = 0.1f;
    CreateShadow(engine, {0.0f, -0.9f, 0.1f}, {2.6f, 1.8f});

    AudioSource& air = balloon.AddComponent<AudioSource>();
    air.clip = games::InflateLoop();
    air.loop = true;
    air.playOnAwake = false;
    air.volume = 0.6f;
    AudioSource& pop = balloon.AddComponent<AudioSource>();
    pop.clip = games::BalloonPop();
    pop.playOnAwake = false;

    GameObject& burstObject = engine.CreateObject("Burst");
    burstObject.layer = Physics::IgnoreRaycastLayer;
    ParticleSystem& burst = burstObject.AddComponent<ParticleSystem>();
    burst.playOnAwake = false;
    // No steady stream: sparks come from the Emit call in Pop, whose 140 fit under the maximum of
    // 300.
    burst.rateOverTime = 0.0f;
    burst.simulationSpace = ParticleSimulationSpace::World;
    burst.shape = ParticleShape::Sphere;
    burst.shapeRadius = 0.6f;
    burst.startLifetime = 1.0f;
    burst.startSpeed = 3.0f;
    burst.startSize = 0.2f;
    burst.gravityModifier = 0.3f;
    burst.maxParticles = 300;
    burst.startColor = {1.0f, 0.7f, 0.88f, 1.0f};
    burst.material = games::ParticleMaterial(Color::White());

    Balloon& feel = balloon.AddComponent<Balloon>();
    feel.air = &air;
    feel.pop = &pop;
    feel.burst = &burst;
}

}  // namespace squish
