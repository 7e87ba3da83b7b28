// Lights: data the renderer reads; nothing here shades anything.
#pragma once

#include "platform/base/math.h"
#include "platform/core/engine.h"

namespace squish {

enum class LightType { Spot, Directional, Point };

// Lights along the object's forward (+z) axis for directional and spot lights.
class Light : public Component {
public:
    SQUISH_COMPONENT_KIND(Light, Component, kind::kLight);
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;
    float range = 10.0f;      // world units, point and spot lights
    float spotAngle = 30.0f;  // degrees, full cone angle of a spot light
    int cullingMask = ~0;     // layers lit: (1 << layer) & cullingMask
};

}  // namespace squish
