#include "platform/tween/tweener.h"

namespace squish {

TweenId Tweener::FadeAlpha(CanvasGroup&, float, TweenSettings) { return 0; }
TweenId Tweener::ResizeRect(RectTransform&, Vector2, TweenSettings) { return 0; }
TweenId Tweener::Progress(Component&, std::function<void(float)>, TweenSettings) { return 0; }
void Tweener::Cancel(TweenId) {}
bool Tweener::IsRunning(TweenId) const { return false; }
int Tweener::runningCount() const { return 0; }
void Tweener::UpdateStep(Engine&) {}

}  // namespace squish
