/*
 * Draws a single index per call from the engine's random source; an entry that is gone is logged
 * with its index, not replaced by another draw.
 */
#include "toys/toy_kit.h"

#include <string>

namespace squish::toys {

void PlayRandomSound(const Component& owner, std::span<const Ref<AudioSource>> sources, const char* listName) {
    if (sources.empty()) {
        Log::Error(std::string(listName) + " of \"" + owner.gameObject().name + "\" is empty: no sound to play");
        return;
    }
    // Indexing relies on Range leaving out its upper bound: three sources give 0, 1 or 2.
    const int index = owner.engine().random.Range(0, static_cast<int>(sources.size()));
    AudioSource* source = sources[static_cast<size_t>(index)].get();
    if (!source) {
        Log::Error(std::string(listName) + " of \"" + owner.gameObject().name + "\": source " + std::to_string(index) +
                   " is gone");
        return;
    }
    source->Play();
}

}  // namespace squish::toys
