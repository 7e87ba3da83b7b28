/*
 * Closes the pop-up in two stages: PanelOff starts a timer, and HidePanelNow, invoked by name when
 * it ends, restores the view from static fields of WatchVideo.
 */
#include "shell/hide_panel.h"

#include "ads/watch_video.h"
#include "platform/render.h"

namespace squish {

namespace {
constexpr Operation kHidePanelOps[] = {SQUISH_OP(HidePanel, PanelOff), SQUISH_OP(HidePanel, HidePanelNow)};
}  // namespace

std::span<const Operation> HidePanel::Operations() const { return kHidePanelOps; }

void HidePanel::PanelOff() { Invoke("HidePanelNow", kCloseDelay); }

void HidePanel::HidePanelNow() {
    if (Camera* camera = Camera::main())
        camera->transform().SetPosition(WatchVideo::initialCamerPosition);
    else
        Log::Error("HidePanel on '" + gameObject().name + "': no main camera to move back");
    if (WatchVideo::nameOfCanvas != "none") {
        if (GameObject* canvas = engine().Find(WatchVideo::nameOfCanvas)) {
            Transform& t = canvas->transform();
            // Only direct children are switched on, including any that were already hidden before
            // the pop-up; a canvas that is not found is passed over without a log line.
            for (int i = 0; i < t.childCount(); ++i) t.GetChild(i).gameObject().SetActive(true);
        }
    }
    gameObject().SetActive(false);
}

}  // namespace squish
