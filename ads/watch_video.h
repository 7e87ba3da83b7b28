// The rewarded-video pop-up host, on the scene object named "RewardedVideoCaller", and the small
// companion component of the items under it.
//
// The host makes its object persistent at start-up, so it and its pop-up survive every later
// scene load; it does not look for another host (a scene loaded again starts a second one, and a
// look-up by name finds one of them). The pop-up is a panel placed in the world away from the play
// area: opening it moves the main camera there, and the closers of the pause menu and the panels
// move the camera back to `initialCamerPosition` and show the children of the canvas named
// `nameOfCanvas` again ("none": no canvas).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/engine.h"

namespace squish {

class WatchVideo : public Component {
public:
    static constexpr std::string_view kHostName = "RewardedVideoCaller";
    static constexpr int kPopUpChild = 2;  // child position of the pop-up under its host

    bool DeleteAllPlayerPrefabs = false;  // developer switch: delete every preference at start-up
    Vector3 positionOfPanel;              // world position of the main camera while the pop-up is open
    std::string canvasName = "none";      // the canvas the closers show again; "none": no canvas

    // Both process-wide: one copy for the whole run, kept across scene loads, not stored.
    static inline Vector3 initialCamerPosition;       // world position the pop-up's closers return to
    static inline std::string nameOfCanvas = "none";  // `canvasName` of the host that started last

    void Start() override;
    // Opens the pop-up: shows the pop-up child of "RewardedVideoCaller" and of this host's own
    // object, saves the main camera's position, stores "pause" = 1 and moves the camera to
    // positionOfPanel. A missing object, child or camera stops it there, with an error line.
    void Paused_Fun();
    // Message target of WatchVideoCaller::RewardedVideoAdCaller; it does nothing.
    void ShowRewardedAd() {}

    [[nodiscard]] std::span<const Operation> Operations() const override;
};

class WatchVideoCaller : public Component {
public:
    // Logs "hasVideoWatched : " and the integer preference named after this object (0 when
    // absent); true when the integer preference named after its parent is 1. Nothing in the game
    // writes such keys, so it is false unless the scene's names make a key coincide.
    bool hasVideoWatched();
    // Sends "ShowRewardedAd" to the object "RewardedVideoCaller" when it is active in the scene.
    void RewardedVideoAdCaller();
    void VideoWatched() {}
    void TempUnLock() {}

    [[nodiscard]] std::span<const Operation> Operations() const override;
};

}  // namespace squish
