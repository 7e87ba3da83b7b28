// What is drawn: tinted rectangles the pointer can hit, images and texts.
#pragma once

#include <memory>
#include <string>

#include "platform/base/geometry.h"
#include "platform/base/math.h"
#include "platform/ui/ui_behaviour.h"

namespace squish {

class Sprite;  // platform/render/texture.h (included by platform/render.h)

// Something drawn: a tinted rectangle the pointer can hit.
class Graphic : public UiBehaviour {
public:
    SQUISH_COMPONENT_KIND(Graphic, UiBehaviour, kind::kGraphic);
    Color color = Color::White();
    bool raycastTarget = true;  // the pointer stops here (and reaches its handlers up the tree)

    // color.a times the alpha of the groups above.
    [[nodiscard]] float EffectiveAlpha() const;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    SQUISH_COMPONENT_KIND(Image, Graphic, kind::kImage);
    std::shared_ptr<Sprite> sprite;  // none: a plain rectangle in `color`
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;      // 0..1, for Filled: the part shown from the left/bottom/top
    bool preserveAspect = false;  // fit the sprite's aspect inside the rectangle

    // The part of the rectangle the sprite covers (preserveAspect letterboxes), screen px.
    [[nodiscard]] Rect DrawRect() const;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    SQUISH_COMPONENT_KIND(Text, Graphic, kind::kText);
    std::string text;
    int fontSize = 14;  // canvas units (the front end scales by the canvas's scale factor)
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = false;
    float lineSpacing = 1.0f;  // times the font's line height

    Text() { color = Color{0.196f, 0.196f, 0.196f, 1.0f}; }  // dark grey, readable on white
};

}  // namespace squish
