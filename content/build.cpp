#include "content/build.h"

namespace squish {

std::vector<SceneEntry> BuildScenes() {
    // One scene a line, in build-index order.
    // clang-format off
    return {
        {"Startup", BuildStartupScene},
        {"SampleScene", BuildSampleScene},
        {"Scene", BuildPlayScene},
        {"CreateSlime", BuildCreateSlimeScene},
        {"ads", BuildAdsScene},
        {"SoundMixer", BuildSoundMixerScene},
    };
    // clang-format on
}

}  // namespace squish
