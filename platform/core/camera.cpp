/*
 * Converts between world, viewport and screen space for a camera and builds its view and
 * projection matrices. viewHalfHeight() sets the picture's size for the projection matrix and the
 * point conversions alike, so what is drawn and what is picked agree. Screen conversions scale by
 * the engine's screen size and hand over to the viewport ones. Nothing is cached: the transform
 * and screen are read on each call. Cameras also enter a shared list, which main() searches.
 */
#include "platform/core/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace squish {

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

// Every live camera in creation order (Camera::main() looks here instead of walking the scene).
std::vector<Camera*>& Registry() {
    // One list for the whole process, so main() has to filter by engine.
    static std::vector<Camera*> cameras;
    return cameras;
}

Matrix4x4 FlipZ() {
    Matrix4x4 m;
    m.At(2, 2) = -1.0f;
    return m;
}

}  // namespace

Camera::Camera() { Registry().push_back(this); }

// std::erase keeps the order of the rest, so main() still finds the oldest match, and no dangling
// pointer stays behind.
Camera::~Camera() { std::erase(Registry(), this); }

Camera* Camera::main() {
    if (!Engine::HasCurrent()) return nullptr;
    Engine& current = Engine::Current();
    for (Camera* cam : Registry()) {
        GameObject& object = cam->gameObject();
        if (&object.engine() == &current && object.CompareTag("MainCamera") && cam->isActiveAndEnabled()) return cam;
    }
    return nullptr;
}

int Camera::pixelWidth() const { return engine().screen.width; }
int Camera::pixelHeight() const { return engine().screen.height; }

float Camera::aspect() const {
    const int h = pixelHeight();
    // A screen without height counts as square, which avoids dividing by zero.
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

float Camera::viewHalfHeight() const {
    const float half = orthographic ? orthographicSize : std::tan(fieldOfView * kDegToRad * 0.5f);
    const float a = aspect();
    // Keeps the width: with half 5, narrowestAspect 1.6 and aspect 0.8 the result is 10, and 10 *
    // 0.8 equals 5 * 1.6.
    return narrowestAspect > 0.0f && a < narrowestAspect ? half * (narrowestAspect / a) : half;
}

Matrix4x4 Camera::projectionMatrix() const {
    const float halfH = viewHalfHeight();
    if (orthographic) {
        const float halfW = halfH * aspect();
        return Matrix4x4::Orthographic(-halfW, halfW, -halfH, halfH, nearClipPlane, farClipPlane);
    }
    // The field of view itself where nothing widened it, so its matrix keeps its bits.
    const float fov =
        halfH == std::tan(fieldOfView * kDegToRad * 0.5f) ? fieldOfView : 2.0f * std::atan(halfH) / kDegToRad;
    return Matrix4x4::Perspective(fov, aspect(), nearClipPlane, farClipPlane);
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::One()) * FlipZ();
}

// The flip is its own inverse, so applying it after the inverted pose undoes
// cameraToWorldMatrix().
Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    return FlipZ() * Matrix4x4::TRS(t.position(), t.rotation(), Vector3::One()).Inverse();
}

Vector3 Camera::ViewportToLocal(Vector3 viewportPoint) const {
    // Normalised device x, y in -1..1, scaled to the half size of the view at depth z.
    const float nx = viewportPoint.x * 2.0f - 1.0f;
    const float ny = viewportPoint.y * 2.0f - 1.0f;
    const float z = viewportPoint.z;
    const float half = viewHalfHeight();
    if (orthographic) return {nx * (half * aspect()), ny * half, z};
    // The perspective view widens with depth: at z 10, half 0.5 and aspect 2, viewport x 1 lands
    // at 1 * (10 * 0.5 * 2) = 10.
    return {nx * (z * half * aspect()), ny * (z * half), z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewportPoint) const {
    const Transform& t = transform();
    return t.position() + t.rotation().Rotate(ViewportToLocal(viewportPoint));
}

Vector3 Camera::WorldToViewportPoint(Vector3 worldPoint) const {
    const Transform& t = transform();
    const Vector3 local = t.rotation().Inverse().Rotate(worldPoint - t.position());
    float halfW, halfH;
    const float half = viewHalfHeight();
    if (orthographic) {
        halfH = half;
        halfW = half * aspect();
    } else {
        // Behind the camera local.z is negative, which mirrors x and y; the returned z shows it.
        halfH = local.z * half;
        halfW = local.z * half * aspect();
    }
    return {(local.x / halfW + 1.0f) * 0.5f, (local.y / halfH + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 p) const {
    return {p.x / static_cast<float>(pixelWidth()), p.y / static_cast<float>(pixelHeight()), p.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 p) const {
    return {p.x * static_cast<float>(pixelWidth()), p.y * static_cast<float>(pixelHeight()), p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 worldPoint) const {
    return ViewportToScreenPoint(WorldToViewportPoint(worldPoint));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screenPoint) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPoint));
}

Ray Camera::ViewportPointToRay(Vector3 viewportPoint) const {
    const Transform& t = transform();
    const Quaternion r = t.rotation();
    if (orthographic) {
        const Vector3 local = ViewportToLocal({viewportPoint.x, viewportPoint.y, nearClipPlane});
        return {t.position() + r.Rotate(local), r.Rotate(Vector3::Forward())};
    }
    // The point at depth 1 gives the direction; the ray starts where it crosses the near plane.
    const Vector3 atOne = ViewportToLocal({viewportPoint.x, viewportPoint.y, 1.0f});
    // atOne has z 1, so multiplying it by nearClipPlane puts the start at that depth; the
    // normalised vector would fall short of it off the axis.
    return {t.position() + r.Rotate(atOne * nearClipPlane), r.Rotate(atOne.Normalized())};
}

Ray Camera::ScreenPointToRay(Vector3 screenPoint) const {
    return ViewportPointToRay(ScreenToViewportPoint(screenPoint));
}

}  // namespace squish
