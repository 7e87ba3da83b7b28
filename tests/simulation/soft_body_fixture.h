// Shared pieces of the soft-body tests: a scene with a main camera, slime objects, bit-exact
// comparison of vertex arrays, and the kernel flavours this machine runs.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "content/meshes.h"
#include "platform/base/simd/kernel_isa.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "shell/slime_game_controller.h"
#include "simulation/mesh_deformer.h"
#include "slimes/create_slimes.h"
#include "tests/support/harness.h"
#include "tests/support/kernel_flavours.h"

namespace squish::test {

// Index of the first element whose bits differ (NaNs compare by bits too), or -1.
inline int FirstBitDifference(std::span<const Vector3> a, std::span<const Vector3> b) {
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<std::uint32_t>(a[i].x) != std::bit_cast<std::uint32_t>(b[i].x) ||
            std::bit_cast<std::uint32_t>(a[i].y) != std::bit_cast<std::uint32_t>(b[i].y) ||
            std::bit_cast<std::uint32_t>(a[i].z) != std::bit_cast<std::uint32_t>(b[i].z))
            return static_cast<int>(i);
    return -1;
}

inline int FirstBitDifference(std::span<const float> a, std::span<const float> b) {
    if (a.size() != b.size()) return 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::bit_cast<std::uint32_t>(a[i]) != std::bit_cast<std::uint32_t>(b[i])) return static_cast<int>(i);
    return -1;
}

inline bool AllFinite(std::span<const Vector3> v) {
    for (const Vector3& p : v)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    return true;
}

inline std::string Show(Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// A scene with a perspective main camera at (0, 0, -10) looking along +z on a 1280 x 720
// screen, so the origin is at the screen centre (640, 360). The process-wide flags the
// soft bodies read are reset around every test.
class SoftBodyTest : public EngineTest {
protected:
    static constexpr float kCenterX = 640.0f;
    static constexpr float kCenterY = 360.0f;
    static constexpr float kOffX = 60.0f;  // a screen point where nothing is
    static constexpr float kOffY = 60.0f;

    SoftBodyTest() { ResetShared(); }
    ~SoftBodyTest() override { ResetShared(); }

    static void ResetShared() {
        SlimeGameController::gameState = GameState::GAME;
        CreateSlimes::mouseMoving = false;
        MeshDeformer::mouseDown = false;
    }

    // One frame whose frame time is exactly `dt`; dt = 0 is a frame at time scale 0.
    void StepFrame(float dt) {
        engine->time.timeScale = dt == 0.0f ? 0.0f : 1.0f;
        Step(1, dt == 0.0f ? kFrameTime : dt);
        engine->time.timeScale = 1.0f;
    }

    Camera& MakeCamera() {
        GameObject& object = engine->CreateObject("Main Camera");
        object.tag = "MainCamera";
        object.transform().localPosition = {0.0f, 0.0f, -10.0f};
        return object.AddComponent<Camera>();
    }

    // An object with its own copy of `mesh` in a MeshFilter (and a renderer, as a scene has).
    GameObject& MakeMeshObject(const std::string& name, const std::shared_ptr<Mesh>& mesh, Vector3 position = {}) {
        GameObject& object = engine->CreateObject(name);
        object.transform().localPosition = position;
        object.AddComponent<MeshFilter>().sharedMesh = mesh;
        object.AddComponent<MeshRenderer>();
        return object;
    }

    // A round slime mesh of 6 n^2 + 2 vertices and radius 0.5.
    static std::shared_ptr<Mesh> SlimeMesh(int segments = 6) { return MakeSphereMesh(segments, 0.5f); }
};

}  // namespace squish::test
