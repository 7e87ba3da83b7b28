// The build's list of scenes: build index -> name -> builder (the equivalent of the authored
// scene files). The program and the tests hand this list to Engine::SetBuildScenes.
//
//   0 "Startup"      the splash: SceneSwitch stores sound on and opens build index 1 after 2 s
//   1 "Scene1"       the menu: MainMenuButton (sound, play, the back key's rate-us and exit
//                    panels) and the consent dialog GDPR (content/menu_scene.cpp)
//   2 "mainScene"    the home screen, opened by the menu's play button: mainMenuScript, its
//                    panels, the settings button and the rating prompt (content/home_scene.cpp)
//   3 "SampleScene"  the jelly slime: Jellyfier, Raycaster with its two sounds and the volume
//                    slider, and a small controllable slime to drag
//   4 "Scene"        the play scene: a spring-deformer slime and the ripple Classic slime
//   5 "UIScene"      the catalogue: MasterGameManager, ten game buttons, eight lock overlays
//                    (content/catalogue_scene.cpp)
//   6 "ads"          a test scene for the advertising (not a player's scene): an ad manager in
//                    test mode and a button for each path (content/ads_scene.cpp)
//   7 "SoundMixer"   the ambient sound mixer: eight looping sounds with a slider each, locked
//                    ones opened by a rewarded video (content/mixer_scene.cpp)
//   "ChooseCustomSlimeScene"  the slime collection: designed and predefined slimes in bowls,
//                    locked ones bought with coins (content/collection_scene.cpp)
//   "Coins"          the coin rubbing toy, opened from the collection (content/coins_scene.cpp)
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

// The build's ad settings: test mode, so the first network serves its published test units
// whatever the configured ids hold. Every scene with an ad manager uses them.
void ConfigureAdManager(AdManager& manager);

}  // namespace squish
