// Tweening: fade a group of interface elements (CanvasGroup alpha) or resize an interface
// rectangle (RectTransform sizeDelta) over a duration, with an easing and a completion callback,
// on game time or unscaled time. Reached as engine.GetSystem<Tweener>(); platform/tween/tweener.h
// has the rules of how a tween ends.
#pragma once

#include "platform/tween/easing.h"
#include "platform/tween/tweener.h"
