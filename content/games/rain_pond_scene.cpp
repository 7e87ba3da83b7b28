// "GameScene1", Rain Pond: a round pond of teal goo under a light rain. Each drop rings out and
// spreads its rings; a finger drawn through the pond leaves a wake, and a tap drops a big splash.
#include "content/assets.h"
#include "content/build.h"
#include "content/games/game_kit.h"
#include "content/games/game_sounds.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "simulation/meld_dynamic_ripple.h"

namespace squish {

namespace {

// Rain over the pond: a drop every 0.25 .. 0.9 s at a random cell, each with its drip; a tap on
// the pond is a big drop where the finger lands.
class RainCloud : public Component {
public:
    Ref<MeldDynamicRipple> pond;
    Ref<AudioSource> drips;
    float dropForce = 1.2f;
    float tapForce = 1.8f;

    void Update() override {
        if (!pond || pond->cols < 3 || pond->rows < 3) return;
        wait_ -= engine().time.deltaTime;
        if (wait_ <= 0.0f) {
            wait_ = engine().random.Range(0.25f, 0.9f);
            const int x = engine().random.Range(3, pond->cols - 3);
            const int y = engine().random.Range(3, pond->rows - 3);
            pond->splashAtPoint(x, y, dropForce);
            Play(engine().random.Range(0, 4), 0.35f);
        }
        if (!engine().input.GetMouseButtonDown(0)) return;
        const Vector3 p = engine().input.mousePosition();
        const Camera* camera = Camera::main();
        RaycastHit hit;
        if (!camera || !Physics::Raycast(engine(), camera->ScreenPointToRay(p), hit) || !hit.collider ||
            &hit.collider->gameObject() != &pond->gameObject())
            return;
        const int x = static_cast<int>((1.0f - hit.textureCoord.x) * static_cast<float>(pond->cols - 1));
        const int y = static_cast<int>(hit.textureCoord.y * static_cast<float>(pond->rows - 1));
        pond->splashAtPoint(x, y, tapForce);
        Play(engine().random.Range(0, 4), 1.0f);
    }

private:
    void Play(int variant, float volume) {
        if (drips) drips->PlayOneShot(games::Drip(variant), volume);
    }
    float wait_ = 0.4f;
};

}  // namespace

void BuildRainPondScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();
    games::StageLook look;
    look.backdrop = {0.72f, 0.86f, 0.93f, 1.0f};
    look.cameraAt = {0.0f, 4.2f, -4.6f};
    look.pitch = 42.0f;
    look.viewHeight = 1.75f;
    look.ink = {0.15f, 0.3f, 0.4f, 1.0f};
    games::CreateStage(engine, look, "Rain Pond", "Draw through the pond, tap for a big splash");

    SlimeLook water = games::GameLook(3, {1.0f, 1.0f}, {0.3f, 0.72f, 0.78f, 1.0f});
    water.body = nullptr;
    water.reflectivity = 0.55f;
    water.shininess = 800.0f;
    constexpr float kDiameter = 3.4f;
    GameObject& pool = CreateMeshObject(engine, "Pond", assets.RipplePool(), {MakeSlimeMaterial(water)},
                                        {0.0f, 0.0f, 0.0f}, {kDiameter, 1.0f, kDiameter});
    pool.AddComponent<ModifyObject>();
    MeldDynamicRipple& ripple = pool.AddComponent<MeldDynamicRipple>();
    ripple.cols = 101;
    ripple.rows = 101;
    ripple.damping = 0.985f;  // rings travel across the pond before they fade
    ripple.InputForce = 0.12f;
    ripple.DropsPerSec = 0.0f;
    ripple.scale = 0.5f;

    SlimeLook stone = games::GameLook(5, {2.0f, 2.0f}, {0.85f, 0.82f, 0.78f, 1.0f});
    stone.reflectivity = 0.2f;
    GameObject& rim = CreateMeshObject(engine, "Pond Rim", assets.PoolRim(), {MakeSlimeMaterial(stone)},
                                       {0.0f, 0.0f, 0.0f}, {kDiameter, kDiameter, kDiameter}, false);
    rim.layer = Physics::IgnoreRaycastLayer;
    CreateShadow(engine, {0.0f, -0.45f, 0.0f}, {kDiameter * 1.35f, kDiameter * 1.35f});

    GameObject& cloud = engine.CreateObject("Rain");
    AudioSource& drips = cloud.AddComponent<AudioSource>();
    drips.playOnAwake = false;
    RainCloud& rain = cloud.AddComponent<RainCloud>();
    rain.pond = &ripple;
    rain.drips = &drips;
}

}  // namespace squish
