// Fingers and the mouse on the jelly slime: presses, the squish and release sounds, the volume
// slider, and picking up and dragging a controllable slime.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "simulation/jellyfier.h"
#include "simulation/raycaster.h"
#include "tests/simulation/soft_body_fixture.h"

namespace squish {
namespace {

using test::FirstBitDifference;

// On the slime: a sphere of radius 0.5 at the origin, about 31 px across its radius on this
// camera (kOffX, kOffY of the fixture is well off it).
constexpr float kOnX = 640.0f, kOnY = 360.0f;

// Scene shared by the tests below: a camera, an object carrying the Raycaster with its two sound
// sources as children, and one slime at the origin. A test sends touch or mouse events, calls Step
// so that a frame handles them, then reads the sounds, the target or the slime's vertices.
class RaycasterTest : public test::SoftBodyTest {
protected:
    RaycasterTest() {
        camera = &MakeCamera();
        GameObject& sounds = engine->CreateObject("Raycaster");
        squish = &MakeSource(sounds, "squish", true);
        release = &MakeSource(sounds, "release", false);
        raycaster = &sounds.AddComponent<Raycaster>();
        // The order matters: the looping squish comes first, the one-shot release second.
        raycaster->loopReleaseSounds = {squish, release};
        slime = &MakeSlime("Slime", {});
    }

    AudioSource& MakeSource(GameObject& on, const char* name, bool loop) {
        GameObject& object = engine->CreateObject(name, &on.transform());
        AudioSource& source = object.AddComponent<AudioSource>();
        // Nothing may sound until the raycaster starts it; the gesture test expects both sources
        // silent in its first frames.
        source.playOnAwake = false;
        source.loop = loop;
        // Long enough for the release, which does not loop, to be still playing a frame after it
        // started, as the last row of the gesture test expects.
        source.clip = AudioClip::Create(name, std::vector<float>(48000, 0.1f));
        return source;
    }
    Jellyfier& MakeSlime(const char* name, Vector3 position, bool collider = true) {
        GameObject& object = MakeMeshObject(name, SlimeMesh(), position);
        if (collider) object.AddComponent<SphereCollider>();
        return object.AddComponent<Jellyfier>();
    }
    // Advances every playhead by 10 ms, as the audio device would between frames.
    void Listen() {
        // 480 frames of 2 channels; at 48000 frames a second that is 480 / 48000 = 0.01 s.
        std::vector<float> buffer(480 * 2);
        engine->GetSystem<Mixer>().Render(buffer.data(), 480, 2, 48000);
    }
    static std::vector<Vector3> Positions(const Jellyfier& j) {
        std::vector<Vector3> out;
        for (JellyVertex v : j.jellyVertices) out.push_back(v.currentVertexPosition);
        return out;
    }
    static float MaxDisplacement(const Jellyfier& j) {
        float most = 0.0f;
        for (JellyVertex v : j.jellyVertices) most = std::fmax(most, v.GetCurrentDisplacement().Magnitude());
        return most;
    }
    // World point under a screen position, found with a ray through the same camera. A miss fails
    // the test but does not stop it, so the returned point means something only after a hit.
    Vector3 HitPoint(float x, float y) {
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(*engine, camera->ScreenPointToRay({x, y, 0.0f}), hit));
        return hit.point;
    }

