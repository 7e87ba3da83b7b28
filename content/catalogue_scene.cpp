// "UIScene": the catalogue of the ten games. A grid of game tiles, each a button with its picture
// and name; games 3 to 10 lie under lock overlays (made after the tiles and not under them, so an
// overlay takes the touch and no tile sees it) that a rewarded video lifts until the catalogue
// loads again; the pulsing "Loading..." label; a back button and the back key to the jelly slime,
// and Space (a keyboard shortcut) the same through the scene loader.
#include <array>
#include <string>

#include "ads/ad_manager.h"
#include "content/ambient_pictures.h"
#include "content/build.h"
#include "content/menu_kit.h"
#include "content/menu_pictures.h"
#include "content/scene_kit.h"
#include "platform/ui.h"
#include "shell/master_game_manager.h"
#include "shell/scene_loader.h"

namespace squish {

namespace {

constexpr Color kBackdrop{0.22f, 0.16f, 0.36f, 1.0f};
constexpr Vector2 kTileSize{220.0f, 200.0f};
constexpr int kColumns = 5;
constexpr int kFirstLockedGame = 3;  // games 3 ... 10 carry overlays 1 ... 8

// The games' names, in the order of their scenes "GameScene1" ... "GameScene10".
constexpr std::array<const char*, MasterGameManager::kGameCount> kGameNames = {
    "Rain Pond",     "Stress Ball",  "Jelly Field",   "Glitter Goo",  "Mood Slime",
    "Jelly Marimba", "Squish Moles", "Balloon Slime", "Wobble Tower", "Slime Snake",
};

Vector2 TileAt(int game) {
    const int slot = game - 1;
    return {-480.0f + static_cast<float>(slot % kColumns) * 240.0f, slot < kColumns ? 95.0f : -135.0f};
}

}  // namespace

void BuildCatalogueScene(Engine& engine) {
    CreateMenuCamera(engine, kBackdrop);
    GameObject& adObject = engine.CreateObject("Ad Manager");
    ConfigureAdManager(adObject.AddComponent<AdManager>());

    Canvas& canvas = CreateCanvas(engine, "Canvas");
    Transform& ui = canvas.transform();
    GameObject& managerObject = engine.CreateObject("Master Game Manager");
    MasterGameManager& manager = managerObject.AddComponent<MasterGameManager>();

    Text& title = CreateLabel(engine, "Title", ui, "Ten little games", 48, TextAnchor::MiddleCenter, Color::White(),
                              {0.5f, 1.0f}, {0.0f, -62.0f}, {700.0f, 70.0f});
    title.bold = true;
    CreateLabel(engine, "Subtitle", ui, "A locked one opens with a short video", 24, TextAnchor::MiddleCenter,
                {0.82f, 0.78f, 0.95f, 1.0f}, {0.5f, 1.0f}, {0.0f, -110.0f}, {700.0f, 34.0f});

    GameObject& grid = engine.CreateObject("Games", &ui);
    RectTransform::Of(grid).StretchToParent();
    for (int game = 1; game <= MasterGameManager::kGameCount; ++game) {
        const std::string name = "Game " + std::to_string(game);
        Button& tile = CreateMenuButton(engine, name, grid.transform(), "", {0.5f, 0.5f}, TileAt(game), kTileSize,
                                        menu::kCard, {OperationCall(manager, "ButtonClick" + std::to_string(game))});
        CreatePicture(engine, name + " Picture", tile.transform(), MakeGamePicture(game), {0.5f, 1.0f}, {0.0f, -74.0f},
                      {200.0f, 125.0f});
        CreateLabel(engine, name + " Name", tile.transform(), kGameNames[static_cast<size_t>(game - 1)], 24,
                    TextAnchor::MiddleCenter, menu::kInk, {0.5f, 0.0f}, {0.0f, 32.0f}, {kTileSize.x, 36.0f})
            .bold = true;
    }
    for (int overlay = 1; overlay <= MasterGameManager::kOverlayCount; ++overlay) {
        const int game = overlay + kFirstLockedGame - 1;
        const std::string name = "Lock " + std::to_string(overlay);
        RectTransform& lock = CreateCard(engine, name, grid.transform(), {0.5f, 0.5f}, TileAt(game), kTileSize,
                                         {0.12f, 0.07f, 0.20f, 0.72f});  // a raycast target: it takes the touch
        CreatePicture(engine, name + " Padlock", lock.transform(), MakeLockSprite(64), {0.5f, 0.5f}, {0.0f, 52.0f},
                      {52.0f, 52.0f});
        CreateLabel(engine, name + " Name", lock.transform(), kGameNames[static_cast<size_t>(game - 1)], 22,
                    TextAnchor::MiddleCenter, Color::White(), {0.5f, 0.5f}, {0.0f, 4.0f}, {kTileSize.x, 34.0f})
            .bold = true;
        CreateMenuButton(engine, name + " Watch", lock.transform(), "Watch a video", {0.5f, 0.0f}, {0.0f, 44.0f},
                         {180.0f, 52.0f}, menu::kPink,
                         {OperationCall(manager, "UnlockButton" + std::to_string(overlay))}, 20);
        manager.WatchRewardedVideoButton[static_cast<size_t>(overlay - 1)] = &lock.gameObject();
    }

    Text& loading = CreateLabel(engine, "Loading", ui, "", 40, TextAnchor::MiddleCenter, Color::White(), {0.5f, 0.0f},
                                {0.0f, 60.0f}, {500.0f, 60.0f});
    loading.bold = true;
    manager.loadingText = &loading;

    GameObject& back = engine.CreateObject("Open SampleScene");
    SceneOpener& opener = back.AddComponent<SceneOpener>();
    opener.sceneName = "SampleScene";
    CreateMenuButton(engine, "Back", ui, "Back", {0.0f, 1.0f}, {110.0f, -62.0f}, {160.0f, 64.0f}, menu::kLilac,
                     {OperationCall(opener, "Open")}, 26);
    engine.CreateObject("Back Key").AddComponent<BackKeyLoads>().sceneName = "SampleScene";
    SceneLoader& loader = engine.CreateObject("Scene Loader").AddComponent<SceneLoader>();
    loader.scene = engine.BuildIndexOf("SampleScene");
    loader.loadingText = &loading;
}

}  // namespace squish
