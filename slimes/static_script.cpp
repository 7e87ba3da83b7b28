/*
 * Keeps the coin balance and the unlocked list in PlayerPrefs only, with no copy in memory. A
 * purchase reads both, then writes the reduced balance before the extended list.
 */
#include "slimes/static_script.h"

#include "slimes/player_prefs.h"
#include "slimes/preference_keys.h"

namespace squish {

void StaticScript::Awake() {
    if (!_instance || _instance.get() == this) _instance = this;
}

std::vector<int> StaticScript::GetPurchasedItemList() const {
    return PlayerPrefs::GetIntArray(keys::kPurchasedItem, 0, 0);
}

void StaticScript::SetPurchasedItemList(std::span<const int> items) {
    PlayerPrefs::SetIntArray(keys::kPurchasedItem, items);
}

bool StaticScript::buyItem(int index, int price) {
    const int balance = PlayerPrefs::GetInt(keys::kCoins, 0);
    // A balance equal to the price is enough: 1000 coins at price 1000 leave 0.
    if (balance < price) {
        if (Dialogue) Dialogue->SetActive(true);
        return false;
    }
    PlayerPrefs::SetInt(keys::kCoins, balance - price);
    std::vector<int> items = GetPurchasedItemList();
    items.push_back(index);
    SetPurchasedItemList(items);
    return true;
}

}  // namespace squish
