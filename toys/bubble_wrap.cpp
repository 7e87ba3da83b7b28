/*
 * Pops bubbles under the pointer and refills them. A popped bubble searches up the hierarchy for
 * its sheet, which holds the shared sounds; a refill goes the other way, from the sheet down to
 * its direct children. popped_, the picture and the collider change together in both directions.
 */
#include "toys/bubble_wrap.h"

#include "toys/toy_kit.h"

namespace squish {

// =============================================================================================
// BubbleWrap
// =============================================================================================

void BubbleWrap::Awake() {
    if (!bubble)
        if (SpriteRenderer* r = renderer.get()) bubble = r->sprite;
}

void BubbleWrap::OnMouseEnter() {
    if (popped_) return;  // a notification that was already on its way when the collider went off
    popped_ = true;
    if (SpriteRenderer* r = renderer.get()) r->sprite = explodedBubble;
    if (Collider2D* c = collider.get()) c->SetEnabled(false);
    // Looked up last, so a bubble without a sheet is still fully popped and loses only its sound.
    if (BubbleWrapParent* sheet = toys::FindInParents<BubbleWrapParent>(gameObject()))
        sheet->PlayPopSound();
    else
        Log::Error("BubbleWrap \"" + gameObject().name + "\" has no BubbleWrapParent above it: the pop is silent");
}

void BubbleWrap::Reset() {
    popped_ = false;
    if (SpriteRenderer* r = renderer.get()) r->sprite = bubble;
    if (Collider2D* c = collider.get()) c->SetEnabled(true);
}

std::span<const Operation> BubbleWrap::Operations() const {
    static constexpr Operation kOps[] = {SQUISH_OP(BubbleWrap, Reset)};
    return kOps;
}

// =============================================================================================
// BubbleWrapParent
// =============================================================================================

void BubbleWrapParent::PlayPopSound() { toys::PlayRandomSound(*this, popSounds, "BubbleWrapParent.popSounds"); }

void BubbleWrapParent::Reset() {
    Transform& sheet = transform();
    // Children without a BubbleWrap are skipped. The walk goes one level down: a bubble nested
    // deeper can still pop with this sheet's sound, but is not refilled here.
    for (int i = 0; i < sheet.childCount(); ++i)
        if (BubbleWrap* bubble = sheet.GetChild(i).gameObject().GetComponent<BubbleWrap>()) bubble->Reset();
}

std::span<const Operation> BubbleWrapParent::Operations() const {
    static constexpr Operation kOps[] = {SQUISH_OP(BubbleWrapParent, PlayPopSound), SQUISH_OP(BubbleWrapParent, Reset)};
    return kOps;
}

}  // namespace squish
