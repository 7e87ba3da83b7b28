// What the toys' tests share: an orthographic camera on an 800 x 600 screen that maps world units
// onto pixels simply (100 px a unit, world (0, 0) at the screen's centre), sound sources whose
// plays a test can count, and a finger to slide.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "tests/support/harness.h"

namespace squish::test {

class ToyTest : public EngineTest {
protected:
    static constexpr float kPixelsPerUnit = 100.0f;

    ToyTest() {
        engine->screen.width = 800;
        engine->screen.height = 600;
        GameObject& cam = engine->CreateObject("Main Camera");
        cam.tag = "MainCamera";
        cam.transform().localPosition = {0, 0, -10};
        Camera& camera = cam.AddComponent<Camera>();
        camera.orthographic = true;
        camera.orthographicSize = 3.0f;
    }

    // Screen pixels of a world point on the plane z = 0.
    [[nodiscard]] static Vector2 Screen(Vector2 world) {
        return {400.0f + world.x * kPixelsPerUnit, 300.0f + world.y * kPixelsPerUnit};
    }
    void FingerDown(Vector2 world) {
        const Vector2 s = Screen(world);
        TouchDown(0, s.x, s.y);
    }
    void FingerMove(Vector2 world) {
        const Vector2 s = Screen(world);
        TouchMove(0, s.x, s.y);
    }
    void FingerUp(Vector2 world) {
        const Vector2 s = Screen(world);
        TouchUp(0, s.x, s.y);
    }

    // A one-second clip: long enough that a source that was (re)started shows it by its playhead.
    [[nodiscard]] static std::shared_ptr<AudioClip> Tone() {
        return AudioClip::Create("tone", std::vector<float>(48000, 0.25f), 1, 48000);
    }
    AudioSource& AddSource(GameObject& object) {
        AudioSource& s = object.AddComponent<AudioSource>();
        s.clip = Tone();
        s.playOnAwake = false;
        return s;
    }

    // Runs one frame and returns how many of `sources` were started (or restarted) in it: a source
    // whose playhead is back at 0 while it plays. Then lets the mixer move every playhead on.
    int StepAndCountPlays(const std::vector<AudioSource*>& sources) {
        Step();
        int plays = 0;
        for (const AudioSource* s : sources) plays += s->isPlaying() && s->time() == 0.0f;
        std::vector<float> out(480 * 2);
        engine->GetSystem<Mixer>().Render(out.data(), 480);
        return plays;
    }
};

}  // namespace squish::test
