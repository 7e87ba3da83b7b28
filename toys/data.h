// The coin wallet: a scene object that survives scene changes, with the two shared operations
// that add to the balance (the preference "coins").
#pragma once

#include "platform/engine.h"

namespace squish {

class Data : public Component {
public:
    static constexpr int kRewardedVideoCoins = 300;

    // Adds `coins` to the balance and logs "<coins> : Coins Added. Total Coins : <balance>".
    static void CoinsAddition(int coins);
    // Adds the 300-coin bonus of a watched rewarded video; logs "Reward Received", then
    // "Total Coins : <balance>".
    static void RewardedAdWatched();

    // The balance: the stored "coins" value, 0 when absent. Every screen that shows coins reads
    // it here.
    [[nodiscard]] static int Balance();

    // read "coins" + `coins`, stored; the new balance. The sum stops at the ends of the 32-bit
    // range instead of wrapping round to a negative balance.
    static int AddToBalance(int coins);

    // Marks its object to survive the loading of other scenes. Every load of the scene that
    // holds one adds another such object; they do nothing per frame.
    void Start() override;
};

}  // namespace squish
