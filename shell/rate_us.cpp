/*
 * Counts scene starts in a static that outlives the component, and shows the panel when the count
 * reaches a multiple of four.
 */
#include "shell/rate_us.h"

#include "slimes/player_prefs.h"
#include "slimes/preference_keys.h"

namespace squish {

namespace {
constexpr Operation kRateUsOps[] = {SQUISH_OP(RateUs, HideAllPanel), SQUISH_OP(RateUs, GoingToStore)};
}  // namespace

std::span<const Operation> RateUs::Operations() const { return kRateUsOps; }

void RateUs::Start() {
    if (PlayerPrefs::GetInt(keys::kRateUs) == 1) return;
    ++counter;
    Log::Info(std::to_string(counter));
    if (counter % 4 == 0) {
        // Starts count 2, 3, 4, so the third opens; from 2, two more reach 4 again.
        counter = 2;
        if (oth) oth->SetActive(true);
    }
}

void RateUs::HideAllPanel() {
    if (oth) oth->SetActive(false);
}

void RateUs::GoingToStore() { PlayerPrefs::SetInt(keys::kRateUs, 1); }

}  // namespace squish
