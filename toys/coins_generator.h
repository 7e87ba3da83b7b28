// The coin earner: a rubbing toy that pays 5 coins each time the player has rubbed the screen
// long enough. The balance is the preference "coins"; `coins` here is only a copy of it.
//
// Names: the fields and operations of toys/ are the game's own (startCheck, tempTime,
// IncreaseCoins, CoinsAddition) and are kept exactly as the game names them.
#pragma once

#include <span>

#include "platform/audio.h"
#include "platform/engine.h"

namespace squish {

class CoinsGenerator : public Component {
public:
    static constexpr int kCoinsPerEarning = 5;

    bool startCheck = false;        // the pointer is held (set on press, cleared on release)
    bool changingPosition = false;  // the pointer moved sideways this frame
    int coins = 0;                  // the balance after the last earning
    Ref<AudioSource> audio;         // played on each press and on each earning (scene)
    float totalTime = 2.0f;         // charge level at which coins are paid (scene), > 1
    float speed = 1.0f;             // charge growth rate per second of sideways rubbing (scene)
    float tempTime = 1.0f;          // current charge; 1 whenever the pointer is not held

    // The charge grows by the factor 1 + speed * dt in each frame the held pointer moves
    // sideways, so one payment takes about ln(totalTime) / speed seconds of rubbing. A press
    // anywhere on the screen counts, not only on the earner.
    void Update() override;

    // Pays one earning: plays `audio` and adds 5 to the stored balance.
    void IncreaseCoins();

    std::span<const Operation> Operations() const override {
        static constexpr Operation kOps[] = {SQUISH_OP(CoinsGenerator, IncreaseCoins)};
        return kOps;
    }

private:
    void PlayAudio();
};

}  // namespace squish
