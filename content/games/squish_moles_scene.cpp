// "GameScene7", Squish Moles: jelly blobs peek out of nine holes in a lawn. Squish one before it
// ducks back down: it flattens with a splat and the score goes up. They come faster as you score.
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
#include "simulation/jellyfier.h"

namespace squish {

namespace {

// One blob in its hole: hidden, rising, up (kStayUp seconds), sinking, or squashed.
class Mole : public Component {
public:
    enum class State { Hidden, Up, Squashed };
    State state = State::Hidden;
    float lift = 0.0f;   // 0 in the hole .. 1 fully out
    float timer = 0.0f;  // s left in this state
    float stayUp = 1.6f;

    void Pop() {
        state = State::Up;
        timer = stayUp;
    }
    // True when the blob was out far enough to be squished.
    bool Squish() {
        if (state != State::Up || lift < 0.35f) return false;
        state = State::Squashed;
        timer = 0.5f;
        if (auto* jelly = gameObject().GetComponent<Jellyfier>())
            jelly->ApplyPressureToPoint(transform().position() + Vector3{0.0f, 0.5f, 0.0f}, 14.0f, 0.08f, 0.0f, 0.0f,
                                        1.0f, 0.01f);
        return true;
    }
    void Update() override {
        const float dt = engine().time.deltaTime;
        timer -= dt;
        if (state == State::Up && timer <= 0.0f) state = State::Hidden;
        if (state == State::Squashed && timer <= 0.0f) state = State::Hidden;
        const float goal = state == State::Up ? 1.0f : 0.0f;
        lift += (goal - lift) * std::min(1.0f, dt * (state == State::Squashed ? 5.0f : 10.0f));
        const float flat = state == State::Squashed ? 0.45f : 1.0f;
        transform().localPosition = {home.x, home.y - 0.62f + 0.62f * lift, home.z};
        transform().localScale = {kSize * (2.0f - flat), kSize * flat, kSize * (2.0f - flat)};
    }
    Vector3 home;
    static constexpr float kSize = 0.7f;
};

// Pops moles out at random, takes the taps, keeps the score.
class MoleGame : public Component {
public:
    std::vector<Ref<Mole>> moles;
    Ref<Text> scoreText;
    Ref<AudioSource> sounds;
    int score = 0;

    void Update() override {
        wait_ -= engine().time.deltaTime;
        if (wait_ <= 0.0f && !moles.empty()) {
            // The first blob comes out of the middle hole, so a new player sees one at once.
            const int pick =
                first_ ? static_cast<int>(moles.size() / 2) : engine().random.Range(0, static_cast<int>(moles.size()));
            first_ = false;
            if (Mole* mole = moles[static_cast<size_t>(pick)].get(); mole && mole->state == Mole::State::Hidden) {
                mole->stayUp = std::max(0.7f, 1.6f - 0.04f * static_cast<float>(score));
                mole->Pop();
            }
            wait_ = std::max(0.35f, 1.0f - 0.02f * static_cast<float>(score)) * engine().random.Range(0.6f, 1.2f);
        }
        const Input& input = engine().input;
        if (!input.GetMouseButtonDown(0)) return;
        GameObject* hit = games::ObjectUnder({input.mousePosition().x, input.mousePosition().y});
        Mole* mole = hit ? hit->GetComponent<Mole>() : nullptr;
        if (mole && mole->Squish()) {
            ++score;
            if (sounds) sounds->PlayOneShot(games::Thud(), 1.0f);
            if (sounds) sounds->PlayOneShot(games::Drip(score), 0.5f);
            if (scoreText) scoreText->text = "Squished: " + std::to_string(score);
        }
    }

private:
    float wait_ = 0.5f;
    bool first_ = true;
};

}  // namespace

void BuildSquishMolesScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();
    games::StageLook look;
    look.backdrop = {0.75f, 0.9f, 1.0f, 1.0f};
    look.cameraAt = {0.0f, 4.0f, -5.0f};
    look.pitch = 38.0f;
    look.viewHeight = 2.0f;
    look.ink = {0.15f, 0.35f, 0.2f, 1.0f};
    games::Stage stage = games::CreateStage(engine, look, "Squish Moles", "Squish the blobs before they hide");
    Text& score = CreateLabel(engine, "Score", stage.canvas.transform(), "Squished: 0", 34, TextAnchor::MiddleLeft,
                              look.ink, {0.0f, 1.0f}, {190.0f, -150.0f}, {340.0f, 50.0f});

    SlimeLook lawn = games::GameLook(4, {3.0f, 3.0f}, {0.5f, 0.85f, 0.4f, 1.0f});
    lawn.reflectivity = 0.05f;
    lawn.shininess = 12.0f;
    GameObject& ground = CreateMeshObject(engine, "Lawn", assets.Quad(), {MakeSlimeMaterial(lawn)}, {0.0f, 0.0f, 0.0f},
                                          {12.0f, 12.0f, 1.0f}, false);
    ground.transform().localRotation = Quaternion::Euler(90.0f, 0.0f, 0.0f);
    ground.layer = Physics::IgnoreRaycastLayer;

    GameObject& gameObject = engine.CreateObject("Mole Game");
    AudioSource& sounds = gameObject.AddComponent<AudioSource>();
    sounds.playOnAwake = false;
    MoleGame& game = gameObject.AddComponent<MoleGame>();
    game.scoreText = &score;
    game.sounds = &sounds;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Vector3 at{(static_cast<float>(col) - 1.0f) * 1.7f, 0.0f, (static_cast<float>(row) - 1.0f) * 1.25f};
            // The hole: a dark soft disc; the blob rises out of it, the lawn hides what is below.
            CreateShadow(engine, {at.x, 0.01f, at.z}, {1.2f, 0.9f});
            CreateShadow(engine, {at.x, 0.012f, at.z}, {0.95f, 0.7f});
            const int i = row * 3 + col;
            SlimeLook jelly =
                games::GameLook(i, {1.2f, 1.2f}, games::Hsv(0.8f + 0.05f * static_cast<float>(i), 0.35f, 1.0f));
            GameObject& blob =
                CreateMeshObject(engine, "Mole " + std::to_string(i + 1), assets.PebbleBlob(),
                                 {MakeSlimeMaterial(jelly)}, at, {Mole::kSize, Mole::kSize, Mole::kSize});
            Jellyfier& body = blob.AddComponent<Jellyfier>();
            body.bounceSpeed = 45.0f;
            body.stiffness = 4.0f;
            Mole& mole = blob.AddComponent<Mole>();
            mole.home = at;
            game.moles.emplace_back(&mole);
        }
}

}  // namespace squish
