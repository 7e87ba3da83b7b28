// The ten game scenes of the catalogue: each builds, runs two seconds, and a finger on it changes
// what the game is about (a dent, a ripple, a sound, a colour, a score...) against the same two
// seconds without the finger; and each one's pause button opens the pause pop-up and its resume
// button brings the game back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <ostream>
#include <string>

#include "ads/watch_video.h"
#include "content/build.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "shell/paused_menu.h"
#include "simulation/jellyfier.h"
#include "simulation/meld_dynamic_ripple.h"
#include "simulation/mesh_deformer.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

constexpr int kFrames = 120;
constexpr int kPressFrame = 45;  // the finger lands here and stays to the end

GameObject& Named(Engine& e, const char* name) {
    GameObject* object = e.Find(name);
    if (!object) throw std::runtime_error(std::string("no object ") + name);
    return *object;
}

// ---- what a probe measures, once a frame; the run keeps the largest value
float LargestDent(Engine& e, const char* name) {
    GameObject& object = Named(e, name);
    if (auto* jelly = object.GetComponent<Jellyfier>()) {
        float most = 0.0f;
        for (JellyVertex v : jelly->jellyVertices) most = std::max(most, v.GetCurrentDisplacement().Magnitude());
        return most;
    }
    auto* springs = object.GetComponent<MeshDeformer>();
    float most = 0.0f;
    for (int i = 0; i < static_cast<int>(springs->originalVertices.size()); ++i)
        most = std::max(most, (static_cast<Vector3>(springs->displacedVertices[i]) -
                               static_cast<Vector3>(springs->originalVertices[i]))
                                  .Magnitude());
    return most;
}
float Sounding(Engine& e, const char* name) {
    float playing = 0.0f;
    for (AudioSource* s : Named(e, name).GetComponents<AudioSource>()) playing += s->isPlaying() ? 1.0f : 0.0f;
    return playing;
}

struct GameCase {
    const char* scene;
    const char* what;  // what the finger changes
    // Where the finger lands, in the world (read when it lands).
    std::function<Vector3(Engine&)> aim;
    Vector2 dragPerFrame;  // px the finger moves each frame after landing
    std::function<float(Engine&)> probe;
    float minChange;  // the pressed run's largest probe exceeds the still run's by this much
};
void PrintTo(const GameCase& c, std::ostream* os) { *os << c.scene << ": " << c.what; }

Vector3 At(Engine& e, const char* name, Vector3 offset = {}) { return Named(e, name).transform().position() + offset; }

const GameCase kGames[] = {
    {"GameScene1",
     "ripples in the pond",
     [](Engine&) {
         return Vector3{0.6f, 0.0f, -0.4f};
     },
     {6.0f, 0.0f},
     [](Engine& e) {
         auto* pond = Named(e, "Pond").GetComponent<MeldDynamicRipple>();
         float energy = 0.0f;
         if (pond->currentBuffer)
             for (float h : *pond->currentBuffer) energy += std::fabs(h);
         return energy;
     },
     5.0f},
    {"GameScene2",
     "a dent in the ball",
     [](Engine& e) {
         return At(e, "Stress Ball", {0, 0, -1.1f});
     },
     {},
     [](Engine& e) { return LargestDent(e, "Stress Ball"); },
     0.05f},
    {"GameScene3",
     "a jelly carried to the right",
     [](Engine& e) { return At(e, "Jelly 3"); },
     {4.0f, 0.0f},
     [](Engine& e) { return At(e, "Jelly 3").x; },
     0.5f},
    {"GameScene4",
     "sparks out of the goo",
     [](Engine& e) {
         return At(e, "Glitter Slime", {0, 0.3f, -1.0f});
     },
     {},
     [](Engine& e) { return static_cast<float>(Named(e, "Sparks").GetComponent<ParticleSystem>()->particleCount()); },
     20.0f},
    {"GameScene5",
     "a new colour",
     [](Engine& e) {
         return At(e, "Mood Slime", {0, 0.3f, -1.0f});
     },
     {},
     [](Engine& e) {
         const Color c = Named(e, "Mood Slime").GetComponent<MeshRenderer>()->material()->color;
         const Color start{0.45f, 0.92f, 1.0f, 1.0f};  // hue 0.55 at start, saturation 0.55
         return std::fabs(c.r - start.r) + std::fabs(c.g - start.g) + std::fabs(c.b - start.b);
     },
     0.2f},
    {"GameScene6",
     "the pad's note",
     [](Engine& e) {
         return At(e, "Pad 4", {0, 0.1f, 0});
     },
     {},
     [](Engine& e) { return Sounding(e, "Pad 4"); },
     0.5f},
    {"GameScene7",
     "a squished blob scores",
     [](Engine& e) {
         return At(e, "Mole 5", {0, 0.2f, 0});
     },
     {},
     [](Engine& e) {
         const std::string& text = Named(e, "Score").GetComponent<Text>()->text;
         return std::stof(text.substr(text.find(':') + 1));
     },
     0.5f},
    {"GameScene8",
     "a bigger balloon",
     [](Engine& e) {
         return At(e, "Balloon", {0, 0, -0.5f});
     },
     {},
     [](Engine& e) { return Named(e, "Balloon").transform().localScale.x; },
     0.5f},
    {"GameScene9",
     "the tower sways",
     [](Engine& e) {
         return At(e, "Tower Slime 2", {0.4f, 0, -0.6f});
     },
     {},
     [](Engine& e) { return std::fabs(Named(e, "Level 3").transform().localRotation.z); },
     0.02f},
    {"GameScene10",
     "the snake comes to the finger",
     [](Engine&) {
         return Vector3{-2.6f, 0.0f, -1.3f};
     },
     {},
     [](Engine& e) {
         return -Distance(At(e, "Snake Head"), {-2.6f, 0.0f, -1.3f});
     },
     1.5f},
};

