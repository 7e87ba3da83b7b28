/*
 * Folds raw bytes, textures and material settings into a running 64-bit hash: a function takes the
 * hash so far and returns the next, so the order of calls matters. Textures enter by address and
 * version, not by pixels, and are added to `keep`, since an address could be reused once its
 * object is gone.
 */
#include "frontend/gl/frame_hash.h"

namespace squish::gl {

// Eleven bytes make one word and a zero-padded tail of three. The length goes in last, so trailing
// zeros still change the input.
std::uint64_t MixBytes(std::uint64_t h, const void* data, size_t bytes) {
    const auto* p = static_cast<const unsigned char*>(data);
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        std::uint64_t w;
        std::memcpy(&w, p + i, 8);
        h = Mix(h, w);
    }
    std::uint64_t tail = 0;
    if (bytes > i) std::memcpy(&tail, p + i, bytes - i);
    return Mix(Mix(h, tail), bytes);
}

std::uint64_t MixTexture(std::uint64_t h, const std::shared_ptr<Texture>& texture,
                         std::vector<std::shared_ptr<const void>>& keep) {
    if (!texture) return Mix(h, 0);
    keep.push_back(texture);
    // Both modes share one number, distinct while wrapMode is below 4.
    h = Mix(Mix(Mix(h, Address(texture.get())), texture->version()),
            static_cast<std::uint64_t>(texture->filterMode) * 4 + static_cast<std::uint64_t>(texture->wrapMode));
    // The relief that belongs to a picture is drawn with it (one level: a normal map has none).
    if (auto* picture = dynamic_cast<const Texture2D*>(texture.get()); picture && picture->normalMap) {
        keep.push_back(picture->normalMap);
        h = Mix(Mix(h, Address(picture->normalMap.get())), picture->normalMap->version());
    }
    return h;
}

std::uint64_t MixMaterial(std::uint64_t h, const Material* m, std::vector<std::shared_ptr<const void>>& keep) {
    if (!m) return Mix(h, 0);
    h = MixBytes(h, m->shader.data(), m->shader.size());
    h = MixColor(h, m->color);
    h = MixTexture(h, m->mainTexture, keep);
    h = Mix(Mix(Mix(Mix(h, Bits(m->mainTextureScale.x)), Bits(m->mainTextureScale.y)), Bits(m->mainTextureOffset.x)),
            Bits(m->mainTextureOffset.y));
    h = Mix(h, static_cast<std::uint64_t>(m->renderQueue));
    // Names go in before values, tying each value to its property.
    for (const auto& [name, c] : m->colors()) h = MixColor(MixBytes(h, name.data(), name.size()), c);
    for (const auto& [name, f] : m->floats()) h = Mix(MixBytes(h, name.data(), name.size()), Bits(f));
    for (const auto& [name, t] : m->textures()) h = MixTexture(MixBytes(h, name.data(), name.size()), t, keep);
    return h;
}

}  // namespace squish::gl
