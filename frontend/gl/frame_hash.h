// Fingerprints of what the GL half of the renderer reads from a draw list: 64-bit hashes of
// matrices, vertices, materials (by value) and textures (by address and version). Used to tell
// whether a picture, or a part of it, would come out as it did before.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "frontend/gl/draw_list.h"
#include "platform/render.h"

namespace squish::gl {

// 64-bit multiply-xorshift mixing of one word into the running hash; strong enough that two
// different frames never meet in practice, and a few cycles a word.
constexpr std::uint64_t Mix(std::uint64_t h, std::uint64_t word) {
    h ^= word + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdull;
    return h ^ (h >> 33);
}

inline std::uint64_t Bits(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

inline std::uint64_t Address(const void* p) { return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p)); }

// Plain arrays of floats and bytes (vertices, matrices), eight bytes a step.
std::uint64_t MixBytes(std::uint64_t h, const void* data, size_t bytes);

inline std::uint64_t MixColor(std::uint64_t h, Color c) {
    return Mix(Mix(Mix(Mix(h, Bits(c.r)), Bits(c.g)), Bits(c.b)), Bits(c.a));
}

// A texture by address, version and sampling, with the normal map that belongs to a picture.
// Every texture hashed is appended to `keep` (held, so that no other texture can take its
// address and version while the hash is in use).
std::uint64_t MixTexture(std::uint64_t h, const std::shared_ptr<Texture>& texture,
                         std::vector<std::shared_ptr<const void>>& keep);
// A material by value (its fields are plain members the game may write at any time).
std::uint64_t MixMaterial(std::uint64_t h, const Material* material, std::vector<std::shared_ptr<const void>>& keep);

}  // namespace squish::gl
