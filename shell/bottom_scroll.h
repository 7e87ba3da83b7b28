// The bottom mode strip of the play scene: it slides open and closed, and at start-up each of its
// mode buttons is bound, by its place in the strip, to a toy of the play controller.
#pragma once

#include <vector>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "shell/slime_game_controller.h"

namespace squish {

class BottomScroll : public Component {
public:
    Ref<SlimeGameController> gameController;
    Ref<Animator> bottomScrollPanelAnimator;  // states "Open" and "Close"
    Ref<GameObject> buttonsParent;            // the strip's mode buttons lie under its transform

    // Binds the buttons active at this moment under buttonsParent (itself included), in hierarchy
    // order: button i calls SetGame(i), on top of what it already does.
    void Start() override;

    void OpenBottomScroll();   // the strip's animator plays "Open"
    void CloseBottomScroll();  // the strip's animator plays "Close"
    // 0: the slime, 1: the soap bubbles, 2: the bubble wrap; any other index does nothing.
    void SetGame(int gameIndex);

    [[nodiscard]] std::span<const Operation> Operations() const override;

private:
    void PlayStrip(const char* stateName);
};

// The active buttons at and below `root`, an object before its children, siblings in order.
void CollectActiveButtons(Transform& root, std::vector<Button*>& out);

}  // namespace squish
