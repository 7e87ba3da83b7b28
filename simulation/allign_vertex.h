// Pins its object to a fixed world position: every frame the object's world position is set to
// `vertexPosition`.
#pragma once

#include "platform/engine.h"

namespace squish {

class AllignVertex : public Component {
public:
    Vector3 vertexPosition;  // world units; editor value

    void Start() override {}
    void Update() override { transform().SetPosition(vertexPosition); }
};

}  // namespace squish
