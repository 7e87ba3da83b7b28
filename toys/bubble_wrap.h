// Bubble wrap: a sheet of bubbles that pop the moment the pointer (on a touch screen, a finger
// touching or sliding onto them) reaches them, each once, with one of several pop sounds, until
// the sheet is refilled.
//
// `BubbleWrapParent` sits on the sheet; every direct child of the sheet is a bubble with a
// `BubbleWrap`, a sprite renderer and a 2-D collider. A bubble is intact (its own picture, collider
// on) or popped (the popped picture, collider off, so it no longer reacts); only the sheet's
// Reset() makes it intact again.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/render.h"

namespace squish {

class BubbleWrap : public Component {
public:
    Ref<SpriteRenderer> renderer;            // draws the bubble
    Ref<Collider2D> collider;                // the bubble's touch area
    std::shared_ptr<Sprite> explodedBubble;  // picture of the popped bubble
    // Picture of the intact bubble: the renderer's picture when the bubble is created (so a
    // pointer that is already over it on its first frame cannot make the popped picture its own).
    std::shared_ptr<Sprite> bubble;

    void Awake() override;
    // Pops: the popped picture, the collider off, one pop sound from the nearest sheet above.
    void OnMouseEnter() override;
    // Intact again: its own picture and the collider on. No sound.
    void Reset();
    [[nodiscard]] bool popped() const { return popped_; }

    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    bool popped_ = false;
};

class BubbleWrapParent : public Component {
public:
    std::vector<Ref<AudioSource>> popSounds;

    // Plays one pop sound picked at random (a source still playing restarts).
    void PlayPopSound();
    // Restores every bubble of the sheet (its direct children, in child order); bound to the
    // refill button.
    void Reset();

    [[nodiscard]] std::span<const Operation> Operations() const override;
};

}  // namespace squish
