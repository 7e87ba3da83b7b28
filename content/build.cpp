#include "content/build.h"

namespace squish {

std::vector<SceneEntry> BuildScenes() {
    // One scene a line, in build-index order.
    // clang-format off
    return {
        {"Startup", BuildStartupScene},
        {"SampleScene", BuildSampleScene},
        {"Scene", BuildPlayScene},
        {"ChooseCustomSlimeScene", BuildCollectionScene},
        {"ads", BuildAdsScene},
        {"SoundMixer", BuildSoundMixerScene},
        {"Coins", BuildCoinsScene},
    };
    // clang-format on
}

}  // namespace squish
