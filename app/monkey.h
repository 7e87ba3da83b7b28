// The monkey: a soak test and screensaver that plays the game at random. Every frame it may tap,
// drag or hold with up to five fingers, or send the back key; most taps go to the buttons and
// colliders on screen, so it wanders through the scenes by their own ways. After every frame it
// checks that no mesh vertex and no slider value went non-finite and that the resident memory
// does not keep growing. Like a player it is sometimes patient: after a tap on a button it may
// wait a few seconds to see what the tap does (a game's load takes three), and it mostly watches
// a rewarded video to the end (the locked games open only so); the front end catches a component's exception and reports it here.
// The same seed gives the same run (the input depends only on the seed and the game's state),
// on a screen of any size of the same shape: its gestures are sized to the screen.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "frontend/frame_driver.h"
#include "platform/engine.h"

namespace squish {

// When the resident memory counts as growing: after `warmupWindows` windows of `windowFrames`
// frames, the lowest sample of each window (taken every `sampleFrames`) is its floor; the run
// fails when the floors of the last `growthWindows` windows never went down and rose by at
// least `growthBytes` in all. Scene loads and caches make the level jump; only a floor that
// climbs window after window is a leak.
struct MonkeyMemoryRule {
    int sampleFrames = 60;
    int windowFrames = 3600;  // one minute at 60 frames per second
    int warmupWindows = 5;
    int growthWindows = 10;
    std::int64_t growthBytes = 16ll << 20;
};

class Monkey {
public:
    Monkey(Engine& engine, FrameDriver& driver, std::uint64_t seed, MonkeyMemoryRule memory = {});

    // Called before each frame: checks the frame that just ran, then pushes this frame's input.
    // False when the run must stop (failed() says why).
    bool BeforeFrame();
    // Checks the last frame and stops the clock. Call once after the last frame.
    void Finish();
    // A component threw out of the frame being run.
    void Thrown(const std::string& what);

    [[nodiscard]] bool failed() const { return !failure_.empty(); }
    // One line: the seed, the frame and what went wrong.
    [[nodiscard]] const std::string& failure() const { return failure_; }
    [[nodiscard]] int framesRun() const { return frame_; }
    // Scene name -> frames spent there.
    [[nodiscard]] const std::map<std::string, int>& scenesVisited() const { return visited_; }
    // Frame times in ms over the run (the engine's frame with its render; the checks left out).
    [[nodiscard]] double MedianMs() const { return PercentileMs(0.5); }
    [[nodiscard]] double PercentileMs(double fraction) const;
    [[nodiscard]] double WorstMs() const { return worstMs_; }
    // Writes the scenes visited (and those never reached) and the frame-time figures.
    void Report(std::ostream& out) const;

private:
    struct Finger {
        int id = 0;
        Vector2 at, to;  // px
        int framesLeft = 0;
        float step = 0.0f;  // px per frame towards `to`
    };
    void Check();
    void CheckMemory();
    void Fail(const std::string& what);
    void PushInput();
    void StartGesture();
    // A rewarded video is on screen and the monkey decided to watch it out (decided once a video).
    bool WatchingVideo();
    // A point on an interactable button, toggle or slider, or on a collider, shown on screen.
    bool PickTarget(Vector2& at);
    // A finger never lands on the exit panel's buttons (see InExitPanel).
    [[nodiscard]] bool OnQuitButton(Vector2 at) const;
    void AddFinger(Vector2 at, Vector2 to, int frames);
    [[nodiscard]] Vector2 RandomPoint();

    Engine& engine_;
    FrameDriver& driver_;
    std::uint64_t seed_;
    Random random_;
    MonkeyMemoryRule memory_;
    int frame_ = 0;  // frames run so far
    std::vector<Finger> fingers_;
    int nextFingerId_ = 0;
    int idle_ = 0;  // frames before the next gesture
    enum class Video { None, Watching, Skipping };
    Video video_ = Video::None;  // what it does with the rewarded video on screen
    bool backHeld_ = false;      // the back key is down: released next frame
    int framesInScene_ = 0;      // since the last scene change (a stuck monkey presses back more)
    std::string scene_;
    std::map<std::string, int> visited_;
    std::string failure_;

    std::chrono::steady_clock::time_point frameStart_;
    bool timing_ = false;
    // Frame times in 10 us bins up to 200 ms; longer ones count in the last bin (the worst is exact).
    static constexpr int kBins = 20000;
    std::vector<std::uint32_t> histogram_ = std::vector<std::uint32_t>(kBins, 0);
    std::uint64_t timed_ = 0;
    double worstMs_ = 0.0;

    std::int64_t windowFloor_ = -1;
    std::vector<std::int64_t> floors_;  // the last growthWindows + 1 window floors
    int windowsSeen_ = 0;
    std::int64_t peakBytes_ = 0;
};

// The resident memory of this process in bytes (0 where it cannot be read).
[[nodiscard]] std::int64_t ResidentBytes();

}  // namespace squish
