/*
 * Builds the list of slime buttons at start-up and sends the first selection and later clicks
 * alike through SetSlime. A button carries only its index, so slimes must keep its order once the
 * list is built. SetSlime copies values out of the record into the linked components, testing each
 * link on its own, so an unset one skips just its part of the switch.
 */
#include "shell/slime_manager.h"

#include <string>

#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/ui.h"

namespace squish {

namespace {

void SetClip(const Raycaster& raycaster, size_t index, const std::shared_ptr<AudioClip>& clip) {
    // A slot past the end of the list, or an empty one, is skipped, so a raycaster with a single
    // sound still gets its loop clip.
    if (index < raycaster.loopReleaseSounds.size() && raycaster.loopReleaseSounds[index])
        raycaster.loopReleaseSounds[index]->clip = clip;
}

}  // namespace

void SlimeManager::Start() {
    if (slimes.empty()) {
        Log::Error("SlimeManager on \"" + gameObject().name + "\": no slimes to list");
        return;
    }
    buttons.clear();
    if (slimeButtonPrefab && slimeContentParent) {
        for (size_t i = 0; i < slimes.size(); ++i) {
            GameObject& copy = engine().Instantiate(slimeButtonPrefab, &slimeContentParent->transform());
            // Stored before the Button check below, so buttons[i] still belongs to slimes[i] when
            // the template lacks a Button.
            buttons.emplace_back(copy);
            if (slimes[i].icon) {
                if (SlimeButton* button = copy.GetComponent<SlimeButton>()) button->Configure(slimes[i].icon, false);
            }
            Button* push = copy.GetComponent<Button>();
            if (!push) {
                Log::Error("SlimeManager on \"" + gameObject().name + "\": the slime button template has no Button");
                continue;
            }
            // The listener runs long after Start has returned, so it holds a Ref and tests it at
            // click time.
            Ref<SlimeManager> self(this);
            const int index = static_cast<int>(i);
            push->onClick.AddListener([self, index] {
                if (self) self->SetSlime(index);
            });
        }
    } else {
        Log::Error("SlimeManager on \"" + gameObject().name + "\": no button template or content parent for the list");
    }
    // Runs even when no buttons could be built; this first selection also counts an interstitial
    // step and logs "Slime_0".
    SetSlime(0);
}

void SlimeManager::SetSlime(int slimeIndex) {
    // With three slimes, 0 to 2 pass, while -1 and 3 return before any component, the interstitial
    // step or the event is touched.
    if (slimeIndex < 0 || static_cast<size_t>(slimeIndex) >= slimes.size()) {
        Log::Error("SlimeManager on \"" + gameObject().name + "\": no slime " + std::to_string(slimeIndex) + " of " +
                   std::to_string(slimes.size()));
        return;
    }
    const Slime& s = slimes[static_cast<size_t>(slimeIndex)];
    if (slime) {
        slime->bounceSpeed = s.bounceSpeed;
        slime->stiffness = s.stiffness;
    }
    if (raycaster) {
        raycaster->pressure = s.pressure;
        raycaster->targetElevation = s.targetElevation;
        raycaster->followFactor = s.follow;
        raycaster->maxFollow = s.maxFollow;
        raycaster->aoe = s.aoe;
        raycaster->sum = s.sum;
    }
    if (slimeRenderer) slimeRenderer->SetMaterial(s.material);
    if (raycaster) {
        SetClip(*raycaster, 0, s.loop);
        SetClip(*raycaster, 1, s.release);
    }
    if (gameController) gameController->ShowInterstitial();
    engine().GetSystem<Analytics>().LogEvent("Slime_" + std::to_string(slimeIndex));
}

}  // namespace squish
