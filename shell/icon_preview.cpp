/*
 * Builds the whole icon row once, in Awake, so pictures added to the list later get no icon.
 */
#include "shell/icon_preview.h"

#include <string>

#include "platform/ui.h"

namespace squish {

void IconPreview::Awake() {
    for (size_t i = 0; i < icons.size(); ++i) {
        GameObject& made = engine().CreateObject("icon" + std::to_string(i));
        const Vector3 world = made.transform().position();
        made.transform().SetParent(&transform());
        made.transform().SetPosition(world);
        icon = &made;
        auto& rect = made.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.0f, 0.5f};
        rect.pivot = {0.0f, 0.5f};
        rect.sizeDelta = iconSize;
        // The step is icon width plus gap: with 96 and 16, icons 0, 1 and 2 sit at x = 0, 112 and
        // 224.
        rect.anchoredPosition = {static_cast<float>(i) * (iconSize.x + spacing), 0.0f};
        auto& picture = made.AddComponent<Image>();
        picture.sprite = icons[i];
        picture.preserveAspect = true;
    }
}

}  // namespace squish
