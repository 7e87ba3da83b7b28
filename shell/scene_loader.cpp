/*
 * Waits for Space, then hands the delayed background load to a coroutine while Update keeps the
 * label pulsing.
 */
#include "shell/scene_loader.h"

#include "platform/input.h"
#include "shell/loading_label.h"

namespace squish {

void SceneLoader::Update() {
    if (engine().input.GetKeyUp(Key::Space) && !loadScene) {
        // Set before the coroutine starts, so a further key release is ignored.
        loadScene = true;
        if (loadingText) loadingText->text = kLoadingText;
        StartCoroutine(LoadRoutine());
    }
    if (loadScene && loadingText) PulseLabel(*loadingText, engine().time.time);
}

Routine SceneLoader::LoadRoutine() {
    co_await Seconds{kLoadDelay};
    std::shared_ptr<AsyncOperation> load = engine().LoadSceneAsync(scene);
    while (load && !load->isDone()) co_await NextFrame{};
}

}  // namespace squish
