#include "content/build.h"

namespace squish {

std::vector<SceneEntry> BuildScenes() {
    // One scene a line, in build-index order.
    // clang-format off
    return {
        {"Startup", BuildStartupScene},
        {"Scene1", BuildMenuScene},
        {"mainScene", BuildHomeScene},
        {"SampleScene", BuildSampleScene},
        {"Scene", BuildPlayScene},
        {"CreateSlime", BuildCreateSlimeScene},
        {"ChooseCustomSlimeScene", BuildCollectionScene},
        {"UIScene", BuildCatalogueScene},
        {"SoundMixer", BuildSoundMixerScene},
        {"Coins", BuildCoinsScene},
        {"ads", BuildAdsScene},
    };
    // clang-format on
}

}  // namespace squish
