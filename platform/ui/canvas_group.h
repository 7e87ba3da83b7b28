// Groups: one alpha, interactable and raycast switch for a whole sub-tree.
#pragma once

#include "platform/core/engine.h"

namespace squish {

// Fades and switches off a whole sub-tree. Alphas multiply down the hierarchy; interactable and
// blocksRaycasts are off when any group above says so (up to a group that ignores its parents).
class CanvasGroup : public Component {
public:
    SQUISH_COMPONENT_KIND(CanvasGroup, Component, kind::kCanvasGroup);
    float alpha = 1.0f;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// The alpha, interactable and blocksRaycasts of every CanvasGroup from `object` up.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
[[nodiscard]] GroupState GroupStateOf(const GameObject& object);

}  // namespace squish
