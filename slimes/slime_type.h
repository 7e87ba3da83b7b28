// The twelve slime types. A slime record stores its type as the integer value.
#pragma once

namespace squish {

enum class SlimeType : int {
    Classic = 0,
    Virus = 1,
    Organic = 2,
    Magical = 3,
    AlienSkin = 4,
    Shiny = 5,
    Depth = 6,
    Tissues = 7,
    Stony = 8,
    Abstract = 9,
    Flare = 10,
    Glitter = 11,
};

inline constexpr int kSlimeTypeCount = 12;

}  // namespace squish
