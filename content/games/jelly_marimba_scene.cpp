// "GameScene6", Jelly Marimba: seven round jelly pads in a rainbow row, one note of a C major
// scale each. Tap a pad to dent it and play its note; slide a finger across to play a run.
#include <string>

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

// Plays the note of the pad a pointer lands on or slides onto (each touch keeps its pad, so one
// pad sounds once per arrival).
class PadPlayer : public Component {
public:
    void Update() override {
        const Input& input = engine().input;
        if (input.touchCount() > 0) {
            for (const Touch& t : input.touches()) {
                const bool down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
                Arrive(t.fingerId, down ? games::ObjectUnder(t.position) : nullptr);
            }
            return;
        }
        const Vector3 p = input.mousePosition();
        Arrive(-1, input.GetMouseButton(0) ? games::ObjectUnder({p.x, p.y}) : nullptr);
    }

private:
    void Arrive(int pointer, GameObject* pad) {
        GameObject*& last = pointer < 0 ? mousePad_ : touchPads_[static_cast<size_t>(pointer & 15)];
        if (pad == last) return;
        last = pad;
        if (!pad) return;
        if (auto* note = pad->GetComponent<AudioSource>()) note->Play();
    }
    GameObject* mousePad_ = nullptr;
    GameObject* touchPads_[16] = {};
};

}  // namespace

void BuildJellyMarimbaScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();
    games::StageLook look;
    look.backdrop = {0.97f, 0.92f, 0.8f, 1.0f};
    look.cameraAt = {0.0f, 3.2f, -5.4f};
    look.pitch = 32.0f;
    look.viewHeight = 2.2f;
    look.ink = {0.45f, 0.3f, 0.15f, 1.0f};
    games::CreateStage(engine, look, "Jelly Marimba", "Tap the pads, or slide across them to play");

    SlimeLook wood = games::GameLook(5, {4.0f, 1.0f}, {0.8f, 0.56f, 0.36f, 1.0f});
    wood.body = nullptr;
    wood.reflectivity = 0.15f;
    wood.shininess = 40.0f;
    GameObject& board = CreateMeshObject(engine, "Board", assets.Quad(), {MakeSlimeMaterial(wood)}, {0.0f, -0.2f, 0.0f},
                                         {7.4f, 1.9f, 1.0f}, false);
    board.transform().localRotation = Quaternion::Euler(90.0f, 0.0f, 0.0f);
    board.layer = Physics::IgnoreRaycastLayer;

    static constexpr int kScale[] = {0, 2, 4, 5, 7, 9, 11};  // C major from C5
    for (int i = 0; i < 7; ++i) {
        SlimeLook jelly = games::GameLook(i + 2, {1.0f, 1.0f}, games::Hsv(static_cast<float>(i) / 7.0f, 0.6f, 1.0f));
        jelly.body = nullptr;
        const float x = (static_cast<float>(i) - 3.0f) * 0.98f;
        GameObject& pad = CreateMeshObject(engine, "Pad " + std::to_string(i + 1), assets.Sphere(MeshDetail::Low),
                                           {MakeSlimeMaterial(jelly)}, {x, 0.0f, 0.0f}, {0.86f, 0.42f, 0.86f});
        MeshDeformer& springs = pad.AddComponent<MeshDeformer>();
        springs.springForce = 60.0f;
        springs.dampingDown = 6.0f;
        springs.dampingUp = 4.0f;
        AudioSource& note = pad.AddComponent<AudioSource>();
        note.clip = games::Marimba(kScale[i]);
        note.playOnAwake = false;
        CreateShadow(engine, {x, -0.19f, 0.03f}, {1.1f, 1.1f});
    }
    MeshDeformerInput& press = engine.CreateObject("Mesh Deformer Input").AddComponent<MeshDeformerInput>();
    press.force = 5.0f;
    press.forceOffset = 0.05f;
    engine.CreateObject("Pad Player").AddComponent<PadPlayer>();
}

}  // namespace squish