class GameScenes : public test::EngineTest, public ::testing::WithParamInterface<GameCase> {
protected:
    void SetUp() override { engine->SetBuildScenes(BuildScenes()); }
    void TearDown() override {
        AudioListener::volume = 1.0f;
        EngineTest::TearDown();
    }
    // Two seconds of the scene from a fresh build and seed, with or without the finger.
    float Run(bool press) {
        const GameCase& c = GetParam();
        engine->random.Seed(7);
        engine->LoadSceneNow(c.scene);
        float most = -1e30f;
        Vector2 finger;
        for (int frame = 0; frame < kFrames; ++frame) {
            if (press && frame == kPressFrame) {
                const Vector3 s = Camera::main()->WorldToScreenPoint(c.aim(*engine));
                finger = {s.x, s.y};
                TouchDown(1, finger.x, finger.y);
            } else if (press && frame > kPressFrame && (c.dragPerFrame.x != 0.0f || c.dragPerFrame.y != 0.0f)) {
                finger = {finger.x + c.dragPerFrame.x, finger.y + c.dragPerFrame.y};
                TouchMove(1, finger.x, finger.y);
            }
            Step();
            most = std::max(most, c.probe(*engine));
        }
        return most;
    }
};

TEST_P(GameScenes, AFingerChangesTheGame) {
    Log::Clear();
    const float still = Run(false);
    const float pressed = Run(true);
    EXPECT_GT(pressed - still, GetParam().minChange) << "still " << still << ", pressed " << pressed;
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

// The catalogue's tile is the player's only idea of what a game is: its name is the game's title.
TEST_P(GameScenes, TheCatalogueTileIsNamedAfterTheGameItOpens) {
    const std::string scene = GetParam().scene;
    const std::string game = scene.substr(std::string("GameScene").size());
    engine->LoadSceneNow("UIScene");
    const std::string tile = Named(*engine, ("Game " + game + " Name").c_str()).GetComponent<Text>()->text;
    engine->LoadSceneNow(scene);
    EXPECT_EQ(tile, Named(*engine, "Title").GetComponent<Text>()->text);
}

TEST_P(GameScenes, ThePauseButtonOpensThePopUpAndResumeReturnsToTheGame) {
    engine->LoadSceneNow(GetParam().scene);
    Step(3);
    const Vector3 playCamera = Camera::main()->transform().position();
    const Rect face = Named(*engine, "Pause").GetComponent<RectTransform>()->ScreenRect();
    const Vector2 centre{face.x + face.width * 0.5f, face.y + face.height * 0.5f};
    TouchDown(1, centre.x, centre.y);  // the tap detector takes the touch as it begins
    Step();
    GameObject& host = Named(*engine, std::string(WatchVideo::kHostName).c_str());
    GameObject& popUp = host.transform().GetChild(WatchVideo::kPopUpChild).gameObject();
    ASSERT_TRUE(popUp.activeSelf());
    EXPECT_NE(Camera::main()->transform().position(), playCamera);
    EXPECT_EQ(engine->prefs().GetInt("pause"), 1);
    TouchUp(1, centre.x, centre.y);  // the interface button's click would come now: ignored while open
    Step(2);                         // the frame after the last touch lifts takes no mouse input
    Paused_Menu* menu = popUp.GetComponent<Paused_Menu>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->pauseBtn.get(), engine->Find("Pause Button"));
    EXPECT_EQ(WatchVideo::initialCamerPosition, playCamera);
    const Rect resume = Named(*engine, "Resume").GetComponent<RectTransform>()->ScreenRect();
    MouseDown(resume.x + resume.width * 0.5f, resume.y + resume.height * 0.5f);
    Step();
    MouseUp(resume.x + resume.width * 0.5f, resume.y + resume.height * 0.5f);
    Step(15);
    EXPECT_FALSE(popUp.activeSelf());
    EXPECT_EQ(Camera::main()->transform().position(), playCamera);
    EXPECT_TRUE(Named(*engine, "Hint").activeSelf()) << "the game's canvas is back";
    EXPECT_EQ(engine->prefs().GetInt("pause"), 0);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, GameScenes, ::testing::ValuesIn(kGames),
                         [](const ::testing::TestParamInfo<GameCase>& p) { return std::string(p.param.scene); });

}  // namespace
}  // namespace squish
