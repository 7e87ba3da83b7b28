// The rating prompt: each time a scene with it starts it counts, and opens the rate-us panel at
// the third start of a run and every second start after (the fifth, the seventh, ...), until the
// player has gone to rate the game ("RateUs" = 1: it neither counts nor opens any more).
#pragma once

#include <span>

#include "platform/engine.h"

namespace squish {

class RateUs : public Component {
public:
    static inline int counter = 1;  // this run's starts; each run begins at 1, not stored

    Ref<GameObject> oth;  // the rate-us panel

    void Start() override;
    void HideAllPanel();  // hides the panel
    void GoingToStore();  // stores "RateUs" = 1; the home screen's link opens the store page

    [[nodiscard]] std::span<const Operation> Operations() const override;
};

}  // namespace squish
