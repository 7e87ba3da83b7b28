// The rating prompt. `counter` counts this run's starts of the prompt; each run begins at 1.
#pragma once

#include "platform/engine.h"

namespace squish {

class RateUs : public Component {
public:
    static inline int counter = 1;  // not stored
};

}  // namespace squish
