// "GameScene2", Stress Ball: a big rubbery ball on the spring deformer. Hold a finger on it to
// squeeze a deep dent (it squelches while held); let go and it springs back with a boing.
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

// The ball's sounds and its squash: while the pointer holds the ball the squelch loops and the
// ball flattens a little; letting go plays the boing and the ball springs back to round.
class SqueezeFeel : public Component {
public:
    Ref<AudioSource> squelch;  // looping
    Ref<AudioSource> boing;
    float squash = 0.0f;  // 0 round .. 1 fully squashed

    void Update() override {
        const Input& input = engine().input;
        const float dt = engine().time.deltaTime;
        if (input.GetMouseButtonDown(0) &&
            games::ObjectUnder({input.mousePosition().x, input.mousePosition().y}) == &gameObject()) {
            held_ = true;
            if (squelch) squelch->Play();
        }
        if (held_ && !input.GetMouseButton(0)) {
            held_ = false;
            if (squelch) squelch->Stop();
            if (boing) boing->Play();
        }
        // A critically damped approach while held, an underdamped spring when let go: it wobbles.
        const float goal = held_ ? 1.0f : 0.0f;
        velocity_ += ((goal - squash) * 90.0f - velocity_ * (held_ ? 19.0f : 6.0f)) * dt;
        squash += velocity_ * dt;
        const float s = kBaseScale;
        transform().localScale = {s * (1.0f + 0.08f * squash), s * (1.0f - 0.12f * squash),
                                  s * (1.0f + 0.08f * squash)};
    }

    static constexpr float kBaseScale = 2.2f;

private:
    bool held_ = false;
    float velocity_ = 0.0f;
};

}  // namespace

void BuildStressBallScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();
    games::StageLook look;
    look.backdrop = {0.99f, 0.86f, 0.72f, 1.0f};
    look.cameraAt = {0.0f, 0.9f, -6.0f};
    look.pitch = 8.0f;
    look.viewHeight = 1.9f;
    look.ink = {0.5f, 0.25f, 0.12f, 1.0f};
    games::CreateStage(engine, look, "Stress Ball", "Hold to squeeze, let go to bounce");

    SlimeLook rubber = games::GameLook(2, {3.0f, 2.0f}, {1.0f, 0.62f, 0.35f, 1.0f});
    rubber.shininess = 90.0f;
    rubber.reflectivity = 0.25f;
    GameObject& ball = CreateMeshObject(engine, "Stress Ball", assets.Sphere(MeshDetail::Medium),
                                        {MakeSlimeMaterial(rubber)}, {0.0f, 0.0f, 0.0f},
                                        {SqueezeFeel::kBaseScale, SqueezeFeel::kBaseScale, SqueezeFeel::kBaseScale});
    MeshDeformer& springs = ball.AddComponent<MeshDeformer>();
    springs.springForce = 26.0f;
    springs.dampingDown = 9.0f;
    springs.dampingUp = 3.5f;  // wobbles after a release
    MeshDeformerInput& input = engine.CreateObject("Mesh Deformer Input").AddComponent<MeshDeformerInput>();
    input.force = 6.0f;
    input.forceOffset = 0.1f;
    CreateShadow(engine, {0.0f, -1.12f, 0.1f}, {2.9f, 2.2f});

    AudioSource& squelch = ball.AddComponent<AudioSource>();
    squelch.clip = assets.SquishLoop();
    squelch.loop = true;
    squelch.playOnAwake = false;
    AudioSource& boing = ball.AddComponent<AudioSource>();
    boing.clip = games::Boing();
    boing.playOnAwake = false;
    SqueezeFeel& feel = ball.AddComponent<SqueezeFeel>();
    feel.squelch = &squelch;
    feel.boing = &boing;
}

}  // namespace squish
