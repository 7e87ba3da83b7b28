/*
 * Ties the scene builders to the names that scenes load each other by, such as "SampleScene" or
 * "Coins"; no builder runs here, the table only holds the functions.
 */
#include "content/build.h"

namespace squish {

// A row's position is its build index, so a row added in the middle shifts the scenes after it:
// one more before "UIScene", now 7, would move "GameScene1" from 8 to 9.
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
        {"GameScene1", BuildRainPondScene},
        {"GameScene2", BuildStressBallScene},
        {"GameScene3", BuildJellyFieldScene},
        {"GameScene4", BuildGlitterGooScene},
        {"GameScene5", BuildMoodSlimeScene},
        {"GameScene6", BuildJellyMarimbaScene},
        {"GameScene7", BuildSquishMolesScene},
        {"GameScene8", BuildBalloonSlimeScene},
        {"GameScene9", BuildWobbleTowerScene},
        {"GameScene10", BuildSlimeSnakeScene},
        {"Picture Slime", BuildPictureScene},
        {"SoundMixer", BuildSoundMixerScene},
        {"Coins", BuildCoinsScene},
        {"ads", BuildAdsScene},
    };
    // clang-format on
}

}  // namespace squish
