// A design typed and kneaded with the mouse, recorded and replayed on a fresh engine: the replay
// makes the same save file, typed name included.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ad_manager.h"
#include "content/build.h"
#include "frontend/frame_driver.h"
#include "frontend/input_recording.h"
#include "platform/render.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "slimes/create_slimes.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Drives the slime designer with pushed mouse and keyboard events, then checks that playing them
// back gives the same save. Click and Knead both push events into a FrameDriver and run the frames
// that take them in, so the recording holds the input together with its frame boundaries. The
// recording is turned into text and parsed again, then replayed on a second engine that has a data
// directory of its own. Both engines must go through Open before a driver is attached, and every
// frame has the same length.
constexpr float kFrame = 1.0f / 60.0f;

class DesignerReplay : public test::EngineTest {
protected:
    // Used for the recording engine and the replaying one alike, so both sessions start in the
    // same scene with the same interstitial setting.
    void Open(Engine& e) {
        e.SetBuildScenes(BuildScenes());
        e.LoadSceneNow("CreateSlime");
        // No interstitial over the buttons in either session.
        e.FindObjectOfType<AdManager>(true)->interstitialFrequency = 1000;
    }
    static Vector2 CentreOf(Engine& e, const std::string& name) {
        const Rect r = RectTransform::Of(*e.Find(name)).ScreenRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    // Presses and releases the mouse over `name`, two frames.
    static void Click(FrameDriver& driver, Engine& e, const std::string& name) {
        const Vector2 at = CentreOf(e, name);
        driver.Push(InputEvent::MouseMove(at));
        driver.Push(InputEvent::MouseButton(0, true));
        driver.RunFrame(kFrame);
        driver.Push(InputEvent::MouseButton(0, false));
        driver.RunFrame(kFrame);
    }
    // Holds the button on the slime and shakes the mouse until the timer panel goes inactive, or
    // for 90 frames (1.5 seconds) at most; the bound keeps a panel that stays open from hanging
    // the test.
    static void Knead(FrameDriver& driver, Engine& e) {
        CreateSlimes* designer = e.FindObjectOfType<CreateSlimes>();
        const Vector3 at = Camera::main()->WorldToScreenPoint(designer->slimeObject->transform().position());
        driver.Push(InputEvent::MouseMove({at.x, at.y}));
        driver.Push(InputEvent::MouseButton(0, true));
        for (int i = 0; i < 90 && designer->timerPanel->activeSelf(); ++i) {
            driver.RunFrame(kFrame);
            // Pushed after the frame, so the next one takes it in: the first frame presses at the
            // centre, the second is 20 pixels left, the third 20 pixels right.
            driver.Push(InputEvent::MouseMove({at.x + ((i % 2) ? 20.0f : -20.0f), at.y}));
        }
        driver.Push(InputEvent::MouseButton(0, false));
        driver.RunFrame(kFrame);
    }
};

TEST_F(DesignerReplay, ATypedDesignReplaysIntoTheSameSaveFile) {
    Open(*engine);
    FrameDriver recorder(*engine);
    InputRecording header;
    header.scene = "CreateSlime";
    recorder.StartRecording(header);
    recorder.RunFrame(kFrame);
    recorder.RunFrame(kFrame);
    Click(recorder, *engine, "Base 2");
    Knead(recorder, *engine);
    Click(recorder, *engine, "Color 9BE36BFF");
    Knead(recorder, *engine);
    Click(recorder, *engine, "Decoration 1");
    Knead(recorder, *engine);
    Click(recorder, *engine, "Name Field");
    recorder.Push(InputEvent::Typed("Zoë the "));
    recorder.RunFrame(kFrame);
    recorder.Push(InputEvent::Typed("Great"));
    recorder.Push(InputEvent::KeyDown(Key::Return));
    recorder.RunFrame(kFrame);
    recorder.Push(InputEvent::KeyUp(Key::Return));
    recorder.RunFrame(kFrame);
    const std::string saved = data.Read("CharacterData.txt");
    ASSERT_NE(saved.find("\"slimeName\":\"Zoë the Great\""), std::string::npos) << saved;

    // Through the text form, as a file on disk would carry it.
    const auto recording = InputRecording::Parse(recorder.recording().Serialize());
    ASSERT_TRUE(recording.has_value());
    test::TempDir otherData;
    Engine replayEngine(otherData.path());
    Open(replayEngine);
    FrameDriver player(replayEngine);
    player.StartReplay(*recording);
    // The body is empty because RunFrame feeds the recorded input itself; its false return ends
    // the replay.
    while (player.RunFrame(kFrame)) {}
    EXPECT_EQ(otherData.Read("CharacterData.txt"), saved);
}

}  // namespace
}  // namespace squish
