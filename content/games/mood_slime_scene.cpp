// "GameScene5", Mood Slime: a pearly jelly slime that changes colour as it is squeezed. The longer
// and the more fingers press it, the faster its colour runs round the rainbow, and the squelch
// rises in pitch; left alone, it keeps the colour it reached.
#include <algorithm>

#include "content/assets.h"
#include "content/build.h"
#include "content/games/game_kit.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "simulation/jellyfier.h"
#include "simulation/raycaster.h"

namespace squish {

namespace {

// Runs the slime's colour round the hue circle while pointers hold it: kTurnsPerSecond for each
// pointer on it, and the squish loop's pitch follows the speed.
class MoodColour : public Component {
public:
    Ref<MeshRenderer> body;
    Ref<AudioSource> squish;
    float hue = 0.55f;  // turns
    static constexpr float kTurnsPerSecond = 0.22f;
    static constexpr float kSaturation = 0.55f;

    void Start() override { Paint(); }
    void Update() override {
        const Input& input = engine().input;
        int pressing = 0;
        if (input.touchCount() > 0) {
            for (const Touch& t : input.touches())
                if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled &&
                    games::ObjectUnder(t.position) == &gameObject())
                    ++pressing;
        } else if (input.GetMouseButton(0) &&
                   games::ObjectUnder({input.mousePosition().x, input.mousePosition().y}) == &gameObject()) {
            pressing = 1;
        }
        const float speed = kTurnsPerSecond * static_cast<float>(pressing);
        hue += speed * engine().time.deltaTime;
        if (squish) squish->pitch = 1.0f + std::min(0.6f, speed);
        if (pressing > 0) Paint();
    }

private:
    void Paint() {
        if (!body) return;
        const Color c = games::Hsv(hue, kSaturation, 1.0f);
        body->material()->color = c;
    }
};

}  // namespace

void BuildMoodSlimeScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();
    games::StageLook look;
    look.backdrop = {0.93f, 0.93f, 0.96f, 1.0f};
    look.cameraAt = {0.0f, 0.9f, -6.0f};
    look.pitch = 9.0f;
    look.viewHeight = 1.7f;
    look.ink = {0.3f, 0.3f, 0.42f, 1.0f};
    games::CreateStage(engine, look, "Mood Slime", "Squeeze it to change its colour");

    SlimeLook pearl = games::GameLook(7, {1.5f, 1.5f});
    pearl.body = nullptr;  // plain: the colour is the whole look
    pearl.reflectivity = 0.65f;
    pearl.subsurface = 0.7f;
    GameObject& slime = CreateMeshObject(engine, "Mood Slime", assets.JellyBlob(), {MakeSlimeMaterial(pearl)},
                                         {0.0f, 0.0f, 0.0f}, {2.4f, 2.4f, 2.4f});
    Jellyfier& jelly = slime.AddComponent<Jellyfier>();
    jelly.bounceSpeed = 30.0f;
    jelly.stiffness = 3.0f;
    CreateShadow(engine, {0.0f, -0.72f, 0.05f}, {3.0f, 2.0f});
    Raycaster& hand = games::CreateJellyInput(engine);

    MoodColour& mood = slime.AddComponent<MoodColour>();
    mood.body = slime.GetComponent<MeshRenderer>();
    mood.squish = hand.loopReleaseSounds[0];
}

}  // namespace squish
