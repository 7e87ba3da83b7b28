// The fixture the interface's tests share: a canvas, elements placed on it, clicks.
#pragma once

#include <gtest/gtest.h>

#include "platform/base/geometry.h"
#include "platform/base/math.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/harness.h"

namespace squish::test {

// The defaults give a 100 x 100 rectangle centred on its parent. Keep the member order: At and the
// tests fill a Layout by position, as anchorMin, anchorMax, pivot, position, size.
struct Layout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0.0f, 0.0f};
    Vector2 size{100.0f, 100.0f};
};

// Fixes a rectangle at the lower-left anchor: position is its lower-left corner in canvas units.
inline Layout At(float x, float y, float w, float h) { return {{0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h}}; }

class UiTest : public EngineTest {
protected:
    Canvas& MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        Canvas& c = engine->CreateObject(name).AddComponent<Canvas>();
        c.sortingOrder = sortingOrder;
        return c;
    }
    // The rectangle is filled in before T is added, so T joins an object whose layout is already
    // set. The parent may be any component, since only its transform is used.
    template <class T = Image>
    T& Make(const char* name, Component& parent, Layout layout) {
        GameObject& o = engine->CreateObject(name, &parent.transform());
        RectTransform& r = o.AddComponent<RectTransform>();
        r.anchorMin = layout.anchorMin;
        r.anchorMax = layout.anchorMax;
        r.pivot = layout.pivot;
        r.anchoredPosition = layout.position;
        r.sizeDelta = layout.size;
        return o.AddComponent<T>();
    }
    UiEventSystem& ui() { return engine->GetSystem<UiEventSystem>(); }
    // Press and release each get a frame of their own, so one click advances the game by two
    // frames.
    void Click(float x, float y) {
        MouseDown(x, y);
        Step();
        MouseUp(x, y);
        Step();
    }
};

// Each value may be off by 0.001, which leaves room for float rounding in the anchor and pivot
// arithmetic.
inline void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

}  // namespace squish::test
