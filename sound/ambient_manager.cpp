/*
 * Builds one looping source and one list item per clip, then turns slider positions into source
 * volumes. Sources, sliders and clips share the index n, and both slider events and the clearing
 * routine end in ChangeVolume. Unlocking goes by child position under the list parent instead.
 * Start has to run first, because it fills the two lists the other steps read.
 */
#include "sound/ambient_manager.h"

#include <cassert>

#include "platform/storage.h"
#include "sound/sound_container.h"

namespace squish {

namespace {
constexpr Operation kMixerOps[] = {SQUISH_OP(AmbientManager, ClearSounds), SQUISH_OP(AmbientManager, UnlockSounds)};
constexpr float kSilentEnough = 0.01f;  // slider value at or below which the clearing snaps to 0
constexpr float kFadeStep = 0.1f;       // share of the value the clearing takes off per frame
}  // namespace

std::span<const Operation> AmbientManager::Operations() const { return kMixerOps; }

void AmbientManager::Start() {
    // The second loop reads both lists by n without a check of its own, so they may be longer than
    // clips but not shorter.
    assert(
        clipsNames.size() >= clips.size() && soundSprites.size() >= clips.size() &&
        "AmbientManager: give clipsNames and soundSprites one entry per clip (an empty sprite keeps the template's)");
    const int count = static_cast<int>(clips.size());
    sources.clear();
    sources.reserve(clips.size());
    for (int n = 0; n < count; ++n) {
        GameObject& holder = engine().CreateObject("Source_" + std::to_string(n), &transform());
        AudioSource& source = holder.AddComponent<AudioSource>();
        source.playOnAwake = true;
        source.loop = true;
        source.clip = clips[static_cast<size_t>(n)];
        source.volume = 0.0f;
        source.Play();
        sources.emplace_back(source);
    }

    // Null entries keep the indices aligned when an item has no slider or no list is built;
    // ChangeVolume then returns early and that source stays at volume 0.
    volumeSliders.assign(clips.size(), nullptr);
    if (!soundsParentContent || !soundContainerPrefab) return;
    const Ref<AmbientManager> self(this);
    for (int n = 0; n < count; ++n) {
        GameObject& itemObject = engine().Instantiate(soundContainerPrefab, &soundsParentContent->transform());
        SoundContainer* item = itemObject.GetComponent<SoundContainer>();
        if (!item) continue;
        volumeSliders[static_cast<size_t>(n)] = item->volumeSlider;
        if (item->volumeSlider) {
            item->volumeSlider->onValueChanged.AddListener([self, n](float) {
                if (self) self->ChangeVolume(n);
            });
        }
        // Read with the loop index but written by Unlock with the child position minus 1; the two
        // agree only while exactly one fixed child precedes the items.
        const bool unlocked = engine().prefs().GetInt(SoundUnlockedKey(n)) == 1;
        item->Configure(soundSprites[static_cast<size_t>(n)], clipsNames[static_cast<size_t>(n)], !unlocked);
    }
}

void AmbientManager::ChangeVolume(int sliderIndex) {
    if (sliderIndex < 0 || sliderIndex >= static_cast<int>(sources.size())) return;
    AudioSource* source = sources[static_cast<size_t>(sliderIndex)].get();
    const Slider* slider = static_cast<size_t>(sliderIndex) < volumeSliders.size()
                               ? volumeSliders[static_cast<size_t>(sliderIndex)].get()
                               : nullptr;
    if (!source || !slider) return;
    if (!source->isPlaying()) source->Play();
    source->volume = slider->value();
}

void AmbientManager::ClearSounds() { StartCoroutine(Clearing()); }

Routine AmbientManager::Clearing() {
    bool clearing = true;
    while (clearing) {
        clearing = false;
        for (size_t n = 0; n < volumeSliders.size(); ++n) {
            if (Slider* slider = volumeSliders[n].get()) {
                const float value = slider->value();
                if (value > kSilentEnough) {
                    // From 1.0 the value goes to 0.9, 0.81 and so on; the 44th pass leaves about
                    // 0.0097 and the 45th sets 0. The step is per frame, so the duration depends
                    // on the frame rate.
                    slider->SetValue(value + (0.0f - value) * kFadeStep);
                    clearing = true;
                } else {
                    slider->SetValue(0.0f);
                }
            }
            ChangeVolume(static_cast<int>(n));
        }
        co_await NextFrame{};
    }
}

void AmbientManager::UnlockSound(int index) {
    if (!soundsParentContent) return;
    const Transform& list = soundsParentContent->transform();
    if (index < 0 || index >= list.childCount()) return;
    // The index counts the heading, as the position WatchVideo passes does: 3 means sound 2.
    if (SoundContainer* item = list.GetChild(index).gameObject().GetComponent<SoundContainer>()) item->Unlock();
}

void AmbientManager::UnlockSounds() {
    if (!soundsParentContent) return;
    const Transform& list = soundsParentContent->transform();
    for (int p = 0; p < list.childCount(); ++p) {
        if (SoundContainer* item = list.GetChild(p).gameObject().GetComponent<SoundContainer>()) item->Unlock();
    }
}

}  // namespace squish
