// One row of the collection: a left and a right slime bowl.
#pragma once

#include "platform/engine.h"
#include "slimes/slimebowl.h"

namespace squish {

class SlimesRow : public Component {
public:
    Ref<Slimebowl> slimeObj1;  // left bowl (scene)
    Ref<Slimebowl> slimeObj2;  // right bowl (scene)
};

}  // namespace squish
