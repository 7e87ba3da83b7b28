// The build's list of scenes: build index -> name -> builder (the equivalent of the authored
// scene files). The program and the tests hand this list to Engine::SetBuildScenes.
//
//   0 "Startup"      opens "SampleScene" on its first frame (until the menus exist)
//   1 "SampleScene"  the jelly slime: Jellyfier, Raycaster with its two sounds and the volume
//                    slider, and a small controllable slime to drag
//   2 "Scene"        the play scene: a spring-deformer slime and the ripple Classic slime
//   3 "ads"          a test scene for the advertising (not a player's scene): an ad manager in
//                    test mode and a button for each path (content/ads_scene.cpp)
//   4..13 "GameScene1" .. "GameScene10"  the catalogue's ten games (content/games/, one file each)
//   14 "Picture Slime"  a slime to pose and capture, the coin balance (content/picture_scene.cpp)
//   15 "SoundMixer"  the ambient sound mixer: eight looping sounds with a slider each, locked
//                    ones opened by a rewarded video (content/mixer_scene.cpp)
#pragma once

#include <vector>

#include "platform/engine.h"

namespace squish {

class AdManager;

[[nodiscard]] std::vector<SceneEntry> BuildScenes();

// The scene builders, for tests that build one scene on its own.
void BuildStartupScene(Engine& engine);
void BuildSampleScene(Engine& engine);
void BuildPlayScene(Engine& engine);
void BuildAdsScene(Engine& engine);
void BuildSoundMixerScene(Engine& engine);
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
