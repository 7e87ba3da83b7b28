/*
 * Builds the pill from a panel, a coin and a label, then leaves the number to the CoinBalanceText
 * on it, whose polling needs no signal from whatever changes the wallet.
 */
#include "content/coin_balance.h"

#include "content/assets.h"
#include "content/bowls.h"
#include "content/scene_kit.h"
#include "toys/data.h"

namespace squish {

// shown_ starts at -1, so a first balance of 0 is still written. While label is unset shown_ keeps
// its old value, and the text catches up once a label is there.
void CoinBalanceText::Refresh() {
    const int balance = Data::Balance();
    if (balance == shown_ || !label) return;
    shown_ = balance;
    label->text = std::to_string(balance);
}

CoinBalanceText& CreateCoinBalance(Engine& engine, Transform& parent, Vector2 position) {
    RectTransform& pill = CreateRect(engine, "Coin Balance", parent, {1, 1}, {1, 1}, {1, 0.5f}, position, {190, 56});
    Image& face = pill.gameObject().AddComponent<Image>();
    face.sprite = ContentAssets::Get().Panel();
    face.type = ImageType::Sliced;
    face.color = {0.10f, 0.08f, 0.22f, 0.55f};
    face.raycastTarget = false;
    RectTransform& coin =
        CreateRect(engine, "Coin", pill.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {44, 44});
    Image& coinImage = coin.gameObject().AddComponent<Image>();
    coinImage.sprite = MakeCoinSprite(64);
    coinImage.raycastTarget = false;
    Text& amount = CreateLabel(engine, "Amount", pill.transform(), "0", 30, TextAnchor::MiddleRight, Color::White(),
                               {1, 0.5f}, {-74, 0}, {120, 50});
    amount.bold = true;
    CoinBalanceText& balance = pill.gameObject().AddComponent<CoinBalanceText>();
    balance.label = &amount;
    return balance;
}

}  // namespace squish
