// "GameScene9", Wobble Tower: three jelly slimes stacked into a tower on a plate. Poke it and
// the whole tower sways on a spring, each slime a little more than the one under it, while the
// jellies dent and wobble; poke the side to push it the other way.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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

// A damped angular spring for the tower's lean (degrees about z and x), kicked by presses: a
// press right of the centre leans it left, one low leans it less.
class TowerSway : public Component {
public:
    std::vector<Ref<GameObject>> levels;  // bottom first: each leans by its level's share
    Ref<AudioSource> boing;
    float lean = 0.0f;                          // degrees about z
    float leanForward = 0.0f;                   // degrees about x
    static constexpr float kStiffness = 38.0f;  // 1/s^2
    static constexpr float kDamping = 2.2f;     // 1/s
    static constexpr float kKick = 60.0f;       // degrees / s per press

    void Update() override {
        const Input& input = engine().input;
        const float dt = engine().time.deltaTime;
        if (input.GetMouseButtonDown(0)) {
            const Camera* camera = Camera::main();
            RaycastHit hit;
            if (camera && Physics::Raycast(engine(), camera->ScreenPointToRay(input.mousePosition()), hit) &&
                hit.collider && IsLevel(hit.collider->gameObject())) {
                const Vector3 base = transform().position();
                const float height = std::max(0.2f, hit.point.y - base.y);
                const float side = hit.point.x - base.x;
                speed_ += -std::clamp(side * 3.0f, -1.0f, 1.0f) * kKick * std::min(1.0f, height / 1.5f) +
                          (side >= 0.0f ? -10.0f : 10.0f);
                speedForward_ += kKick * 0.3f;
                if (boing) boing->Play();
            }
        }
        speed_ += (-lean * kStiffness - speed_ * kDamping) * dt;
        lean += speed_ * dt;
        speedForward_ += (-leanForward * kStiffness - speedForward_ * kDamping) * dt;
        leanForward += speedForward_ * dt;
        for (size_t i = 0; i < levels.size(); ++i)
            if (levels[i])
                levels[i]->transform().localRotation =
                    Quaternion::Euler(leanForward * 0.4f, 0.0f, lean * (0.45f + 0.3f * static_cast<float>(i)));
    }

private:
    bool IsLevel(const GameObject& object) const {
        for (const Ref<GameObject>& level : levels)
            for (const Transform* t = &object.transform(); t; t = t->parent())
                if (level && t == &level->transform()) return true;
        return false;
    }
    float speed_ = 0.0f;
    float speedForward_ = 0.0f;
};

}  // namespace

void BuildWobbleTowerScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();
    games::StageLook look;
    look.backdrop = {0.86f, 0.88f, 1.0f, 1.0f};
    look.cameraAt = {0.0f, 2.0f, -6.0f};
    look.pitch = 10.0f;
    look.viewHeight = 2.7f;
    look.ink = {0.25f, 0.25f, 0.5f, 1.0f};
    games::CreateStage(engine, look, "Wobble Tower", "Poke the tower and watch it sway");

    SlimeLook china = games::GameLook(5, {1.0f, 1.0f}, {0.98f, 0.98f, 1.0f, 1.0f});
    china.body = nullptr;
    china.reflectivity = 0.5f;
    china.subsurface = 0.1f;
    GameObject& plate = CreateMeshObject(engine, "Plate", assets.Sphere(MeshDetail::Low), {MakeSlimeMaterial(china)},
                                         {0.0f, -0.62f, 0.0f}, {3.0f, 0.16f, 2.2f}, false);
    plate.layer = Physics::IgnoreRaycastLayer;
    CreateShadow(engine, {0.0f, -0.7f, 0.05f}, {3.6f, 2.5f});

    GameObject& tower = engine.CreateObject("Tower");
    tower.transform().localPosition = {0.0f, -0.55f, 0.0f};
    TowerSway& sway = tower.AddComponent<TowerSway>();
    // Each level is a pivot at the top of the one below, with its slime on it.
    Transform* parent = &tower.transform();
    const float sizes[] = {1.9f, 1.5f, 1.1f};
    const int bodies[] = {1, 3, 0};
    const Color tints[] = {{0.7f, 1.0f, 0.8f, 1.0f}, {1.0f, 0.85f, 0.6f, 1.0f}, {1.0f, 0.7f, 0.8f, 1.0f}};
    float below = 0.0f;
    for (int i = 0; i < 3; ++i) {
        GameObject& pivot = engine.CreateObject("Level " + std::to_string(i + 1), parent);
        pivot.transform().localPosition = {0.0f, below, 0.0f};
        const float s = sizes[i];
        GameObject& slime = CreateMeshObject(engine, "Tower Slime " + std::to_string(i + 1), assets.PebbleBlob(),
                                             {MakeSlimeMaterial(games::GameLook(bodies[i], {1.4f, 1.4f}, tints[i]))},
                                             {0.0f, 0.36f * s, 0.0f}, {s, s, s});
        slime.transform().SetParent(&pivot.transform());
        Jellyfier& jelly = slime.AddComponent<Jellyfier>();
        jelly.bounceSpeed = 36.0f;
        jelly.stiffness = 3.0f;
        sway.levels.emplace_back(&pivot);
        parent = &pivot.transform();
        below = 0.66f * s;
    }
    games::CreateJellyInput(engine);
    AudioSource& boing = tower.AddComponent<AudioSource>();
    boing.clip = games::Boing();
    boing.playOnAwake = false;
    sway.boing = &boing;
}

}  // namespace squish
