// The start-up scene's one component: opens the first game scene on its first frame.
#pragma once

#include <string>

#include "platform/engine.h"

namespace squish {

class StartupSwitch : public Component {
public:
    std::string sceneName = "SampleScene";  // what to open

    void Start() override { engine().LoadScene(sceneName); }
};

}  // namespace squish
