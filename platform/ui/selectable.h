// Controls the pointer presses: the shared pressed and interactable state, buttons and toggles.
#pragma once

#include "platform/core/engine.h"
#include "platform/ui/event.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_behaviour.h"

namespace squish {

// A control the pointer presses. Not interactable (itself or through a group) it still catches
// the pointer (so elements below do not react) but does nothing.
class Selectable : public UiBehaviour {
public:
    SQUISH_COMPONENT_KIND(Selectable, UiBehaviour, kind::kSelectable);
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // the element that shows the control's state

    [[nodiscard]] bool IsInteractable() const;
    // True between a pointer going down on it and going up (the front end tints it).
    [[nodiscard]] bool isPressed() const { return pressCount_ > 0; }

    [[nodiscard]] bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEventData&) override { ++pressCount_; }
    void OnPointerUp(const PointerEventData&) override {
        if (pressCount_ > 0) --pressCount_;
    }
    void OnDisable() override { pressCount_ = 0; }

private:
    int pressCount_ = 0;
};

class Button : public Selectable {
public:
    Event<> onClick;
    // Clicks it as the pointer would (when interactable).
    void Press();
    void OnPointerClick(const PointerEventData&) override { Press(); }
};

class Toggle : public Selectable {
public:
    Event<bool> onValueChanged;
    Ref<Graphic> graphic;  // the check mark: active while on

    [[nodiscard]] bool isOn() const { return isOn_; }
    void SetIsOn(bool on);  // fires onValueChanged when it changes
    void SetIsOnWithoutNotify(bool on);
    void OnPointerClick(const PointerEventData&) override;
    void Start() override { ShowGraphic(); }

private:
    void ShowGraphic();
    bool isOn_ = true;
};

}  // namespace squish
