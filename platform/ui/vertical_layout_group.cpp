/*
 * Stacks a column's children with a running distance from the top edge; both methods skip inactive
 * children and those without a RectTransform, and must count alike so that the height one reports
 * is the height the other sets.
 */
#include "platform/ui/vertical_layout_group.h"

namespace squish {

float VerticalLayoutGroup::PreferredHeight() const {
    const Transform& column = transform();
    float height = padding.top + padding.bottom;
    int shown = 0;
    for (int i = 0; i < column.childCount(); ++i) {
        GameObject& child = column.GetChild(i).gameObject();
        if (!child.activeSelf()) continue;
        const RectTransform* rect = child.GetComponent<RectTransform>();
        if (!rect) continue;
        height += rect->sizeDelta.y + (shown > 0 ? spacing : 0.0f);
        ++shown;
    }
    return height;
}

void VerticalLayoutGroup::Layout() {
    Transform& column = transform();
    float y = padding.top;
    int shown = 0;
    for (int i = 0; i < column.childCount(); ++i) {
        GameObject& child = column.GetChild(i).gameObject();
        if (!child.activeSelf()) continue;
        RectTransform* rect = child.GetComponent<RectTransform>();
        if (!rect) continue;
        if (shown > 0) y += spacing;
        const float height = rect->sizeDelta.y;
        rect->pivot = {0.5f, 1.0f};
        if (childControlWidth) {
            rect->anchorMin = {0.0f, 1.0f};
            rect->anchorMax = {1.0f, 1.0f};
            // With the anchors spanning the column, sizeDelta.x is the difference from its width:
            // padding of 20 left and 10 right in a column 300 wide gives 270, and the centred
            // pivot shifts by 5, so the left edge lands at 150 + 5 - 135 = 20.
            rect->sizeDelta.x = -(padding.left + padding.right);
            rect->anchoredPosition = {(padding.left - padding.right) * 0.5f, -y};
        } else {
            rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
            rect->anchoredPosition = {(padding.left - padding.right) * 0.5f, -y};
        }
        y += height;
        ++shown;
    }
    if (fitHeight) {
        if (RectTransform* self = gameObject().GetComponent<RectTransform>())
            self->SetSizeWithCurrentAnchors(1, y + padding.bottom);
    }
}

}  // namespace squish
