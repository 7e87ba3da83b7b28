/*
 * Folds the enabled groups from an object up to the root into one state.
 */
#include "platform/ui/canvas_group.h"

namespace squish {

GroupState GroupStateOf(const GameObject& object) {
    GroupState state;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        const CanvasGroup* group = t->gameObject().GetComponent<CanvasGroup>();
        if (!group || !group->enabled()) continue;
        state.alpha *= group->alpha;
        state.interactable = state.interactable && group->interactable;
        state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
        // Tested after this group's own values are folded in: it still counts, the ones above it
        // do not.
        if (group->ignoreParentGroups) break;
    }
    return state;
}

}  // namespace squish
