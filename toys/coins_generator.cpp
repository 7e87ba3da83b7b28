/*
 * Turns sideways rubbing while the button is held into coins. Update grows the charge and, once it
 * reaches totalTime, IncreaseCoins pays through Data and keeps the returned balance.
 */
#include "toys/coins_generator.h"

#include "toys/data.h"

namespace squish {

void CoinsGenerator::Update() {
    const Input& input = engine().input;
    if (input.GetMouseButtonDown(0)) {
        startCheck = true;
        PlayAudio();
    }
    if (input.GetMouseButtonUp(0)) {
        startCheck = false;
        changingPosition = false;
    }
    const float axis = input.GetAxis("Mouse X");
    const bool moving = axis < 0.0f || axis > 0.0f;
    changingPosition = moving;
    if (!startCheck) {
        tempTime = 1.0f;
        return;
    }
    if (moving) {
        // Compound growth: with speed 1 and 0.1 s frames the charge runs 1, 1.1, 1.21 and passes 2
        // on the eighth moving frame.
        tempTime = tempTime + tempTime * engine().time.deltaTime * speed;
        if (tempTime >= totalTime) {
            tempTime = 1.0f;
            IncreaseCoins();
        }
    }
}

void CoinsGenerator::IncreaseCoins() {
    PlayAudio();
    coins = Data::AddToBalance(kCoinsPerEarning);
}

void CoinsGenerator::PlayAudio() {
    if (audio && audio->isActiveAndEnabled()) audio->Play();
}

}  // namespace squish
