// The build's list of scenes: build index -> name -> builder (the equivalent of the authored
// scene files). The program and the tests hand this list to Engine::SetBuildScenes.
//
//   0 "Startup"      opens "SampleScene" on its first frame (until the menus exist)
//   1 "SampleScene"  the jelly slime: Jellyfier, Raycaster with its two sounds and the volume
//                    slider, and a small controllable slime to drag
//   2 "Scene"        the play scene: a spring-deformer slime and the ripple Classic slime
#pragma once

#include <vector>

#include "platform/engine.h"

namespace squish {

[[nodiscard]] std::vector<SceneEntry> BuildScenes();

// The scene builders, for tests that build one scene on its own.
void BuildStartupScene(Engine& engine);
void BuildSampleScene(Engine& engine);
void BuildPlayScene(Engine& engine);

}  // namespace squish
