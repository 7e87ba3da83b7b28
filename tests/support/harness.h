// Headless test harness: an engine on a temporary data folder, fixed-step frames, scripted input.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace squish::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] std::string File(std::string_view name) const;
    [[nodiscard]] std::string Read(std::string_view name) const;  // "" when missing
    void Write(std::string_view name, std::string_view bytes) const;

private:
    std::string path_;
};

// Fixture: `engine` runs on `data`, the log is cleared and not echoed, and frames step at
// `kFrameTime` unless told otherwise.
class EngineTest : public ::testing::Test {
protected:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    EngineTest();
    ~EngineTest() override;
    // Destroys the engine (running every destroy step) while the fixture's own members still
    // live; a fixture that overrides TearDown calls this one too.
    void TearDown() override;

    // Runs `frames` whole frames of `dt` seconds each.
    void Step(int frames = 1, float dt = kFrameTime);
    // Runs `build` as a scene builder would: creation steps run when it returns.
    template <class F>
    void Build(F&& build) {
        CreationBatch batch(*engine);
        build(*engine);
    }

    // Scripted pointer input, applied on the next frame.
    void TouchDown(int id, float x, float y) { engine->input.PushTouchDown(id, {x, y}); }
    void TouchMove(int id, float x, float y) { engine->input.PushTouchMove(id, {x, y}); }
    void TouchUp(int id, float x, float y) { engine->input.PushTouchUp(id, {x, y}); }
    void MouseDown(float x, float y);
    void MouseMove(float x, float y) { engine->input.SetMousePosition({x, y}); }
    void MouseUp(float x, float y);
    void KeyUp(Key key);

    TempDir data;
    std::unique_ptr<Engine> engine;
};

}  // namespace squish::test
