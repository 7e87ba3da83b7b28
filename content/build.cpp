#include "content/build.h"

namespace squish {

std::vector<SceneEntry> BuildScenes() {
    return {
        {"Startup", BuildStartupScene}, {"SampleScene", BuildSampleScene},    {"Scene", BuildPlayScene},
        {"ads", BuildAdsScene},         {"SoundMixer", BuildSoundMixerScene},
    };
}

}  // namespace squish
