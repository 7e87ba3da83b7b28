// "GameScene3", Jelly Field: six little jelly slimes on a soft mat. Pick one up and drop it on
// another to stack them; they fall, land with a thud and wobble; a press dents any of them.
#include <algorithm>
#include <cmath>
#include <vector>

#include "content/assets.h"
#include "content/build.h"
#include "content/games/game_kit.h"
#include "content/games/game_sounds.h"
#include "platform/audio.h"
#include "simulation/jellyfier.h"
#include "simulation/raycaster.h"

namespace squish {

namespace {

// Falls to rest on the mat or on the top of a slime below it, unless the pointer holds it; lands
// with a thud and a press that makes it wobble.
class SlimeGravity : public Component {
public:
    Ref<Raycaster> hand;
    Ref<AudioSource> thud;
    float radius = 0.4f;   // world units: half the width of the slime
    float height = 0.55f;  // world units: its height when resting
    static constexpr float kFloor = 0.0f;
    static constexpr float kGravity = 14.0f;  // world units / s^2

    void Update() override {
        const bool held = hand && hand->isMouseDrag && hand->target.get() == &gameObject();
        Vector3 p = transform().localPosition;
        if (held) {
            fall_ = 0.0f;
            return;
        }
        const float rest = RestHeight(p);
        if (p.y <= rest + 1e-4f) {
            p.y = rest;
            transform().localPosition = p;
            return;
        }
        fall_ += kGravity * engine().time.deltaTime;
        p.y = std::max(rest, p.y - fall_ * engine().time.deltaTime);
        if (p.y == rest) {
            if (thud && fall_ > 1.0f) thud->PlayOneShot(games::Thud(), std::min(1.0f, fall_ / 6.0f));
            if (auto* jelly = gameObject().GetComponent<Jellyfier>())
                jelly->ApplyPressureToPoint(transform().position() + Vector3{0.0f, height, 0.0f}, 2.0f * fall_, 0.05f,
                                            0.0f, 0.0f, 1.0f, 0.01f);
            fall_ = 0.0f;
        }
        transform().localPosition = p;
    }

private:
    // The mat, or the top of the highest other slime whose footprint overlaps this one's.
    float RestHeight(Vector3 p) const {
        float rest = kFloor;
        for (SlimeGravity* other : engine().FindObjectsOfType<SlimeGravity>()) {
            if (other == this) continue;
            const Vector3 q = other->transform().localPosition;
            const float dx = q.x - p.x, dz = q.z - p.z;
            if (q.y < p.y - 0.01f && std::sqrt(dx * dx + dz * dz) < (radius + other->radius) * 0.8f)
                rest = std::max(rest, q.y + other->height * 0.82f);
        }
        return rest;
    }
    float fall_ = 0.0f;
};

}  // namespace

void BuildJellyFieldScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();
    games::StageLook look;
    look.backdrop = {0.84f, 0.95f, 0.84f, 1.0f};
    look.cameraAt = {0.0f, 2.6f, -6.0f};
    look.pitch = 22.0f;
    look.viewHeight = 2.1f;
    look.ink = {0.2f, 0.4f, 0.25f, 1.0f};
    games::CreateStage(engine, look, "Jelly Field", "Drag a jelly onto another to stack them");

    SlimeLook mat = games::GameLook(4, {3.0f, 3.0f}, {0.62f, 0.86f, 0.6f, 1.0f});
    mat.body = nullptr;
    mat.reflectivity = 0.1f;
    mat.shininess = 20.0f;
    GameObject& floor = CreateMeshObject(engine, "Mat", assets.Quad(), {MakeSlimeMaterial(mat)}, {0.0f, -0.31f, 0.6f},
                                         {14.0f, 24.0f, 1.0f}, false);
    floor.transform().localRotation = Quaternion::Euler(90.0f, 0.0f, 0.0f);
    floor.layer = Physics::IgnoreRaycastLayer;

    Raycaster& hand = games::CreateJellyInput(engine);
    AudioSource& thud = hand.gameObject().AddComponent<AudioSource>();
    thud.playOnAwake = false;

    constexpr float kSize = 0.8f;
    const Vector3 spots[] = {{-2.2f, 0.0f, 0.2f}, {-1.3f, 0.0f, 1.3f}, {-0.4f, 0.0f, 0.0f},
                             {0.6f, 0.0f, 1.2f},  {1.4f, 0.0f, 0.1f},  {2.3f, 0.0f, 1.0f}};
    for (int i = 0; i < 6; ++i) {
        SlimeLook jelly = games::GameLook(i, {1.5f, 1.5f}, games::Hsv(static_cast<float>(i) / 6.0f, 0.25f, 1.0f));
        GameObject& slime = CreateMeshObject(engine, "Jelly " + std::to_string(i + 1), assets.PebbleBlob(),
                                             {MakeSlimeMaterial(jelly)}, spots[i], {kSize, kSize, kSize});
        Jellyfier& body = slime.AddComponent<Jellyfier>();
        body.bounceSpeed = 40.0f;
        body.stiffness = 3.8f;
        body.controllable = true;
        CreateShadow(engine, {0.0f, -0.36f, 0.04f}, {1.3f, 0.9f}, &slime.transform());
        SlimeGravity& gravity = slime.AddComponent<SlimeGravity>();
        gravity.hand = &hand;
        gravity.thud = &thud;
        gravity.radius = 0.45f * kSize;
        gravity.height = 0.62f * kSize;
    }
}

}  // namespace squish
