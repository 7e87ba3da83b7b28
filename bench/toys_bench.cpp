// One headless frame of each bubble toy with five fingers down, without rendering: the engine's
// frame (input, the 2-D colliders' pointer step, the toys, their particles and sounds). Each toy
// is built in a small scene with the jelly scene's camera, as the jelly scene holds it.
//
// BM_ToyFrame_BubbleWrap: five fingers slide across the rows of the sheet, the first (the pointer)
// popping what it reaches; a full sheet is refilled the way the refill button does it.
// BM_ToyFrame_SoapBubbles: the first finger rubs the soap (the foam follows it) and every second
// lifts to tap the highest bubble (a burst, a pop sound, droplets that land on the soap); the
// other four rest on the screen. A bubble is released every 1 / rate s ("spawns" per frame),
// after the first ones from the bubbles that left ("allocs": what sending one out again still
// costs, the engine's activation of its object).
// BM_ToyFrame_SoapBubblesNoSpawn: the emitter switched off once the sky is full, its bubbles
// kept, the first finger only rubbing the soap: what the rest of the toy costs.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/alloc_counter.h"
#include "content/scene_kit.h"
#include "content/toys_content.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "toys/bubble_wrap.h"
#include "toys/soap_bubbles.h"

namespace squish::bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kFingers = 5;

struct ToyScene {
    Engine engine;
    GameObject* root = nullptr;
    int frame = 0;