    // Plain pointers to objects made through the engine; the fixture never deletes them.
    Camera* camera = nullptr;
    AudioSource* squish = nullptr;
    AudioSource* release = nullptr;
    Raycaster* raycaster = nullptr;
    Jellyfier* slime = nullptr;
};

TEST_F(RaycasterTest, StartSetsTheFrameRateAndFindsTheCamera) {
    Step();
    EXPECT_EQ(engine->time.targetFrameRate, 60);
    EXPECT_EQ(raycaster->mainCamera.get(), camera);
}

// The twin shares the slime's mesh and position and gets the same two presses by direct calls, in
// finger order because float sums can depend on order. One Step then advances both, and their
// vertices must agree to the last bit.
TEST_F(RaycasterTest, TwoFingersPressTheSlimeAtTwoPointsInOneFrame) {
    Jellyfier& twin = MakeSlime("Twin", {}, false);  // no collider: only the test presses it
    Step();
    const Vector3 a = HitPoint(kOnX - 12.0f, kOnY), b = HitPoint(kOnX + 15.0f, kOnY + 8.0f);
    TouchDown(1, kOnX - 12.0f, kOnY);
    TouchDown(2, kOnX + 15.0f, kOnY + 8.0f);
    const Raycaster& r = *raycaster;
    for (const Vector3& p : {a, b})
        twin.ApplyPressureToPoint(p, r.pressure, r.targetElevation, r.followFactor, r.maxFollow, r.aoe, r.sum);
    Step();
    EXPECT_EQ(FirstBitDifference(Positions(*slime), Positions(twin)), -1);
    // Two untouched slimes would also be equal, so this shows that the presses arrived.
    EXPECT_GT(MaxDisplacement(*slime), 0.0f);
}

// One scripted gesture, frame by frame, with what the two sounds do.
TEST_F(RaycasterTest, SquishSoundFollowsTheFingersAndReleasePlaysOnLastLift) {
    // continues: the squish playhead moved on from the last frame (it was not restarted).
    struct Expect {
        bool squish, release, continues;
    };
    Step();
    const std::vector<std::tuple<const char*, std::function<void()>, Expect>> steps = {
        {"a finger on empty space from idle", [&] { TouchDown(1, kOffX, kOffY); }, {false, false, false}},
        {"it lifts", [&] { TouchUp(1, kOffX, kOffY); }, {false, false, false}},
        {"the lift is over", [] {}, {false, false, false}},
        {"two fingers on the slime",
         [&] {
             // 10 px either side of the centre, well inside the slime's radius of about 31 px.
             TouchDown(1, kOnX - 10, kOnY);
             TouchDown(2, kOnX + 10, kOnY);
         },
         {true, false, false}},
        {"they stay", [] {}, {true, false, true}},
        {"the second lifts", [&] { TouchUp(2, kOnX + 10, kOnY); }, {true, false, true}},
        {"one finger stays", [] {}, {true, false, true}},
        {"it slides onto empty space", [&] { TouchMove(1, kOffX, kOffY); }, {true, false, true}},
        {"it rests there", [] {}, {true, false, true}},
        {"it lifts (reported ended this frame)", [&] { TouchUp(1, kOffX, kOffY); }, {true, false, true}},
        {"no finger is down", [] {}, {false, true, false}},
        {"quiet again", [] {}, {false, true, false}},
    };
    float lastSquishTime = 0.0f;
    for (const auto& [what, input, expect] : steps) {
        input();
        Step();
        EXPECT_EQ(squish->isPlaying(), expect.squish) << what;
        EXPECT_EQ(release->isPlaying(), expect.release) << what;
        EXPECT_EQ(raycaster->playingSound, expect.squish) << what;
        if (expect.continues) {
            // A restart would put the playhead back to 0; it is where the last Listen left it.
            EXPECT_GT(lastSquishTime, 0.0f) << what;
            EXPECT_EQ(squish->time(), lastSquishTime) << what << ": the squish restarted";
        }
        // The playheads move only after the checks, and the time is read after that, so the next
        // row compares with exactly the place where this frame left the squish.
        Listen();
        lastSquishTime = squish->time();
    }
}

TEST_F(RaycasterTest, OutsideTheGameStateNothingPressesAndTheSquishStopsSilently) {
    Step();
    TouchDown(1, kOnX, kOnY);
    Step();
    ASSERT_TRUE(squish->isPlaying());
    SlimeGameController::gameState = GameState::MENU;
    Step(30);  // the finger stays on the slime while the menu is up
    EXPECT_FALSE(squish->isPlaying());
    EXPECT_FALSE(release->isPlaying()) << "no release sound for a menu";
    EXPECT_FALSE(raycaster->playingSound);
    // The slime only springs back from the one press it got: it settles, nothing keeps pushing.
    const float afterMenu = MaxDisplacement(*slime);
    Step(300);
    // Strictly less than 1 % of the earlier value, which also requires the slime to be still
    // deformed at that point: with 0 on both sides the check would fail.
    EXPECT_LT(MaxDisplacement(*slime), afterMenu * 0.01f);
    SlimeGameController::gameState = GameState::GAME;
    // The finger was never lifted, so the squish must come back without a new touch event.
    Step();
    EXPECT_TRUE(squish->isPlaying()) << "pressing resumes with the game";
}

TEST_F(RaycasterTest, VolumeSliderSetsBothSources) {
    Slider& slider = engine->CreateObject("Volume").AddComponent<Slider>();
    raycaster->slimeSoundSlider = &slider;
    Step();
    slider.SetValue(0.25f);
    EXPECT_FLOAT_EQ(squish->volume, 0.25f);
    EXPECT_FLOAT_EQ(release->volume, 0.25f);
    // Puts one source out of step with the slider, so that only a call that reads the slider again
    // can bring back 0.25.
    squish->volume = 1.0f;
    EXPECT_EQ(raycaster->Call("ChangeSlimeVolume"), true) << "published by name";
    EXPECT_FLOAT_EQ(squish->volume, 0.25f);
}

TEST_F(RaycasterTest, MissingSoundSourceIsReportedOnceAndPressingStillWorks) {
    raycaster->loopReleaseSounds = {squish};
    Step();
    TouchDown(1, kOnX, kOnY);
    // Several frames with the finger down and several after the lift, so an error logged per frame
    // or per event would show up as more than one.
    Step(3);
    TouchUp(1, kOnX, kOnY);
    Step(3);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("loopReleaseSounds"), std::string::npos);
    EXPECT_GT(MaxDisplacement(*slime), 0.0f);
}

