// Sizes between the 1280 x 720 reference screen and the real screen, and switching groups of
// objects or their 2-D colliders on and off.
#pragma once

#include <span>

#include "platform/engine.h"

namespace squish {

class AppController {
public:
    static constexpr float kReferenceWidth = 1280.0f;  // px
    static constexpr float kReferenceHeight = 720.0f;  // px

    // Reference px to screen px, through a percentage: ((p * 100 / 1280) / 100) * screen width,
    // in single precision in that order (the results are those of that order).
    [[nodiscard]] static float getMWidth(float pWidth);
    [[nodiscard]] static float getMHeight(float pHeight);
    // Screen px to reference px: ((p * 100 / screen width) / 100) * 1280.
    [[nodiscard]] static float getRWidth(float pWidth);
    [[nodiscard]] static float getRHeight(float pHeight);

    // Sets the active flag of every object to `trueOrFalse`, in order (on as well as off,
    // despite the name). Empty references are skipped.
    static void ButtonsOff(std::span<const Ref<GameObject>> offButton, bool trueOrFalse);
    static void ButtonsOff(std::span<GameObject* const> offButton, bool trueOrFalse);
    // Sets the enabled flag of each object's 2-D collider to `trueOrFalse`. Empty references
    // and objects without a 2-D collider are skipped.
    static void CollidersOff(std::span<const Ref<GameObject>> offCollider, bool trueOrFalse);
    static void CollidersOff(std::span<GameObject* const> offCollider, bool trueOrFalse);
};

}  // namespace squish
