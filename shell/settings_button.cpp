/*
 * Animates a panel between two sizes and keeps a click from interrupting a running resize.
 * isOpened holds the state last reached, and isOpening is set in both directions, so Open and
 * Close return early until the resize has finished. The resize tween's onComplete settles both
 * flags, so the next click depends on it having run.
 */
#include "shell/settings_button.h"

namespace squish {

namespace {
constexpr Operation kSettingsButtonOps[] = {SQUISH_OP(SettingsButton, Open), SQUISH_OP(SettingsButton, Close)};
}  // namespace

std::span<const Operation> SettingsButton::Operations() const { return kSettingsButtonOps; }

void SettingsButton::Awake() {
    UiBehaviour::Awake();
    // Open reads this copy, so a later change to openedSizeTwoItems has no effect on it.
    openedSize = {openedSizeTwoItems.x, openedSizeTwoItems.y, 0.0f};
}

void SettingsButton::OnPointerClick(const PointerEventData&) {
    if (isOpened)
        Close();
    else
        Open();
}

bool SettingsButton::HasPanel() const {
    if (panelRectTransform && buttonsCanvasGroup) return true;
    // With both references missing, the message names panelRectTransform.
    Log::Error("SettingsButton on '" + gameObject().name + "' has no " +
               (panelRectTransform ? "buttonsCanvasGroup" : "panelRectTransform") + ": it does not open");
    return false;
}

void SettingsButton::Open() {
    if (isOpening || isOpened || !HasPanel()) return;
    if (panelBackground) panelBackground->SetActive(true);
    // The buttons start transparent so that they do not show on a panel still too narrow for them.
    buttonsCanvasGroup->alpha = 0.0f;
    Tweener& tweens = engine().GetSystem<Tweener>();
    // The component may be gone when the tween ends, so the callback holds a Ref and tests it
    // first.
    Ref<SettingsButton> self(this);
    TweenSettings grow;
    grow.duration = kGrowTime;
    grow.ease = Ease::OutCubic;
    grow.onComplete = [self] {
        if (!self) return;
        if (self->buttonsCanvasGroup) {
            TweenSettings fade;
            fade.duration = kFadeInTime;
            self->engine().GetSystem<Tweener>().FadeAlpha(*self->buttonsCanvasGroup, 1.0f, fade);
        }
        self->isOpened = true;
        self->isOpening = false;
    };
    openCase = tweens.ResizeRect(*panelRectTransform, {openedSize.x, openedSize.y}, std::move(grow));
    isOpening = true;
}

void SettingsButton::Close() {
    if (isOpening || !isOpened || !HasPanel()) return;
    Tweener& tweens = engine().GetSystem<Tweener>();
    TweenSettings fade;
    fade.duration = kCloseTime;
    tweens.FadeAlpha(*buttonsCanvasGroup, 0.0f, fade);
    Ref<SettingsButton> self(this);
    TweenSettings shrink;
    shrink.duration = kCloseTime;
    shrink.ease = Ease::OutCubic;
    shrink.onComplete = [self] {
        if (!self) return;
        if (self->panelBackground) self->panelBackground->SetActive(false);
        self->isOpened = false;
        self->isOpening = false;
    };
    openCase = tweens.ResizeRect(*panelRectTransform, defaultSize, std::move(shrink));
    isOpening = true;
}

}  // namespace squish
