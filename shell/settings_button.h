// A settings button whose panel grows in width to reveal its buttons and shrinks back. A release
// of the pointer over it closes an open panel and opens a closed one; one during an animation is
// ignored. Opening: the panel grows to openedSize in 0.2 s, then its buttons fade in over 0.1 s.
// Closing: the buttons fade out and the panel shrinks to defaultSize together, in 0.1 s, and the
// background hides. On the tweening facility, in game time.
#pragma once

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace squish {

class SettingsButton : public UiBehaviour {
public:
    static constexpr float kGrowTime = 0.2f;  // s
    static constexpr float kFadeInTime = 0.1f;
    static constexpr float kCloseTime = 0.1f;

    Ref<GameObject> panelBackground;             // shown while the panel is open or opening
    Ref<RectTransform> panelRectTransform;       // the panel whose size is animated
    Ref<CanvasGroup> buttonsCanvasGroup;         // the panel's buttons, faded as one
    Vector2 defaultSize{170.0f, 170.0f};         // canvas units, closed
    Vector2 openedSizeTwoItems{417.0f, 170.0f};  // canvas units, open
    bool isOpened = false;                       // fully open
    bool isOpening = false;                      // an opening or closing animation runs
    Vector3 openedSize;                          // openedSizeTwoItems with z = 0, taken at creation
    TweenId openCase = 0;                        // the size animation started last

    void Awake() override;
    [[nodiscard]] bool HandlesPress() const override { return true; }
    // The pointer released over the button (a click): close when open, else open.
    void OnPointerClick(const PointerEventData&) override;

    void Open();
    void Close();
    [[nodiscard]] bool IsOpened() const { return isOpened; }

    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    [[nodiscard]] bool HasPanel() const;
};

}  // namespace squish
