// "Startup": the splash. The mascot, the game's name and a turning ring of dots (a flip-book),
// then the switch to the menu at build index 1, which also turns the sound on.
#include "content/build.h"
#include "content/menu_kit.h"
#include "content/menu_pictures.h"
#include "content/scene_kit.h"
#include "content/sprites.h"
#include "platform/ui.h"
#include "shell/loading_screen.h"
#include "shell/scene_switch.h"

namespace squish {

void BuildStartupScene(Engine& engine) {
    CreateMenuCamera(engine, {0.99f, 0.84f, 0.90f, 1.0f});
    Canvas& canvas = CreateCanvas(engine, "Canvas");
    Transform& ui = canvas.transform();
    for (int i = 0; i < 6; ++i) {  // soft bubbles in the backdrop
        const float x = -520.0f + static_cast<float>(i) * 205.0f;
        const float size = 90.0f + static_cast<float>((i * 37) % 90);
        Image& bubble = CreatePicture(engine, "Bubble", ui, MakeCircleSprite(128), {0.5f, 0.5f},
                                      {x, (i % 2 ? 250.0f : -260.0f)}, {size, size});
        bubble.color = {1.0f, 1.0f, 1.0f, 0.35f};
    }
    CreatePicture(engine, "Mascot", ui, MakeMascotSprite(340, true), {0.5f, 0.5f}, {0.0f, 80.0f}, {340.0f, 272.0f});
    Text& title = CreateLabel(engine, "Title", ui, "Squish", 110, TextAnchor::MiddleCenter, menu::kPink, {0.5f, 0.5f},
                              {0.0f, -130.0f}, {700.0f, 130.0f});
    title.bold = true;
    CreateLabel(engine, "Tagline", ui, "squeeze, poke and relax", 30, TextAnchor::MiddleCenter, menu::kSoftInk,
                {0.5f, 0.5f}, {0.0f, -210.0f}, {700.0f, 44.0f});

    Image& spinner = CreatePicture(engine, "Loading", ui, nullptr, {0.5f, 0.5f}, {0.0f, -290.0f}, {64.0f, 64.0f});
    spinner.color = menu::kPink;
    LoadingScreen& flipBook = spinner.gameObject().AddComponent<LoadingScreen>();
    flipBook.loadingSprites = MakeLoadingFrames(64, 8);
    flipBook.loadingImage = &spinner;
    flipBook.spriteChanrgeTime = 0.09f;
    spinner.sprite = flipBook.loadingSprites.front();

    engine.CreateObject("Scene Switch").AddComponent<SceneSwitch>().time = 2;
}

}  // namespace squish
