// Static touch helpers for 2-D colliders: was this collider tapped, what phase is a touch in,
// where is the single touch in the world. They read the running engine (Engine::Current()),
// its input and its main camera; the last results are kept in process-wide fields.
//
// Names: the classes, fields and operations of helpers/ are the game's own and are kept exactly as
// the game names them, spelling and case included (isClicked_2D, vector2D_getPositonVector2).
#pragma once

#include "platform/engine.h"
#include "platform/input.h"

namespace squish {

class Collider2D;

class Utility {
public:
    // Result of the last tap test; false at launch.
    static inline bool status = false;
    // Phase returned by the last phase query; Canceled at launch (never a phantom Began).
    static inline TouchPhase touchPhase = TouchPhase::Canceled;
    // Last world position of the single touch (x, y); (0, 0) until one is measured.
    static inline Vector2 vector2D_getPositonVector2;

    // True when exactly one touch is down, it began this frame, and the collider at the
    // pointer's world point (main camera, screen depth 0) is `collider2D`. A second finger
    // already down, or a touch that moves, rests or ends, is no tap. nullptr is never tapped.
    static bool isClicked_2D(const Collider2D* collider2D);
    // The same, with the point query limited to the layers in `layer` (a layer mask).
    static bool isClicked_2Dlayer(const Collider2D* collider2D, int layer);
    // The phase of touch `touchedIndex` (0 = first), also kept in `touchPhase`. A touch that
    // does not exist reads as Canceled, so a detector asking for touch 0 every frame sees no
    // Began while nothing touches the screen.
    static TouchPhase getTouched_Phase2D(int touchedIndex);
    // True when exactly one touch is on the screen.
    static bool isTouched();
    // With exactly one touch: its world position (main camera, screen depth 0), kept in
    // `vector2D_getPositonVector2`. Otherwise the kept value, unchanged.
    static Vector2 getPositionVector2();
    // The collider that the 2-D area query finds, in the layers of `layerToDetect`, in the
    // rectangle centred on the position of `pCollider2D`'s transform (not on its bounds' centre)
    // with the half-size of its bounds. It may be `pCollider2D` itself.
    static Collider2D* getCollider2DFromOverlapArea(const Collider2D& pCollider2D, int layerToDetect);
    // With exactly one touch: its movement since the last frame in screen px; else (0, 0).
    static Vector2 getDeltaPositionVector2();
};

}  // namespace squish
