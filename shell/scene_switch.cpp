/*
 * Stores sound as on, then schedules the scene change by method name, so the string passed to
 * Invoke must match SwitchScene if that is renamed.
 */
#include "shell/scene_switch.h"

#include "slimes/player_prefs.h"
#include "slimes/preference_keys.h"

namespace squish {

namespace {
constexpr Operation kSceneSwitchOps[] = {SQUISH_OP(SceneSwitch, SwitchScene)};
}  // namespace

std::span<const Operation> SceneSwitch::Operations() const { return kSceneSwitchOps; }

void SceneSwitch::Start() {
    PlayerPrefs::SetInt(keys::kSounds, 1);
    Invoke("SwitchScene", static_cast<float>(time));
}

void SceneSwitch::SwitchScene() { engine().LoadScene(kMenuBuildIndex); }

}  // namespace squish
