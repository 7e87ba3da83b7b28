// The screenshot scenes' controllers (GameManager here, PictureSlime in picture_slime.h) show the
// coin balance every frame and take a panel off the screen for a screenshot; the panel stays
// hidden until the scene is loaded anew.
#pragma once

#include <span>

#include "platform/engine.h"
#include "platform/ui.h"

namespace squish {

// The coin balance as the wallet (Data) keeps it: the stored "coins" value, 0 when absent. The one
// place the screenshot scenes read it.
[[nodiscard]] int CoinBalance(Engine& engine);

class GameManager : public Component {
public:
    static constexpr std::string_view kHomeScene = "SampleScene";

    Ref<Text> coinsText;          // the balance, in decimal digits
    Ref<GameObject> headerPanel;  // the header bar hidden for screenshots

    void Update() override;
    void OnScreenShotClick();
    void ClickOnHomeButton();

    [[nodiscard]] std::span<const Operation> Operations() const override;
};

}  // namespace squish
