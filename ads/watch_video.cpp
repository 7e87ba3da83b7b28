/*
 * Opens a pop-up by activating it and moving the main camera to it, and relays messages from the
 * items to the host. Paused_Fun leaves the old camera position in a static and a "pause" flag in
 * the preferences, which outlast the call.
 */
#include "ads/watch_video.h"

#include "platform/render.h"

namespace squish {

namespace {
constexpr Operation kWatchVideoOps[] = {SQUISH_OP(WatchVideo, Paused_Fun), SQUISH_OP(WatchVideo, ShowRewardedAd)};
constexpr Operation kWatchVideoCallerOps[] = {SQUISH_OP(WatchVideoCaller, RewardedVideoAdCaller),
                                              SQUISH_OP(WatchVideoCaller, VideoWatched),
                                              SQUISH_OP(WatchVideoCaller, TempUnLock)};

// Shows the pop-up child of `host`; false, with an error line, when it has none.
bool ShowPopUp(GameObject& host) {
    Transform& t = host.transform();
    // Child positions count from 0, so position 2 needs at least three children: a count of 2
    // fails here, 3 passes.
    if (t.childCount() <= WatchVideo::kPopUpChild) {
        Log::Error("WatchVideo: \"" + host.name + "\" has no pop-up (child " + std::to_string(WatchVideo::kPopUpChild) +
                   ")");
        return false;
    }
    t.GetChild(WatchVideo::kPopUpChild).gameObject().SetActive(true);
    return true;
}
}  // namespace

std::span<const Operation> WatchVideo::Operations() const { return kWatchVideoOps; }
std::span<const Operation> WatchVideoCaller::Operations() const { return kWatchVideoCallerOps; }

void WatchVideo::Start() {
    nameOfCanvas = canvasName;
    if (DeleteAllPlayerPrefabs) engine().prefs().DeleteAll();
    engine().DontDestroyOnLoad(gameObject());
}

void WatchVideo::Paused_Fun() {
    GameObject* caller = engine().Find(kHostName);
    if (!caller) {
        Log::Error("WatchVideo: no active object \"" + std::string(kHostName) + "\"");
        return;
    }
    // The named object's pop-up is tried first; if it has none, this host's own is left alone.
    // When both are the same object, the second call just activates the same child again.
    if (!ShowPopUp(*caller) || !ShowPopUp(gameObject())) return;
    Camera* camera = Camera::main();
    if (!camera) {
        Log::Error("WatchVideo: no main camera to move to the pop-up");
        return;
    }
    // Saved before the camera moves, otherwise the closers would return it to the panel. The
    // camera is checked first, so without one neither the position nor "pause" changes.
    initialCamerPosition = camera->transform().position();
    engine().prefs().SetInt("pause", 1);
    camera->transform().SetPosition(positionOfPanel);
}

bool WatchVideoCaller::hasVideoWatched() {
    PreferenceStore& prefs = engine().prefs();
    // The log line and the result use different keys: this object's name here, the parent's name
    // below. An object without a parent gives false.
    Log::Info("hasVideoWatched : " + std::to_string(prefs.GetInt(gameObject().name)));
    const Transform* parent = transform().parent();
    return parent && prefs.GetInt(parent->gameObject().name) == 1;
}

void WatchVideoCaller::RewardedVideoAdCaller() {
    if (GameObject* host = engine().Find(WatchVideo::kHostName)) host->SendMessage("ShowRewardedAd");
}

}  // namespace squish
