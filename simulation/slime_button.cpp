/*
 * Gives a list button its picture and hides its lock badge; Configure ends by calling Unlock.
 */
#include "simulation/slime_button.h"

namespace squish {

namespace {
constexpr Operation kSlimeButtonOps[] = {SQUISH_OP(SlimeButton, Unlock)};
}  // namespace

std::span<const Operation> SlimeButton::Operations() const { return kSlimeButtonOps; }

void SlimeButton::Configure(std::shared_ptr<Sprite> slimeSprite, bool /*requiresVIP*/) {
    if (slimeImage)
        slimeImage->sprite = std::move(slimeSprite);
    else
        Log::Error("SlimeButton on \"" + gameObject().name + "\": no slimeImage to show the slime's picture on");
    // Runs even when there was no image to fill, so the badge is hidden either way.
    Unlock();
}

void SlimeButton::Unlock() {
    if (vipButton) vipButton->gameObject().SetActive(false);
}

}  // namespace squish
