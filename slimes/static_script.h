// The holder of the list of predefined slimes unlocked with coins ("PurchasedItem"), and the
// one place that spends coins on it. The collection's scene holds one; other code reaches it
// through `_instance`.
#pragma once

#include <span>
#include <vector>

#include "platform/engine.h"

namespace squish {

class StaticScript : public Component {
public:
    // The registered instance, shared by all; reads as none once its object is destroyed.
    static inline Ref<StaticScript> _instance;

    Ref<GameObject> Dialogue;  // shown when the coin balance is too low (scene)

    // Registers this instance unless another live one is registered already. Runs at creation,
    // before any start-up step of the scene.
    void Awake() override;

    // GetIntArray("PurchasedItem", 0, 0): the texture indices unlocked so far.
    [[nodiscard]] std::vector<int> GetPurchasedItemList() const;
    // SetIntArray("PurchasedItem", items).
    void SetPurchasedItemList(std::span<const int> items);
    // Spends `price` coins to append `index` to the list (duplicates are kept). With fewer
    // coins than `price`: shows `Dialogue`, stores nothing and returns false.
    bool buyItem(int index, int price);
};

}  // namespace squish
