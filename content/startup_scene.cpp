#include "content/build.h"
#include "content/startup_switch.h"
#include "platform/render.h"

namespace squish {

void BuildStartupScene(Engine& engine) {
    // One frame of a calm backdrop while the first scene loads.
    GameObject& camera = engine.CreateObject("Main Camera");
    camera.tag = "MainCamera";
    Camera& cam = camera.AddComponent<Camera>();
    cam.clearFlags = CameraClearFlags::SolidColor;
    cam.backgroundColor = {0.98f, 0.86f, 0.92f, 1.0f};
    engine.CreateObject("Startup").AddComponent<StartupSwitch>();
}

}  // namespace squish
