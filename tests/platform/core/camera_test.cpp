/*
 * Checks that the camera's conversions between world, screen, viewport and clip space agree with
 * each other, and how the main camera is chosen. The parameterised tests build one camera per pose
 * through Make, then send points out and back, so they need few hand-computed coordinates.
 * Perspective and orthographic views, turned and unturned, with and without widening, go through
 * the same checks. The remaining tests set up their own screens and cover frame edges, main camera
 * selection and narrow screens.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/render.h"
#include "tests/support/expect_near.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

struct Pose {
    const char* name;
    bool orthographic;
    Vector3 position;
    Vector3 euler;                 // degrees
    float narrowestAspect = 0.0f;  // 16:9 widens the view on the tests' 4:3 screen
};
// GoogleTest finds this by argument-dependent lookup and prints the pose's name as the parameter
// value instead of its raw bytes.
void PrintTo(const Pose& c, std::ostream* os) { *os << c.name; }

class CameraConversions : public test::EngineTest, public ::testing::WithParamInterface<Pose> {
protected:
    // Builds the posed camera on an 800x600 screen; the pixel positions written out in the tests
    // below depend on that size. The object belongs to the engine, so the reference is good only
    // while the object lives.
    Camera& Make() {
        const Pose& p = GetParam();
        engine->screen.width = 800;
        engine->screen.height = 600;
        GameObject& object = engine->CreateObject("Main Camera");
        object.tag = "MainCamera";
        object.transform().localPosition = p.position;
        object.transform().localRotation = Quaternion::Euler(p.euler.x, p.euler.y, p.euler.z);
        Camera& camera = object.AddComponent<Camera>();
        camera.orthographic = p.orthographic;
        camera.orthographicSize = 4.0f;
        camera.narrowestAspect = p.narrowestAspect;
        return camera;
    }
};

TEST_P(CameraConversions, ScreenToWorldUndoesWorldToScreen) {
    Camera& camera = Make();
    const Vector3 forward = camera.transform().forward();
    const Vector3 right = camera.transform().TransformDirection(Vector3::Right());
    const Vector3 up = camera.transform().TransformDirection(Vector3::Up());
    const Vector3 eye = camera.transform().position();
    // One point on the axis and two off it, at depths 10, 3 and 25. The offsets use the camera's
    // own axes, so the depths hold for every pose.
    const Vector3 points[] = {eye + forward * 10.0f, eye + forward * 3.0f + right * 1.5f - up * 0.7f,
                              eye + forward * 25.0f - right * 6.0f + up * 4.0f};
    for (const Vector3& p : points) {
        const Vector3 screen = camera.WorldToScreenPoint(p);
        // Screen z is the distance along forward from the eye in world units, not a 0 to 1 depth
        // value. ScreenToWorldPoint needs it to find the point again.
        EXPECT_NEAR(screen.z, Dot(p - eye, forward), 1e-4f);
        test::ExpectNear(camera.ScreenToWorldPoint(screen), p, 1e-4f);
    }
}

TEST_P(CameraConversions, CentreRayGoesAlongForwardFromTheNearPlane) {
    Camera& camera = Make();
    const Ray ray = camera.ScreenPointToRay({400, 300, 0});
    const Vector3 forward = camera.transform().forward();
    test::ExpectNear(ray.direction, forward, 1e-5f);
    test::ExpectNear(ray.origin, camera.transform().position() + forward * camera.nearClipPlane, 1e-5f);
    // The ray starts on the near plane, so 7 units along it the depth is 7 plus the near distance,
    // while the pixel stays at the centre.
    test::ExpectNear(camera.WorldToScreenPoint(ray.GetPoint(7.0f)), {400, 300, 7.0f + camera.nearClipPlane}, 1e-3f);
}

TEST_P(CameraConversions, RayThroughAProjectedPointPassesThroughIt) {
    Camera& camera = Make();
    const Vector3 eye = camera.transform().position();
    const Vector3 p = eye + camera.transform().TransformDirection({2.0f, -1.0f, 9.0f});
    const Vector3 screen = camera.WorldToScreenPoint(p);
    const Ray ray = camera.ScreenPointToRay(screen);
    const Vector3 along = p - ray.origin;
    // Taking away the part along the ray leaves the perpendicular offset, whose length is the
    // point's distance from the ray's line. This relies on the direction having unit length.
    const Vector3 off = along - ray.direction * Dot(along, ray.direction);
    EXPECT_LT(off.Magnitude(), 1e-4f);
    // The distance test would also pass for a point behind the origin, so this checks that the ray
    // heads towards it.
    EXPECT_GT(Dot(along, ray.direction), 0.0f);
}

TEST_P(CameraConversions, MatricesAgreeWithWorldToScreenPoint) {
    Camera& camera = Make();
    const Vector3 eye = camera.transform().position();
    // Local z is 12, so the depth is 12 whatever the pose, and eye space must show -12.
    const Vector3 p = eye + camera.transform().TransformDirection({-1.5f, 2.0f, 12.0f});
    const Vector3 view = camera.worldToCameraMatrix().MultiplyPoint3x4(p);
    EXPECT_NEAR(view.z, -12.0f, 1e-4f);  // GL eye space looks down -z
    const Vector4 clip = (camera.projectionMatrix() * camera.worldToCameraMatrix()).Multiply({p.x, p.y, p.z, 1});
    // The perspective divide. It matters only for the perspective poses, as an orthographic
    // projection keeps w at 1.
    const Vector3 ndc{clip.x / clip.w, clip.y / clip.w, clip.z / clip.w};
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
    const Vector3 screen = camera.WorldToScreenPoint(p);
    // Maps -1..1 to 0..800 pixels: 0 goes to 400, the centre. The height works the same way, with
    // y growing upwards.
    EXPECT_NEAR((ndc.x + 1.0f) * 0.5f * 800.0f, screen.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1.0f) * 0.5f * 600.0f, screen.y, 1e-2f);
    test::ExpectNear(camera.cameraToWorldMatrix().MultiplyPoint3x4(view), p, 1e-4f);
}

TEST_P(CameraConversions, ViewportCornersMapToScreenCorners) {
    Camera& camera = Make();
    // Viewport coordinates run from 0 to 1 across the screen, so (1, 1) is the pixel corner (800,
    // 600). The z of 5 is a depth and passes through unchanged.
    const Vector3 world = camera.ViewportToWorldPoint({1, 1, 5});
    test::ExpectNear(camera.WorldToScreenPoint(world), {800, 600, 5}, 1e-2f);
    test::ExpectNear(camera.WorldToViewportPoint(camera.ScreenToWorldPoint({0, 0, 5})), {0, 0, 5}, 1e-5f);
}

// The last argument turns each pose's name into the test's suffix. GoogleTest wants these unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Poses, CameraConversions,
                         ::testing::Values(Pose{"PerspectiveAtMinusZ", false, {0, 0, -10}, {0, 0, 0}},
                                           Pose{"PerspectiveTurned", false, {3, 2, -5}, {20, -35, 10}},
                                           Pose{"OrthographicAtMinusZ", true, {0, 0, -10}, {0, 0, 0}},
                                           Pose{"OrthographicTurned", true, {-1, 4, 2}, {90, 0, 0}},
                                           Pose{"PerspectiveWidened", false, {3, 2, -5}, {20, -35, 10}, 16.0f / 9.0f},
                                           Pose{"OrthographicWidened", true, {-1, 4, 2}, {90, 0, 0}, 16.0f / 9.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

class CameraSetup : public test::EngineTest {};

TEST_F(CameraSetup, PerspectiveFrameEdgesFollowTheFieldOfView) {
    engine->screen.width = 800;
    engine->screen.height = 600;
    Camera& camera = engine->CreateObject("Cam").AddComponent<Camera>();
    // 60 degrees vertical: the top edge at depth d is d * tan(30 degrees) above the axis.
    const Vector3 top = camera.ScreenToWorldPoint({400, 600, 10});
    // The new camera sits at the origin looking along +z, so world y is directly the height above
    // the axis: about 5.77 at depth 10.
    EXPECT_NEAR(top.y, 10.0f * std::tan(3.14159265f / 6.0f), 1e-4f);
    const Vector3 right = camera.ScreenToWorldPoint({800, 300, 10});
    EXPECT_NEAR(right.x, 10.0f * std::tan(3.14159265f / 6.0f) * 800.0f / 600.0f, 1e-4f);
    camera.orthographic = true;
    camera.orthographicSize = 3.0f;
    EXPECT_NEAR(camera.ScreenToWorldPoint({400, 600, 10}).y, 3.0f, 1e-5f);
    // The orthographic half width is the size times the aspect, 3 * 800 / 600 = 4, at any depth.
    EXPECT_NEAR(camera.ScreenToWorldPoint({0, 300, 10}).x, -4.0f, 1e-5f);
}

TEST_F(CameraSetup, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject& untagged = engine->CreateObject("Other");
    untagged.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject& first = engine->CreateObject("First");
    first.tag = "MainCamera";
    Camera& a = first.AddComponent<Camera>();
    GameObject& second = engine->CreateObject("Second");
    second.tag = "MainCamera";
    Camera& b = second.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), &a);
    a.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &b);
    a.SetEnabled(true);
    // The camera component itself is enabled again by now, so only its object's inactive state can
    // rule it out.
    first.SetActive(false);
    EXPECT_EQ(Camera::main(), &b);
    engine->Destroy(second);
    // The result is checked only after a step has followed Destroy. The first camera's object is
    // still inactive, so no candidate is left.
    Step();
    EXPECT_EQ(Camera::main(), nullptr);
}

// A scene framed for 16:9 keeps its width in view on narrower screens (the view grows taller) and
// is drawn exactly as before on 16:9 and wider ones.
TEST_F(CameraSetup, NarrowScreensKeepTheFramedWidthInView) {
    struct Shape {
        int width, height;
        bool widened;
    };
    // The aspects are about 1.78, 2.17, 1.33 and 0.56. Only the last two are narrower than 16:9
    // and need widening.
    const Shape shapes[] = {{1280, 720, false}, {2340, 1080, false}, {1024, 768, true}, {720, 1280, true}};
    for (const bool orthographic : {false, true}) {
        // Set again for each projection, because the shape loop leaves the screen at 720x1280 and
        // the framed extents must be measured at 16:9.
        engine->screen.width = 1280;
        engine->screen.height = 720;
        Camera& camera = engine->CreateObject("Cam").AddComponent<Camera>();
        camera.orthographic = orthographic;
        // The middle of the right edge. With the camera at the origin, its x is half the visible
        // width at depth 10.
        const float framedHalfWidth = camera.ScreenToWorldPoint({1280, 360, 10}).x;
        const float framedHalfHeight = camera.ScreenToWorldPoint({640, 720, 10}).y;
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(testing::Message()
                         << (orthographic ? "orthographic " : "perspective ") << shape.width << "x" << shape.height);
            engine->screen.width = shape.width;
            engine->screen.height = shape.height;
            const float w = static_cast<float>(shape.width), h = static_cast<float>(shape.height);
            camera.narrowestAspect = 0.0f;
            // Taken with widening off on the same screen, so it serves as the reference for the
            // bitwise comparison below.
            const Matrix4x4 fixed = camera.projectionMatrix();
            camera.narrowestAspect = 16.0f / 9.0f;
            const float halfWidth = camera.ScreenToWorldPoint({w, h * 0.5f, 10}).x;
            const float halfHeight = camera.ScreenToWorldPoint({w * 0.5f, h, 10}).y;
            if (shape.widened) {
                EXPECT_NEAR(halfWidth, framedHalfWidth, 1e-4f) << "the framed width stays in view";
                // At 1024x768 the height must grow by 1.78 / 1.33, about a third, and at 720x1280
                // it more than triples, so 5% is a loose lower bound.
                EXPECT_GT(halfHeight, framedHalfHeight * 1.05f) << "and more is seen above and below";
            } else {
                const Matrix4x4 framed = camera.projectionMatrix();
                // Comparing bytes is stricter than comparing floats: it would even tell 0 from -0.
                EXPECT_EQ(0, std::memcmp(&fixed, &framed, sizeof fixed)) << "the same bits";
                // Only the height is compared with the framed one, since a 2340x1080 screen
                // rightly shows more at the sides.
                EXPECT_NEAR(halfHeight, framedHalfHeight, 1e-4f);
            }
        }
    }
}

}  // namespace
}  // namespace squish
