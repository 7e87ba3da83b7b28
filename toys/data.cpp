/*
 * Keeps the coin balance in the player preferences, with no copy of its own. Both earning
 * operations go through AddToBalance, which reads, adds, clamps and stores.
 */
#include "toys/data.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "slimes/player_prefs.h"
#include "slimes/preference_keys.h"

namespace squish {

int Data::Balance() { return PlayerPrefs::GetInt(keys::kCoins, 0); }

int Data::AddToBalance(int coins) {
    // Added in 64 bits because a 32-bit sum could overflow before the clamp: 2147483600 + 300 is
    // stored as 2147483647.
    const std::int64_t sum = std::int64_t{Balance()} + coins;
    const int balance = static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    PlayerPrefs::SetInt(keys::kCoins, balance);
    return balance;
}

void Data::CoinsAddition(int coins) {
    const int balance = AddToBalance(coins);
    Log::Info(std::to_string(coins) + " : Coins Added. Total Coins : " + std::to_string(balance));
}

void Data::RewardedAdWatched() {
    Log::Info("Reward Received");
    const int balance = AddToBalance(kRewardedVideoCoins);
    Log::Info("Total Coins : " + std::to_string(balance));
}

void Data::Start() { engine().DontDestroyOnLoad(gameObject()); }

}  // namespace squish
