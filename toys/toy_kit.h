// What the toys share: the nearest component of a kind up an object's ancestry, and one sound
// picked at random from a list.
//
// The toys' classes, fields and operations carry the game's own names (BubbleWrap, popSounds,
// explodedBubble, ShootBubble...), as the rest of the game does.
#pragma once

#include <span>

#include "platform/audio.h"
#include "platform/engine.h"

namespace squish::toys {

// The first `T` on `object` or, failing that, on its nearest ancestor that has one; nullptr when
// none has.
template <class T>
[[nodiscard]] T* FindInParents(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    return nullptr;
}

// Plays one of `sources`, picked uniformly with the engine's random source, from its start (a
// source that is still playing restarts). An empty list or a source that is gone logs one error
// line naming `owner` and plays nothing.
void PlayRandomSound(const Component& owner, std::span<const Ref<AudioSource>> sources, const char* listName);

}  // namespace squish::toys
