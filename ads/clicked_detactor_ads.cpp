/*
 * Polls the first touch on each update and, when it begins on this object's collider, sends the
 * configured message to the target.
 */
#include "ads/clicked_detactor_ads.h"

#include "helpers/utility.h"
#include "platform/input.h"
#include "platform/physics.h"

namespace squish {

BoxCollider2D* ClickedDetactorAds::Collider() const { return gameObject().GetComponent<BoxCollider2D>(); }

void ClickedDetactorAds::OnEnable() {
    if (!Collider()) gameObject().AddComponent<BoxCollider2D>();
}

void ClickedDetactorAds::Update() {
    // Reacting only to the Began phase keeps a held finger from sending the message again.
    if (engine().input.touchCount() < 1 || Utility::getTouched_Phase2D(0) != TouchPhase::Began) return;
    if (!Utility::isClicked_2D(Collider()) || !TragetObject) return;
    TragetObject->SendMessage(SendMessageToTraget);
}

}  // namespace squish