    template <class Build>
    explicit ToyScene(Build&& build) {
        Log::SetEcho(false);
        engine.screen.width = kWidth;
        engine.screen.height = kHeight;
        CreationBatch batch(engine);
        CreateCamera(engine, "Main Camera", {0.0f, 0.62f, -3.6f}, Quaternion::Euler(10.0f, 0.0f, 0.0f), 38.0f,
                     Color::White());
        CreateDirectionalLight(engine, Quaternion::Euler(42.0f, 28.0f, 0.0f), 1.0f, Color::White());
        engine.CreateObject("Audio Listener").AddComponent<AudioListener>();
        root = build(engine, CreateCanvas(engine, "Canvas"));
    }
    // Screen pixels of a point in the toy's own units.
    [[nodiscard]] Vector2 Screen(Vector2 toy) const {
        const Vector3 world = root->transform().TransformPoint({toy.x, toy.y, 0.0f});
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    // The mixer drains what the sounds play, as the audio device would (not timed work of a frame).
    void DrainSound(std::vector<float>& buffer) {
        if (Mixer* mixer = engine.FindSystem<Mixer>()) mixer->Render(buffer.data(), 800, 2, 48000);
    }
};

void BM_ToyFrame_BubbleWrap(benchmark::State& state) {
    BubbleWrapParent* sheet = nullptr;
    ToyScene s([&](Engine& e, Canvas& canvas) {
        GameObject* root = BuildBubbleWrapToy(e, canvas).root;
        sheet = root->GetComponentInChildren<BubbleWrapParent>();
        return root;
    });
    std::vector<BubbleWrap*> bubbles;
    s.engine.FindObjectsOfType(bubbles);
    std::vector<float> sound(800 * 2);
    const auto fingerAt = [&](int f, int frame) {
        // Back and forth across the sheet, one row per finger, 2.5 s a crossing.
        const float phase = static_cast<float>(frame) / 150.0f + 0.2f * static_cast<float>(f);
        const float x = 4.4f * std::sin(phase * 3.14159265f);
        const float y = 2.0f - 0.8f * static_cast<float>(f);
        return s.Screen({x, y});
    };
    for (int f = 0; f < kFingers; ++f) s.engine.input.PushTouchDown(f, fingerAt(f, 0));
    const auto step = [&] {
        ++s.frame;
        for (int f = 0; f < kFingers; ++f) s.engine.input.PushTouchMove(f, fingerAt(f, s.frame));
        s.engine.RunFrame(kDt);
        int popped = 0;
        for (const BubbleWrap* b : bubbles) popped += b->popped();
        if (popped >= 10) sheet->Reset();  // the first finger's row is done: refill
        s.DrainSound(sound);
    };
    for (int i = 0; i < 300; ++i) step();
    AllocationWatch watch;
    for (auto _ : state) step();
    watch.Report(state);
}
BENCHMARK(BM_ToyFrame_BubbleWrap)->Unit(benchmark::kMicrosecond);

void SoapFrames(benchmark::State& state, bool spawning) {
    SoapBubblesGun* gun = nullptr;
    ToyScene s([&](Engine& e, Canvas& canvas) {
        GameObject& root = BuildSoapBubblesToy(e, canvas);
        gun = root.GetComponentInChildren<SoapBubblesGun>();
        return &root;
    });
    GameObject* soap = s.engine.Find("Soap");
    const Vector3 soapAt = s.root->transform().InverseTransformPoint(soap->transform().position());
    std::vector<SoapBubble*> bubbles;
    std::vector<float> sound(800 * 2);
    int spawns = 0;
    const auto step = [&] {
        ++s.frame;
        Input& input = s.engine.input;
        const int phase = s.frame % 120;
        if (spawning && phase == 0) {
            input.PushTouchUp(0, {input.mousePosition().x, input.mousePosition().y});
        } else if (spawning && phase == 1) {
            // Tap the highest bubble that is still whole.
            s.engine.FindObjectsOfType(bubbles);
            SoapBubble* top = nullptr;
            for (SoapBubble* b : bubbles)
                if (!b->popped() && (!top || b->transform().position().y > top->transform().position().y)) top = b;
            if (top) {
                const Vector3 p = Camera::main()->WorldToScreenPoint(top->transform().position());
                input.PushTouchDown(0, {p.x, p.y});
            }
        } else if (spawning && phase == 3) {
            input.PushTouchUp(0, {input.mousePosition().x, input.mousePosition().y});
        } else if (spawning && phase == 4) {
            input.PushTouchDown(0, s.Screen({soapAt.x, soapAt.y + 0.3f}));
        } else if (!spawning || phase > 4) {
            const float a = static_cast<float>(s.frame) * 0.15f;
            input.PushTouchMove(0, s.Screen({soapAt.x + 1.2f * std::sin(a), soapAt.y + 0.3f + 0.2f * std::cos(a)}));
        }
        for (int f = 1; f < kFingers; ++f) {
            const float a = static_cast<float>(s.frame) * 0.1f + static_cast<float>(f);
            input.PushTouchMove(f, s.Screen({-4.0f + 1.8f * static_cast<float>(f), 2.0f + 0.1f * std::sin(a)}));
        }
        const float sinceLast = gun->time;
        s.engine.RunFrame(kDt);
        spawns += gun->time < sinceLast;  // the emitter starts counting again when it shoots
        s.DrainSound(sound);
    };
    if (!spawning) s.engine.input.PushTouchDown(0, s.Screen({soapAt.x, soapAt.y + 0.3f}));
    for (int f = 1; f < kFingers; ++f)
        s.engine.input.PushTouchDown(f, s.Screen({-4.0f + 1.8f * static_cast<float>(f), 2.0f}));
    // Ten seconds: the sky fills with bubbles, every kind of frame has happened.
    for (int i = 0; i < 600; ++i) step();
    if (!spawning) {
        // The emitter off, the bubbles of the scene kept for good, the finger only rubbing.
        gun->SetEnabled(false);
        s.engine.FindObjectsOfType(bubbles);
        for (SoapBubble* b : bubbles) b->lifetime = 1e9f;
        for (int i = 0; i < 300; ++i) step();
    }
    spawns = 0;
    AllocationWatch watch;
    for (auto _ : state) step();
    watch.Report(state);
    state.counters["spawns"] =
        benchmark::Counter(static_cast<double>(spawns) / static_cast<double>(state.iterations()));
    s.engine.FindObjectsOfType(bubbles);
    state.counters["bubbles"] = benchmark::Counter(static_cast<double>(bubbles.size()));
}

void BM_ToyFrame_SoapBubbles(benchmark::State& state) { SoapFrames(state, true); }
BENCHMARK(BM_ToyFrame_SoapBubbles)->Unit(benchmark::kMicrosecond);

void BM_ToyFrame_SoapBubblesNoSpawn(benchmark::State& state) { SoapFrames(state, false); }
BENCHMARK(BM_ToyFrame_SoapBubblesNoSpawn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace squish::bench
