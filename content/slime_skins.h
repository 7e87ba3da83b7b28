// The skins of the play scene's slimes: a body picture and the relief that goes with it (a
// tangent-space normal map, Texture2D::normalMap), one kind per slime type's look. Every skin
// tiles seamlessly and the same style always gives the same pixels.
//
// The predefined skins are listed in pairs by slime type, the order the collection's predefined
// slimes unlock in (their slimeTexture is the entry):
//
//   0-1 Classic   2-3 Virus    4-5 Organic   6-7 AlienSkin   8-9 Shiny   10-11 Tissues
//   12-13 Stony   14-15 Abstract   16-17 Magical / Depth (glossy)   18-19 Flare
//   20-21 Glitter   22-23 glossy
//
// Designed slimes have one skin per designable type, in the loader's order (Classic, Organic,
// Virus, Tissues, Stony, AlienSkin, Abstract, Shiny), light and neutral so the player's colour
// tints them.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/engine.h"
#include "platform/render.h"
#include "slimes/slime_type.h"

namespace squish {

enum class SkinKind {
    Glossy,     // smooth two-tone swirls, barely any relief: wet, shiny plastic
    Virus,      // round knobs (capsid spikes) with glowing tips
    Organic,    // bulging cells with dark membranes between them
    AlienSkin,  // small raised scales over a mottled hide
    Tissue,     // wavy fibres, moist and pink
    Stone,      // grainy rock with cracks
    Abstract,   // bold warped bands of three colours, ridged
    Glitter,    // dense flakes, each tilted its own way (they flash one by one)
    Flare,      // dark, smooth, with faint rings for the glow to run along
};

struct SkinStyle {
    SkinKind kind = SkinKind::Glossy;
    Color base{1.0f, 0.55f, 0.75f, 1.0f};
    Color accent{1.0f, 0.8f, 0.9f, 1.0f};
    Color detail{1.0f, 1.0f, 1.0f, 1.0f};
    float cells = 2.0f;   // features across one tile
    float relief = 1.0f;  // normal map strength
    std::uint32_t seed = 1;
};

inline constexpr int kPredefinedSkinCount = 24;
inline constexpr int kDesignedSkinCount = 8;

// A `size` x `size` body picture (size a power of two, >= 16) with its normal map attached.
[[nodiscard]] std::shared_ptr<Texture2D> MakeSkinTexture(const SkinStyle& style, int size = 256);

// The skin of predefined slime texture `index` (0 .. kPredefinedSkinCount - 1; others wrap).
[[nodiscard]] SkinStyle PredefinedSkin(int index);
// The first predefined skin made for `type` (its pair in the list above).
[[nodiscard]] int FirstPredefinedSkinOf(SlimeType type);
// The skin of designed slimes of loader entry `index` (0 .. kDesignedSkinCount - 1; others wrap).
[[nodiscard]] SkinStyle DesignedSkin(int index);

}  // namespace squish
