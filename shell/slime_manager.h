// The slime switcher of the jelly-slime scene: one button per built-in slime in the slime list,
// and a pick loads that slime's springs, press values, material and sounds into the jelly slime
// and its pointer input. The slime goes on wobbling from where it is, with the new springs.
//
// It lives in shell/ rather than beside the jelly slime in simulation/ because every switch is
// an interstitial step of the play controller, which sits above the simulation.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "shell/slime_game_controller.h"
#include "simulation/jellyfier.h"
#include "simulation/raycaster.h"
#include "simulation/slime.h"
#include "simulation/slime_button.h"

namespace squish {

class SlimeManager : public Component {
public:
    // ---- set in the scene
    Ref<SlimeGameController> gameController;  // counts an interstitial step on every switch
    Ref<Jellyfier> slime;                     // whose springs are set
    Ref<MeshRenderer> slimeRenderer;          // the jelly slime's renderer
    Ref<Raycaster> raycaster;                 // whose press values and two sounds are set
    std::vector<Slime> slimes;                // the built-in slimes, in button order; at least one
    Ref<GameObject> slimeContentParent;       // its transform receives the buttons
    // One button: a SlimeButton and a Button on the copy's root.
    Prefab slimeButtonPrefab;

    // The buttons, in record order (working state, filled at start-up).
    std::vector<Ref<GameObject>> buttons;

    // Builds one button per record, then selects slime 0.
    void Start() override;
    // Loads slimes[slimeIndex]: springs and press values, material, the two sounds; then one
    // interstitial step and the event "Slime_" + index. An index outside the list logs an error
    // naming it and changes nothing.
    void SetSlime(int slimeIndex);
};

}  // namespace squish
