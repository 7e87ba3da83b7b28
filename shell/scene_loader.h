// A scene loader started from the keyboard: releasing Space loads the scene at build index
// `scene` in the background after three seconds of game time, with the pulsing "Loading..."
// label meanwhile. A second Space while a load is pending does nothing.
#pragma once

#include <cstdint>

#include "platform/engine.h"
#include "platform/ui.h"

namespace squish {

class SceneLoader : public Component {
public:
    static constexpr float kLoadDelay = 3.0f;  // s of game time

    bool loadScene = false;  // a load is pending: the label pulses
    std::int32_t scene = 0;  // build index of the scene to load
    Ref<Text> loadingText;   // "Loading..." from the key on

    void Update() override;

private:
    // The scene replaces this one when the load is done, so neither the flag nor the label is reset.
    Routine LoadRoutine();
};

}  // namespace squish
