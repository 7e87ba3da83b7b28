// A row of icon images built from a list of pictures when the object is created: one child
// "icon0", "icon1", ... per picture, in list order, side by side from the left of the row.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/render.h"

namespace squish {

class IconPreview : public Component {
public:
    std::vector<std::shared_ptr<Sprite>> icons;  // one icon each, in order
    Ref<GameObject> icon;                        // the icon object created last
    Vector2 iconSize{96.0f, 96.0f};              // canvas units
    float spacing = 16.0f;                       // canvas units between two icons

    void Awake() override;
};

}  // namespace squish
