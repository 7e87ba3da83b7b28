// User interface as data: canvases, rectangles, images, texts, buttons, sliders, scroll bars,
// scroll views and groups. Nothing here draws; the front end walks CollectGraphics() and draws
// each element's ScreenRect() in that order.
//
// ---------------------------------------------------------------------------------------------
// Layout. Every element has a RectTransform on its object. A rectangle is placed inside its
// parent's rectangle (the parent object's RectTransform; for a Canvas, the screen divided by the
// canvas's scale factor) by two anchors (fractions of the parent's size), a pivot (fraction of
// its own size), a position of the pivot relative to the anchors' reference point, and a size
// added to the anchors' span. The transform's localScale (x, y) scales an element about its
// pivot; its localPosition and rotation are not used by the layout.
// Screen rectangles are in pixels with the origin at the lower left (the engine's screen).
//
// Order. Canvases draw by sortingOrder (equal orders: creation order); inside a canvas the
// hierarchy draws depth first, a parent before its children, children in sibling order. What
// draws later lies on top and is hit first.
//
// Events. UiEventSystem (an EngineSystem, created when the first canvas wakes) runs in the
// frame's pointer step. Each pointer (the mouse, or every touch while touches are reported) is
// hit-tested against raycast targets; the press goes to the nearest element up the hierarchy
// from the hit that takes presses (Button, Toggle, Slider, Scrollbar, or a game UiBehaviour), the
// drag to the nearest that takes drags (Slider, Scrollbar, ScrollRect). The interface never
// swallows input: Engine::input still reports every touch and button to the game's components.
//
// Files. platform/ui/ holds one header (and its source) per kind, each building only on those
// listed before it: canvas.h (Canvas, its scale factor), rect_transform.h (RectTransform and the
// layout), canvas_group.h (CanvasGroup, GroupStateOf), rect_mask_2d.h (RectMask2D, ClipRectOf),
// ui_behaviour.h (UiBehaviour, PointerEventData), graphic.h (Graphic, Image, Text), event.h
// (Event<>, OperationCall), selectable.h (Selectable, Button, Toggle), handle_drag.h (the drag a
// slider and a scroll bar share), slider.h, scrollbar.h, scroll_rect.h, vertical_layout_group.h
// (the column a list's content is laid out in), event_system.h (UiEventSystem, which also keeps
// the list canvases join), and input_field.h (InputField, the one-line text entry, with its UTF-8
// helpers).
// ---------------------------------------------------------------------------------------------
#pragma once

#include "platform/ui/animator_curves.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/handle_drag.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rect_mask_2d.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/vertical_layout_group.h"
