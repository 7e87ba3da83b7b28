/*
 * Wires a strip of buttons to the game controller by position: Start gathers the buttons, each
 * one's place in the list becomes the index its click passes to SetGame, and the two published
 * operations play the strip's animator states.
 */
#include "shell/bottom_scroll.h"

#include <string>

namespace squish {

namespace {
constexpr Operation kBottomScrollOps[] = {SQUISH_OP(BottomScroll, OpenBottomScroll),
                                          SQUISH_OP(BottomScroll, CloseBottomScroll)};
}  // namespace

std::span<const Operation> BottomScroll::Operations() const { return kBottomScrollOps; }

// Appends depth first, a parent before its children and siblings in order, which fixes the index
// each button gets; an inactive object ends the walk for its whole subtree.
void CollectActiveButtons(Transform& root, std::vector<Button*>& out) {
    GameObject& object = root.gameObject();
    if (!object.activeInHierarchy()) return;
    for (Button* button : object.GetComponents<Button>())
        if (button->enabled()) out.push_back(button);
    for (int i = 0; i < root.childCount(); ++i) CollectActiveButtons(root.GetChild(i), out);
}

void BottomScroll::Start() {
    if (!buttonsParent) {
        Log::Error("BottomScroll on \"" + gameObject().name + "\": no buttonsParent, the strip's buttons do nothing");
        return;
    }
    std::vector<Button*> buttons;
    CollectActiveButtons(buttonsParent->transform(), buttons);
    // The listeners are not removed here, so each holds a Ref and tests it before calling back.
    Ref<BottomScroll> self(this);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const int index = static_cast<int>(i);
        buttons[i]->onClick.AddListener([self, index] {
            if (self) self->SetGame(index);
        });
    }
}

void BottomScroll::PlayStrip(const char* stateName) {
    if (bottomScrollPanelAnimator)
        bottomScrollPanelAnimator->Play(stateName);
    else
        Log::Error("BottomScroll on \"" + gameObject().name + "\": no bottomScrollPanelAnimator to play \"" +
                   stateName + "\" on");
}

void BottomScroll::OpenBottomScroll() { PlayStrip("Open"); }

void BottomScroll::CloseBottomScroll() { PlayStrip("Close"); }

void BottomScroll::SetGame(int gameIndex) {
    if (!gameController) return;
    // The third button gathered has index 2 and runs SetBubblePop; a fourth or later one changes
    // nothing.
    switch (gameIndex) {
        case 0: gameController->BackToSlime(); break;
        case 1: gameController->SetSoapBubbles(); break;
        case 2: gameController->SetBubblePop(); break;
        default: break;
    }
}

}  // namespace squish
