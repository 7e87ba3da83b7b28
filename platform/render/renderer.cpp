/*
 * Gives a renderer private material copies on demand. materials() replaces each foreign slot with
 * a copy and records it in own_, which is how later calls tell copies from assets.
 */
#include "platform/render/renderer.h"

#include <algorithm>
#include <cassert>

namespace squish {

std::shared_ptr<Material> Renderer::sharedMaterial() const {
    return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

bool Renderer::IsOwnInstance(const Material* mat) const {
    // An expired entry locks to null, so a null argument would otherwise match it.
    if (!mat) return false;
    for (const auto& w : own_)
        if (auto held = w.lock(); held.get() == mat) return true;
    return false;
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (auto& slot : sharedMaterials) {
        if (!slot || IsOwnInstance(slot.get())) continue;
        // An asset used in two slots gets two separate copies.
        slot = slot->Instantiate();
        own_.push_back(slot);
    }
    // Entries whose copies have been freed are dropped, so the list does not keep growing.
    std::erase_if(own_, [](const std::weak_ptr<Material>& w) { return w.expired(); });
    return sharedMaterials;
}

std::shared_ptr<Material> Renderer::material() {
    const auto& list = materials();
    return list.empty() ? nullptr : list.front();
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> list) { sharedMaterials = std::move(list); }

void Renderer::SetSharedMaterial(int slot, std::shared_ptr<Material> asset) {
    assert(slot >= 0 && "SetSharedMaterial: slot must not be negative");
    const auto i = static_cast<size_t>(slot);
    if (sharedMaterials.size() <= i) sharedMaterials.resize(i + 1);
    const Material* old = sharedMaterials[i].get();
    // Must run before the slot changes. Once forgotten, the old copy counts as an asset if it is
    // assigned again. With an empty slot, old is null and this removes expired entries.
    std::erase_if(own_, [old](const std::weak_ptr<Material>& w) { return w.lock().get() == old; });
    sharedMaterials[i] = std::move(asset);
}

void Renderer::SetMaterial(std::shared_ptr<Material> mat) {
    if (sharedMaterials.empty()) sharedMaterials.resize(1);
    sharedMaterials[0] = std::move(mat);
}

}  // namespace squish
