// Cameras: projection, screen/world conversions and the main camera.
//
// Conventions:
// - World space is left-handed: a camera looks along its transform's +z (forward), +y up,
//   +x to the right of the picture.
// - worldToCameraMatrix() maps world space into GL's right-handed eye space, which looks down
//   -z: it is the inverse of the camera's position and rotation (scale ignored) followed by a
//   flip of z. projectionMatrix() is the GL projection of that eye space (clip z in -1..1), so
//   a renderer draws with projectionMatrix() * worldToCameraMatrix() * localToWorldMatrix().
//   The flip mirrors the picture's winding: world-clockwise front faces stay clockwise on screen.
// - Screen points are pixels (origin lower left, y up) with z = distance in world units along
//   the camera's forward axis; viewport points are the same in 0..1.
#pragma once

#include "platform/base/geometry.h"
#include "platform/base/math.h"
#include "platform/core/engine.h"

namespace squish {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    SQUISH_COMPONENT_KIND(Camera, Component, kind::kCamera);
    Camera();
    ~Camera() override;

    bool orthographic = false;
    float fieldOfView = 60.0f;      // degrees, vertical, perspective only
    float orthographicSize = 5.0f;  // half the view height in world units, orthographic only
    // On a screen narrower than this (width / height), the view grows taller until it is as wide
    // as this aspect would make it, so what a scene frames at that aspect stays in view on a 4:3
    // tablet or an upright phone. 0: the view height is fixed, as on every wider screen.
    float narrowestAspect = 0.0f;
    float nearClipPlane = 0.3f;  // world units along forward
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    float depth = 0.0f;    // draw order among cameras: lower first
    int cullingMask = ~0;  // layers drawn: (1 << layer) & cullingMask

    // The first enabled camera, in creation order, on an object active in the hierarchy and
    // tagged "MainCamera", of the current engine; none when there is no such camera.
    [[nodiscard]] static Camera* main();

    [[nodiscard]] int pixelWidth() const;   // engine screen width, px
    [[nodiscard]] int pixelHeight() const;  // engine screen height, px
    [[nodiscard]] float aspect() const;     // width / height
    // Half the view's height: at distance 1 (perspective) or in world units (orthographic), after
    // narrowestAspect.
    [[nodiscard]] float viewHalfHeight() const;

    [[nodiscard]] Matrix4x4 projectionMatrix() const;
    [[nodiscard]] Matrix4x4 worldToCameraMatrix() const;
    [[nodiscard]] Matrix4x4 cameraToWorldMatrix() const;

    // The ray from the camera through screen pixel (x, y) (z ignored): it starts on the near
    // plane and has unit direction (perspective: away from the eye; orthographic: forward).
    [[nodiscard]] Ray ScreenPointToRay(Vector3 screenPoint) const;
    [[nodiscard]] Ray ViewportPointToRay(Vector3 viewportPoint) const;
    // World point -> (x px, y px, distance along forward).
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 worldPoint) const;
    // The inverse: (x px, y px, distance along forward) -> world point.
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screenPoint) const;
    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 worldPoint) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewportPoint) const;
    [[nodiscard]] Vector3 ScreenToViewportPoint(Vector3 screenPoint) const;
    [[nodiscard]] Vector3 ViewportToScreenPoint(Vector3 viewportPoint) const;

private:
    // Point in the camera's own left-handed frame (x right, y up, z forward) for a viewport point.
    [[nodiscard]] Vector3 ViewportToLocal(Vector3 viewportPoint) const;
};

}  // namespace squish
