// Renderers: the components that make an object visible, with their material lists.
#pragma once

#include <memory>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/texture.h"

namespace squish {

// Material slots of a renderer. `sharedMaterials` are what it draws with: assets at first; once
// materials() has been called, this renderer's own copies. Changing an own copy never changes
// the asset or another renderer.
class Renderer : public Component {
public:
    SQUISH_COMPONENT_KIND(Renderer, Component, kind::kRenderer);
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    int sortingOrder = 0;  // among renderers of the same queue: higher draws later (on top)

    // The first slot's material (none when there are no slots).
    [[nodiscard]] std::shared_ptr<Material> sharedMaterial() const;
    // This renderer's own instances, one per slot: copied from the shared assets on first access
    // and kept (later calls return the same instances).
    [[nodiscard]] const std::vector<std::shared_ptr<Material>>& materials();
    // materials()[0], or none when there are no slots.
    [[nodiscard]] std::shared_ptr<Material> material();
    // Replaces the slots. Materials that are not already this renderer's own instances are
    // copied on the next materials() call, so an asset passed here is never changed.
    void SetMaterials(std::vector<std::shared_ptr<Material>> list);
    // Sets one slot (growing the list when needed) to an asset, dropping the slot's instance.
    void SetSharedMaterial(int slot, std::shared_ptr<Material> asset);
    // materials()[0] = `mat` (treated like SetMaterials for that slot).
    void SetMaterial(std::shared_ptr<Material> mat);
    [[nodiscard]] bool IsOwnInstance(const Material* mat) const;

private:
    // Instances this renderer made; weak, so a freed instance's address is never mistaken for one.
    std::vector<std::weak_ptr<Material>> own_;
};

// Draws the object's MeshFilter mesh, one material per sub-mesh slot (the mesh has one
// triangle list, so every slot draws the whole mesh: layers such as a decoration over a body).
class MeshRenderer : public Renderer {
public:
    SQUISH_COMPONENT_KIND(MeshRenderer, Renderer, kind::kMeshRenderer);
};

// Draws a sprite as a textured quad in the object's xy plane, tinted by `color`.
class SpriteRenderer : public Renderer {
public:
    SQUISH_COMPONENT_KIND(SpriteRenderer, Renderer, kind::kSpriteRenderer);
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
};

}  // namespace squish
