// The build's list of scenes: build index -> name -> builder (the equivalent of the authored
// scene files). The program and the tests hand this list to Engine::SetBuildScenes.
//
//   0 "Startup"       the splash: SceneSwitch stores sound on and opens build index 1 after 2 s
//   1 "Scene1"        the menu: MainMenuButton (sound, play, the back key's rate-us and exit
//                     panels) and the consent dialog GDPR (content/menu_scene.cpp)
//   2 "mainScene"     the home screen, opened by the menu's play button: mainMenuScript, its
//                     panels, the settings button and the rating prompt (content/home_scene.cpp)
//   3 "SampleScene"   the jelly slime with its list of built-in slimes, the mode strip, the soap
//                     bubbles and the bubble wrap (content/sample_scene.cpp)
//   4 "Scene"         the play scene: the selected slime built by its type (content/play_scene.cpp)
//   5 "CreateSlime"   the slime designer: bases, colours, decorations and names on a kneaded
//                     preview, saved into "CharacterData.txt" (content/create_slime_scene.cpp)
//   6 "ChooseCustomSlimeScene"  the slime collection: designed and predefined slimes in bowls,
//                     locked ones bought with coins (content/collection_scene.cpp)
//   7 "UIScene"       the catalogue: MasterGameManager, ten game buttons, eight lock overlays
//                     (content/catalogue_scene.cpp)
//   8..17 "GameScene1" .. "GameScene10"  the catalogue's ten games (content/games/, one file each);
//                     the pause menu's back button goes one index down, to the game before or,
//                     from the first, to the catalogue
//   18 "Picture Slime"  a slime to pose and capture, the coin balance (content/picture_scene.cpp)
//   19 "SoundMixer"   the ambient sound mixer: eight looping sounds with a slider each, locked
//                     ones opened by a rewarded video (content/mixer_scene.cpp)
//   20 "Coins"        the coin rubbing toy, opened from the collection (content/coins_scene.cpp)
//   21 "ads"          a test scene for the advertising (not a player's scene): an ad manager in
//                     test mode and a button for each path (content/ads_scene.cpp)
#pragma once

#include <vector>

#include "platform/engine.h"

namespace squish {

class AdManager;

[[nodiscard]] std::vector<SceneEntry> BuildScenes();

// The scene builders, for tests that build one scene on its own.
void BuildStartupScene(Engine& engine);
void BuildMenuScene(Engine& engine);
void BuildHomeScene(Engine& engine);
void BuildCatalogueScene(Engine& engine);
void BuildSampleScene(Engine& engine);
void BuildPlayScene(Engine& engine);
void BuildCreateSlimeScene(Engine& engine);
void BuildAdsScene(Engine& engine);
void BuildSoundMixerScene(Engine& engine);
void BuildCollectionScene(Engine& engine);
void BuildCoinsScene(Engine& engine);
// "GameScene1" .. "GameScene10", the games of the catalogue (content/games/), and "Picture Slime".
void BuildRainPondScene(Engine& engine);
void BuildStressBallScene(Engine& engine);
void BuildJellyFieldScene(Engine& engine);
void BuildGlitterGooScene(Engine& engine);
void BuildMoodSlimeScene(Engine& engine);
void BuildJellyMarimbaScene(Engine& engine);
void BuildSquishMolesScene(Engine& engine);
void BuildBalloonSlimeScene(Engine& engine);
void BuildWobbleTowerScene(Engine& engine);
void BuildSlimeSnakeScene(Engine& engine);
void BuildPictureScene(Engine& engine);

// The build's ad settings: test mode, so the first network serves its published test units
// whatever the configured ids hold. Every scene with an ad manager uses them.
void ConfigureAdManager(AdManager& manager);

}  // namespace squish