// =============================================================================================
// Drag and drop
// =============================================================================================

struct DragCase {
    // The menu case expects the same drag as in the game: the state that stops presses does not
    // stop dragging.
    const char* name;
    bool controllable;
    GameState state;
};
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

// RaycasterTest is already a gtest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Dragging : public RaycasterTest, public ::testing::WithParamInterface<DragCase> {};

TEST_P(Dragging, ControllableSlimeKeepsItsDepthAndGrabOffset) {
    const DragCase& c = GetParam();
    slime->controllable = c.controllable;
    SlimeGameController::gameState = c.state;
    slime->transform().localPosition = {0.3f, -0.2f, 1.0f};
    Step();
    const Vector3 start = slime->transform().position();
    // About 10.8 px from the centre (6 and 9 px), so a drag that snapped the slime's centre to the
    // pointer would be noticed.
    const Vector3 grab = camera->WorldToScreenPoint(start) + Vector3{6.0f, -9.0f, 0.0f};  // off-centre
    MouseDown(grab.x, grab.y);
    Step();
    const float depth = camera->WorldToScreenPoint(start).z;
    // The offset from the grabbed point to the slime's centre, both at the slime's depth. Each
    // later frame recomputes it for the new pointer position and must get the same vector.
    const Vector3 offset = start - camera->ScreenToWorldPoint({grab.x, grab.y, depth});
    // The press picks the slime as target even when it is not controllable; only isMouseDrag
    // depends on that.
    EXPECT_EQ(raycaster->target.get(), &slime->gameObject());
    EXPECT_EQ(raycaster->isMouseDrag, c.controllable);
    for (int frame = 1; frame <= 10; ++frame) {
        const float x = grab.x + 25.0f * static_cast<float>(frame), y = grab.y - 12.0f * static_cast<float>(frame);
        MouseMove(x, y);
        Step();
        const Vector3 at = slime->transform().position();
        if (!c.controllable) {
            ASSERT_EQ(at, start) << "a slime that is not controllable stays put";
            continue;
        }
        // A tolerance, since the position went through the projection and back; the slime that
        // must stay put is compared exactly.
        ASSERT_NEAR(camera->WorldToScreenPoint(at).z, depth, 1e-4f) << frame;
        const Vector3 held = at - camera->ScreenToWorldPoint({x, y, depth});
        ASSERT_NEAR(held.x, offset.x, 1e-4f) << frame;
        ASSERT_NEAR(held.y, offset.y, 1e-4f) << frame;
        ASSERT_NEAR(held.z, offset.z, 1e-4f) << frame;
    }
    // The same place as the tenth move (25 * 10 = 250, 12 * 10 = 120), so the release itself adds
    // no movement.
    MouseUp(grab.x + 250.0f, grab.y - 120.0f);
    Step();
    EXPECT_FALSE(raycaster->isMouseDrag);
    const Vector3 dropped = slime->transform().position();
    MouseMove(kOffX, kOffY);
    Step();
    EXPECT_EQ(slime->transform().position(), dropped) << "a dropped slime stays where it was let go";
    if (c.controllable) {
        EXPECT_GT(Distance(dropped, start), 1.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Dragging,
                         ::testing::Values(DragCase{"Controllable", true, GameState::GAME},
                                           DragCase{"ControllableInAMenu", true, GameState::MENU},
                                           DragCase{"NotControllable", false, GameState::GAME}),
                         [](const auto& paramInfo) { return std::string(paramInfo.param.name); });

// Leaves controllable unset, so it relies on a new Jellyfier not being controllable.
TEST_F(RaycasterTest, PickingANonControllableSlimeStillPressesIt) {
    Step();
    MouseDown(kOnX, kOnY);
    Step(3);
    EXPECT_FALSE(raycaster->isMouseDrag);
    EXPECT_GT(MaxDisplacement(*slime), 1e-4f);
    EXPECT_TRUE(squish->isPlaying());
}

TEST_F(RaycasterTest, PressOnNothingKeepsTheTargetNone) {
    Step();
    MouseDown(kOnX, kOnY);
    Step();
    // The first press has to find the slime; otherwise the null check at the end would pass
    // without anything being replaced.
    EXPECT_EQ(raycaster->target.get(), &slime->gameObject());
    MouseUp(kOnX, kOnY);
    Step();
    MouseDown(kOffX, kOffY);
    Step();
    EXPECT_EQ(raycaster->target.get(), nullptr) << "every press replaces the target";
}

}  // namespace
}  // namespace squish
