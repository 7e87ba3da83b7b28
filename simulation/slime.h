// One built-in slime of the jelly-slime scene: its name, its picture in the slime list, its
// material, the spring values of the soft body, the press values of the pointer input and its
// two sounds. Scene data, never stored; SlimeManager (shell/slime_manager.h) loads a record into
// the jelly slime and its input. A new record has every field empty or zero.
#pragma once

#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/render.h"

namespace squish {

struct Slime {
    std::string name;                    // display name; the switcher does not use it
    std::shared_ptr<Sprite> icon;        // the button's picture; none: the button keeps its own
    std::shared_ptr<Material> material;  // given to the jelly slime's renderer
    bool requiresVIP = false;            // carried along; nothing reads it
    float bounceSpeed = 0.0f;            // Jellyfier::bounceSpeed, 1/s^2
    float stiffness = 0.0f;              // Jellyfier::stiffness, 1/s
    float pressure = 0.0f;               // Raycaster::pressure
    float targetElevation = 0.0f;        // Raycaster::targetElevation
    float follow = 0.0f;                 // Raycaster::followFactor
    float maxFollow = 0.0f;              // Raycaster::maxFollow
    float aoe = 0.0f;                    // Raycaster::aoe
    float sum = 0.0f;                    // Raycaster::sum
    std::shared_ptr<AudioClip> loop;     // squish loop: clip of the input's sound source 0
    std::shared_ptr<AudioClip> release;  // let-go sound: clip of the input's sound source 1
};

}  // namespace squish
