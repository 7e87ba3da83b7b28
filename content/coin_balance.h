// The coin balance as the collection and the coin toy show it: a pill with a coin and the
// number, read from the wallet (Data) every frame.
#pragma once

#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace squish {

class CoinBalanceText : public Component {
public:
    Ref<Text> label;  // shows the balance in decimal

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }
    void Refresh();

private:
    int shown_ = -1;
};

// The pill, anchored at the top right of `parent`, `position` from there (canvas units).
CoinBalanceText& CreateCoinBalance(Engine& engine, Transform& parent, Vector2 position);

}  // namespace squish
