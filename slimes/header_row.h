// A section header of the collection: "Created Slimes", or a slime type's name and " Slimes".
#pragma once

#include <span>
#include <string>

#include "platform/engine.h"
#include "platform/ui.h"

namespace squish {

class HeaderRow : public Component {
public:
    Ref<Text> headerTitle;  // (scene)

    void setTitleText(const std::string& title);
};

}  // namespace squish
