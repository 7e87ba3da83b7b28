/*
 * Opens and closes the pause pop-up and carries out what its buttons ask. A button that closes or
 * leaves schedules its steps with Invoke. The closing itself is shared: _delay puts back the
 * camera, canvas, time scale and stored "pause" value, while a second scheduled call loads a
 * scene. The pause button's tap detector goes off on opening and comes back on in _delay. The
 * sound and rating operations act at once and leave the pop-up as it is.
 */
#include "shell/paused_menu.h"

#include <string>

#include "ads/clicked_detactor_ads.h"
#include "ads/watch_video.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace squish {

namespace {
// The strings passed to Invoke below must follow any renaming of these methods, "_delay" and
// "gotohome" among them.
constexpr Operation kOps[] = {
    SQUISH_OP(Paused_Menu, Paused_Fun),      SQUISH_OP(Paused_Menu, PanelOff),
    SQUISH_OP(Paused_Menu, Home_Fun),        SQUISH_OP(Paused_Menu, gotohome),
    SQUISH_OP(Paused_Menu, Back_Fun),        SQUISH_OP(Paused_Menu, myBackBtn),
    SQUISH_OP(Paused_Menu, Restart_Fun),     SQUISH_OP(Paused_Menu, myrestartBtn),
    SQUISH_OP(Paused_Menu, enable_sounds),   SQUISH_OP(Paused_Menu, Disable_sounds),
    SQUISH_OP(Paused_Menu, GoingToStore),    SQUISH_OP(Paused_Menu, DisableAllButtons),
    SQUISH_OP(Paused_Menu, EnableAllButons), SQUISH_OP(Paused_Menu, More_Page),
    SQUISH_OP(Paused_Menu, gotomorepage),    SQUISH_OP(Paused_Menu, _delay),
};

void Show(const Ref<GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class T>
void Switch(GameObject& object, bool on) {
    if (T* part = object.GetComponent<T>()) part->SetEnabled(on);
}
}  // namespace

std::span<const Operation> Paused_Menu::Operations() const { return kOps; }

void Paused_Menu::SetPauseDetector(bool on) {
    if (!pauseBtn) return;
    if (auto* detector = pauseBtn->GetComponent<ClickedDetactorAds>()) detector->SetEnabled(on);
}

void Paused_Menu::Paused_Fun() {
    SetPauseDetector(false);
    GameObject* host = engine().Find(WatchVideo::kHostName);
    // The pop-up is fetched by index, so with index 2 the host needs at least three children
    // before GetChild is reached.
    if (!host || host->transform().childCount() <= WatchVideo::kPopUpChild) {
        Log::Error("Paused_Menu: no object \"" + std::string(WatchVideo::kHostName) + "\" with a pop-up to show");
        return;
    }
    host->transform().GetChild(WatchVideo::kPopUpChild).gameObject().SetActive(true);
}

void Paused_Menu::_delay() {
    if (Camera* camera = Camera::main()) camera->transform().SetPosition(WatchVideo::initialCamerPosition);
    // The name "none" means there is no canvas to bring back, so the lookup is skipped.
    if (WatchVideo::nameOfCanvas != "none")
        if (GameObject* canvas = engine().Find(WatchVideo::nameOfCanvas)) {
            Transform& t = canvas->transform();
            for (int i = 0; i < t.childCount(); ++i) t.GetChild(i).gameObject().SetActive(true);
        }
    gameObject().SetActive(false);
    SetPauseDetector(true);
    engine().prefs().SetInt("pause", 0);
    engine().time.timeScale = 1.0f;
}

void Paused_Menu::PanelOff() { Invoke("_delay", kCloseDelay); }

void Paused_Menu::Home_Fun() {
    // Both delays count from this call: _delay runs at 0.2 s and the scene change at 1 s, which
    // leaves 0.8 s with the pop-up closed before the load.
    Invoke("_delay", kCloseDelay);
    Invoke("gotohome", kLoadDelay);
}

void Paused_Menu::gotohome() { engine().LoadScene(kHomeScene); }

void Paused_Menu::Back_Fun() {
    Invoke("_delay", kCloseDelay);
    Invoke("myBackBtn", kLoadDelay);
}

void Paused_Menu::myBackBtn() {
    const int current = engine().activeScene().buildIndex;
    // Build index 3 loads 2; index 0 has no predecessor, and a negative index is turned away with
    // it.
    if (current <= 0) {
        Log::Info("Paused_Menu: scene \"" + engine().activeScene().name + "\" is the first of the build; back stays");
        return;
    }
    engine().LoadScene(current - 1);
}

void Paused_Menu::Restart_Fun() {
    Invoke("_delay", kCloseDelay);
    Invoke("myrestartBtn", kLoadDelay);
}

void Paused_Menu::myrestartBtn() { engine().LoadScene(engine().activeScene().buildIndex); }

void Paused_Menu::enable_sounds() {
    AudioListener::volume = 1.0f;
    Show(soundOn, false);
    Show(soundOff, true);
    engine().prefs().SetInt("sounds", 1);
}

void Paused_Menu::Disable_sounds() {
    AudioListener::volume = 0.0f;
    Show(soundOn, true);
    Show(soundOff, false);
    engine().prefs().SetInt("sounds", 0);
}

// RateUs::Start reads this mark and stops prompting once it is 1.
void Paused_Menu::GoingToStore() { engine().prefs().SetInt("RateUs", 1); }

void Paused_Menu::SwitchButtons(bool on) {
    for (const Ref<GameObject>& button : Buttons) {
        if (!button) continue;
        // A button need not carry all four parts: Switch passes over a missing one, and both 2D
        // and 3D colliders are covered.
        Switch<BoxCollider2D>(*button, on);
        Switch<ClickedDetactorAds>(*button, on);
        Switch<Button>(*button, on);
        Switch<BoxCollider>(*button, on);
    }
}

void Paused_Menu::DisableAllButtons() { SwitchButtons(false); }
void Paused_Menu::EnableAllButons() { SwitchButtons(true); }

void Paused_Menu::More_Page() { Invoke("gotomorepage", kMoreDelay); }

void Paused_Menu::gotomorepage() {
    // Called directly, not through Invoke, so the pop-up is closed before the scene check; if the
    // build lacks the scene, the game simply resumes.
    _delay();
    if (engine().BuildIndexOf(kMoreScene) < 0) {
        Log::Error("Paused_Menu: the build has no scene \"" + std::string(kMoreScene) + "\" for the more page");
        return;
    }
    engine().LoadScene(kMoreScene);
}

}  // namespace squish
