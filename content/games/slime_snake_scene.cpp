// "GameScene10", Slime Snake: a chain of jelly beads that slithers after the finger across a
// sandy tray, each bead following the one before it. Left alone it wanders in lazy loops.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "content/assets.h"
#include "content/build.h"
#include "content/games/game_kit.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/physics.h"

namespace squish {

namespace {

class Snake : public Component {
public:
    std::vector<Ref<GameObject>> beads;          // head first
    Ref<AudioSource> slither;                    // looping, heard while the head moves fast
    Vector3 target;                              // where the head is going (on the tray, y = 0)
    static constexpr float kHeadSpeed = 3.2f;    // world units / s
    static constexpr float kGap = 0.26f;         // world units between bead centres
    static constexpr Vector2 kTray{3.6f, 1.8f};  // half extents of where the head may go

    void Update() override {
        const Input& input = engine().input;
        const float dt = engine().time.deltaTime;
        Vector3 onTray;
        const Vector3 p = input.mousePosition();
        wander_ += dt * 0.6f;
        if (input.GetMouseButton(0) && games::PointerOnPlane({p.x, p.y}, 0.0f, onTray)) {
            target = {std::clamp(onTray.x, -kTray.x, kTray.x), 0.0f, std::clamp(onTray.z, -kTray.y, kTray.y)};
            idle_ = 0.0f;
        } else if ((idle_ += dt) > 1.5f) {
            target = {std::cos(wander_) * 2.2f, 0.0f, std::sin(wander_ * 2.0f) * 0.9f};
        }
        if (beads.empty() || !beads[0]) return;
        Transform& head = beads[0]->transform();
        const Vector3 to = target - head.localPosition;
        const float distance = to.Magnitude();
        const float step = std::min(distance, kHeadSpeed * dt);
        if (distance > 1e-4f) head.localPosition = head.localPosition + to * (step / distance);
        const float speed = dt > 0.0f ? step / dt : 0.0f;
        // Each bead keeps its gap behind the one before it, and bobs a little as the wave passes.
        for (size_t i = 1; i < beads.size(); ++i) {
            if (!beads[i] || !beads[i - 1]) continue;
            const Vector3 lead = beads[i - 1]->transform().localPosition;
            Vector3 here = beads[i]->transform().localPosition;
            Vector3 d = here - lead;
            d.y = 0.0f;
            const float m = d.Magnitude();
            if (m > kGap) here = lead + d * (kGap / m);
            here.y = 0.04f * std::sin(wander_ * 9.0f - static_cast<float>(i) * 0.8f) * std::min(1.0f, speed);
            beads[i]->transform().localPosition = here;
        }
        if (slither) {
            slither->volume = std::min(1.0f, speed / kHeadSpeed);
            if (speed > 0.3f && !slither->isPlaying()) slither->Play();
            if (speed <= 0.3f && slither->isPlaying()) slither->Stop();
        }
    }

private:
    float wander_ = 0.0f;
    float idle_ = 10.0f;
};

}  // namespace

void BuildSlimeSnakeScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();
    games::StageLook look;
    look.backdrop = {0.98f, 0.93f, 0.8f, 1.0f};
    look.cameraAt = {0.0f, 5.0f, -4.2f};
    look.pitch = 52.0f;
    look.viewHeight = 2.2f;
    look.ink = {0.45f, 0.32f, 0.12f, 1.0f};
    games::CreateStage(engine, look, "Slime Snake", "Lead the snake around with your finger");

    SlimeLook sand = games::GameLook(2, {9.0f, 8.0f}, {1.0f, 0.9f, 0.7f, 1.0f});
    sand.reflectivity = 0.05f;
    sand.shininess = 10.0f;
    GameObject& tray = CreateMeshObject(engine, "Tray", assets.Quad(), {MakeSlimeMaterial(sand)}, {0.0f, -0.15f, 0.0f},
                                        {14.0f, 12.0f, 1.0f}, false);
    tray.transform().localRotation = Quaternion::Euler(90.0f, 0.0f, 0.0f);
    tray.layer = Physics::IgnoreRaycastLayer;

    GameObject& snakeObject = engine.CreateObject("Snake");
    Snake& snake = snakeObject.AddComponent<Snake>();
    constexpr int kBeads = 14;
    for (int i = 0; i < kBeads; ++i) {
        const float t = static_cast<float>(i) / (kBeads - 1);
        const float s = 0.42f - 0.2f * t;  // the head biggest, the tail thin
        SlimeLook jelly = games::GameLook(i % 4, {1.0f, 1.0f}, games::Hsv(0.3f + 0.25f * t, 0.55f, 1.0f));
        jelly.body = nullptr;
        GameObject& bead = CreateMeshObject(
            engine, i == 0 ? "Snake Head" : "Bead " + std::to_string(i), assets.Sphere(MeshDetail::Low),
            {MakeSlimeMaterial(jelly)}, {-static_cast<float>(i) * Snake::kGap, 0.0f, 0.0f}, {s, s * 0.8f, s}, false);
        bead.layer = Physics::IgnoreRaycastLayer;
        CreateShadow(engine, {0.0f, -0.18f / s, 0.0f}, {1.4f, 1.4f}, &bead.transform());
        snake.beads.emplace_back(&bead);
    }
    snake.target = {1.0f, 0.0f, 0.0f};
    AudioSource& slither = snakeObject.AddComponent<AudioSource>();
    slither.clip = assets.SquishLoop();
    slither.loop = true;
    slither.playOnAwake = false;
    slither.pitch = 1.4f;
    snake.slither = &slither;
}

}  // namespace squish
