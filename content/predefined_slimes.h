// The collection's predefined slimes: fourteen slimes over seven types, grouped by type in the
// order the collection lists them. Those with texture index 0 are free from the first start
// (the collection unlocks index 0 then); the others cost 100 to 1000 coins, each under its own
// unlock index.
#pragma once

#include <memory>
#include <vector>

#include "slimes/user_slime_data.h"

namespace squish {

struct PredefinedSlime {
    UserSlimeData record;  // userCreated false; slimeTexture is the unlock index
    int look = 0;          // ContentAssets::BodyTexture / Studio index its bowl picture is made from
};

// The list, grouped by type (a new copy each call).
[[nodiscard]] std::vector<PredefinedSlime> PredefinedSlimes();
// The records alone, each its own copy, in the same order.
[[nodiscard]] std::vector<std::shared_ptr<UserSlimeData>> PredefinedSlimeRecords();

}  // namespace squish
