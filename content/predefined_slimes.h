// The collection's predefined slimes: eighteen slimes over ten types, grouped by type in the order
// the collection lists them. A predefined slime's slimeTexture is both the play scene's body
// texture (ContentAssets::PredefinedSlimeTexture, see slime_skins.h for which skins each type
// owns) and its unlock index, so each slime wears a skin of its own type. Index 0 is free from
// the first start (the collection unlocks index 0 then); the others cost 100 to 1000 coins.
//
// The play scene shows a predefined slime in its skin's own colours and without decoration, so
// the records carry no decoration and a colour that leaves the bowl picture as the skin is
// (white), except Flare and Glitter, whose bowls take the colour the play scene gives them.
// Magical and Depth slimes are not offered: the play scene has no object for them.
#pragma once

#include <memory>
#include <vector>

#include "slimes/user_slime_data.h"

namespace squish {

struct PredefinedSlime {
    UserSlimeData record;  // userCreated false; slimeTexture is the body texture and unlock index
};

// The list, grouped by type (a new copy each call).
[[nodiscard]] std::vector<PredefinedSlime> PredefinedSlimes();
// The records alone, each its own copy, in the same order.
[[nodiscard]] std::vector<std::shared_ptr<UserSlimeData>> PredefinedSlimeRecords();

}  // namespace squish
