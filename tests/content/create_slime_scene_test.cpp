// The designer scene from the build, played through its own buttons and kneading drags with the
// mouse: every panel in order, the events, the save file, and the design still there after a
// restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "content/build.h"
#include "content/designer_content.h"
#include "platform/analytics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "slimes/create_slimes.h"
#include "slimes/save_slime_data.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Plays the slime designer as a player would: each choice is a mouse click on a named button, and
// the kneading that follows is a drag over the preview until the timer panel closes and the next
// panel opens. Front reports which panels are showing, and Events reads back the logged analytics
// names, so a test can check the step, the log and the saved file after each action. The tests
// share the fixture's engine, its data folder and the designer pointer found in SetUp, which has
// to be looked up again once the scene is reloaded.
class DesignerScene : public test::EngineTest {
protected:
    void SetUp() override {
        // The scenes the designer leaves for, where this build does not have them yet.
        std::vector<SceneEntry> scenes = BuildScenes();
        // Only names absent from the build get an empty scene, so a scene that exists keeps its
        // own builder and is not listed twice.
        for (const char* name : {"mainScene", "SampleScene", "Scene", "ChooseCustomSlimeScene"})
            if (std::none_of(scenes.begin(), scenes.end(), [&](const SceneEntry& s) { return s.name == name; }))
                scenes.push_back({name, [](Engine&) {}});
        engine->SetBuildScenes(std::move(scenes));
        engine->LoadSceneNow("CreateSlime");
        Step(2);
        designer = engine->FindObjectOfType<CreateSlimes>();
        ASSERT_NE(designer, nullptr);
        designer->adManager->interstitialFrequency = 1000;  // never shows: `counter` counts every step
    }

    // Presses and releases the mouse over the object called `name`.
    void Click(const std::string& name) {
        // A failed ASSERT returns from Click alone: the failure is recorded, but the test body
        // carries on with its next line.
        GameObject* object = engine->Find(name);
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->activeInHierarchy()) << name << " is hidden";
        const Rect r = RectTransform::Of(*object).ScreenRect();
        const float x = r.x + r.width * 0.5f, y = r.y + r.height * 0.5f;
        MouseDown(x, y);
        // The press gets a frame of its own before the release, so the two reach the interface as
        // separate input states.
        Step();
        MouseUp(x, y);
        Step();
    }
    // Kneads the preview with the mouse, side to side, until the kneading panel goes away.
    int KneadUntilDone(int maxFrames = 240) {
        const Vector3 at = Camera::main()->WorldToScreenPoint(designer->slimeObject->transform().position());
        MouseDown(at.x, at.y);
        Step();
        int frames = 0;
        // The count leaves out the frame of the press. It is 0 if the timer panel was not showing,
        // and the limit keeps a panel that never closes from hanging the test.
        for (; frames < maxFrames && designer->timerPanel->activeSelf(); ++frames) {
            // Even frames go 24 px left of the centre and odd ones 24 px right, so after the first
            // move each frame drags 48 px.
            MouseMove(at.x + ((frames % 2) ? 24.0f : -24.0f), at.y);
            Step();
        }
        MouseUp(at.x, at.y);
        Step();
        return frames;
    }
    // Joins the names of the panels showing with "+", so comparing with a single name also proves
    // that the other five are hidden. With none showing the result is empty.
    [[nodiscard]] std::string Front() const {
        std::string shown;
        for (GameObject* panel :
             {designer->slimePanel.get(), designer->timerPanel.get(), designer->colorPanel.get(),
              designer->decorationPanel.get(), designer->namePanel.get(), designer->playWithSlimePanel.get()})
            if (panel->activeSelf()) shown += (shown.empty() ? "" : "+") + panel->name;
        return shown;
    }
    [[nodiscard]] std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const std::string& line : engine->GetSystem<Analytics>().fileLogger()->lines()) {
            const size_t at = line.find("\"event\":\"");
            if (at == std::string::npos) continue;
            // The key with its quotes and colon is 9 characters long. In {"event":"ChooseName"} it
            // is found at 1, the value starts at 10 and the closing quote is at 20, giving 20 - 1
            // - 9 = 10 characters.
            out.push_back(line.substr(at + 9, line.find('"', at + 9) - at - 9));
        }
        return out;
    }

    // The object called `name` inside one of the panels, shown or hidden.
    [[nodiscard]] GameObject* FindInPanels(const std::string& name) const {
        for (GameObject* panel : {designer->slimePanel.get(), designer->colorPanel.get(),
                                  designer->decorationPanel.get(), designer->namePanel.get()})
            if (Transform* found = panel->transform().Find(name)) return &found->gameObject();
        return nullptr;
    }

    // Points into the loaded scene without owning it, so it must not be used after a click or a
    // load has left that scene.
    CreateSlimes* designer = nullptr;
};

TEST_F(DesignerScene, AWholeDesignThroughTheButtonsAndKneadingIsSavedSelectedAndKeptAfterARestart) {
    EXPECT_EQ(Front(), "Slime Panel");
    EXPECT_FALSE(designer->slimeObject->activeSelf());

    Click("Base 6");  // Alien Skin
    EXPECT_EQ(Front(), "Timer Panel");
    EXPECT_TRUE(designer->slimeObject->activeSelf());
    const int frames = KneadUntilDone();
    EXPECT_GE(frames, 55) << "about a second of kneading at 9 units a second";
    // Staying under 120 also shows that kneading finished by itself, since running into the limit
    // would return 240.
    EXPECT_LT(frames, 120);
    EXPECT_GT(designer->slimeObject->transform().localScale.x, 2.3f) << "the preview grew";
    EXPECT_EQ(Front(), "Color Panel");

    Click("Color 5CC8FFFF");
    EXPECT_EQ(Front(), "Timer Panel");
    KneadUntilDone();
    // Material 1 carries the body colour and material 0 the decoration, whose alpha is checked
    // further down.
    const Color body = designer->slimeObject->GetComponent<Renderer>()->materials()[1]->color;
    // The button's name is its colour in hex, two digits a channel: 5C is 92, so red is 92 / 255,
    // about 0.36, and the blue FF is 1.
    EXPECT_NEAR(body.r, 0x5C / 255.0f, 1e-5f);
    EXPECT_NEAR(body.b, 1.0f, 1e-5f);
    EXPECT_EQ(Front(), "Decoration Panel");

    Click("Decoration 2");  // Glitter
    KneadUntilDone();
    EXPECT_EQ(designer->slimeObject->GetComponent<Renderer>()->materials()[0]->color.a, 1.0f);
    EXPECT_EQ(Front(), "Name Panel");

    Click("Name Button 2");
    EXPECT_EQ(Front(), "Play With Slime Panel");
    // The values are given by position, so they must follow the order in which UserSlimeData
    // declares its fields.
    const UserSlimeData expected{
        std::nullopt, std::string(DesignerNameButtons()[2]), "5CC8FFFF", SlimeType::AlienSkin, 6, 2, true, 1000, false};
    // The file is read before Play is clicked, which shows that choosing the name is what saves
    // the design.
    auto load = SaveSlimeData::LoadCharacter(data.File(SaveSlimeData::kFileName));
    ASSERT_TRUE(load.loaded());
    ASSERT_EQ(load.slimes.UserCreatedSlimes->size(), 1u);
    EXPECT_EQ(*load.slimes.SelectedSlime, expected);
    // One Create_ShowInt comes before each of the four choices, matching the counter of 4 below.
    // The strings must match the logged spelling exactly, "ChooseDecroation" included.
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"Create_ShowInt", "ChooseSlime_6", "Create_ShowInt", "ChooseColor_5CC8FFFF",
                                        "Create_ShowInt", "ChooseDecroation_2", "Create_ShowInt", "ChooseName"}));
    EXPECT_EQ(designer->adManager->counter, 4);

    Click("Play Button");
    EXPECT_EQ(engine->activeScene().name, "Scene");
    EXPECT_EQ(Events().back(), "ChoosePlay");

    // Assigning the new engine directly would build it while the old one still lived on the same
    // folder. From here on designer dangles.
    engine.reset();  // a restart on the same data folder
    engine = std::make_unique<Engine>(data.path());
    // The file name is written out here, so renaming the constant would fail this check instead of
    // quietly losing players' saves.
    load = SaveSlimeData::LoadCharacter(JoinPath(engine->dataFolder(), "CharacterData.txt"));
    ASSERT_TRUE(load.loaded());
    EXPECT_EQ(*load.slimes.SelectedSlime, expected);
}

TEST_F(DesignerScene, ATypedNameWithNoDecorationAndTheSecondDesignOfAVisitLater) {
    Click("Base 0");
    KneadUntilDone();
    Click("Color FF6F6FFF");
    KneadUntilDone();
    Click("Decoration 0");
    EXPECT_EQ(Front(), "Name Panel") << "no kneading without a decoration";
    Click("Name Field");
    // The field has to be clicked first to receive the text. The name mixes two-byte and four-byte
    // UTF-8 characters, which must come back from the file unchanged.
    engine->input.PushText("Zoë 🍮");
    Step();
    Click("Typed Name Button");
    EXPECT_EQ(Front(), "Play With Slime Panel");
    const auto load = SaveSlimeData::LoadCharacter(data.File(SaveSlimeData::kFileName));
    ASSERT_TRUE(load.loaded());
    EXPECT_EQ(load.slimes.SelectedSlime->slimeName, "Zoë 🍮");
    EXPECT_EQ(load.slimes.SelectedSlime->decorationItem, 0);

    // A new visit designs a second slime: the list grows, the new one is selected.
    engine->LoadSceneNow("CreateSlime");
    Step(2);
    designer = engine->FindObjectOfType<CreateSlimes>();
    // SetUp changed this through the previous visit's designer, so it is set again for the new
    // one.
    designer->adManager->interstitialFrequency = 1000;  // no interstitial over the buttons
    Click("Base 3");
    KneadUntilDone();
    Click("Color 4A4560FF");
    KneadUntilDone();
    Click("Decoration 0");
    ASSERT_EQ(Front(), "Name Panel");
    Click("Skip Button");
    ASSERT_EQ(Front(), "Play With Slime Panel");
    const auto again = SaveSlimeData::LoadCharacter(data.File(SaveSlimeData::kFileName));
    ASSERT_TRUE(again.loaded());
    ASSERT_EQ(again.slimes.UserCreatedSlimes->size(), 2u);
    EXPECT_EQ(again.slimes.UserCreatedSlimes->at(0)->slimeName, "Zoë 🍮");
    EXPECT_EQ(again.slimes.SelectedSlime->slimeType, SlimeType::Tissues);
    const std::vector<std::string> names = DesignerSkipNames();
    // Skipping may give any name from the list, so only membership is checked.
    EXPECT_NE(std::find(names.begin(), names.end(), again.slimes.SelectedSlime->slimeName), names.end());
}

TEST_F(DesignerScene, TheCloseButtonAsksAndStayingKeepsTheStep) {
    Click("Base 1");
    KneadUntilDone();
    Click("Close Button");
    EXPECT_TRUE(designer->ClosePanel->activeSelf());
    Click("No Button");
    EXPECT_FALSE(designer->ClosePanel->activeSelf());
    // Base 1 was already kneaded in, so the step to keep is the colour choice.
    EXPECT_EQ(Front(), "Color Panel");
    Click("Close Button");
    Click("Yes Button");
    EXPECT_EQ(engine->activeScene().name, "mainScene");
    const auto load = SaveSlimeData::LoadCharacter(data.File(SaveSlimeData::kFileName));
    // Passes when there is no save to load or when its list is empty; the list is only read once
    // loading has succeeded.
    EXPECT_FALSE(load.loaded() && !load.slimes.UserCreatedSlimes->empty()) << "the design is not saved";
}

TEST_F(DesignerScene, EveryButtonHasAPictureAndEveryBaseItsTexture) {
    ASSERT_EQ(designer->slimeTextures.size(), 8u);
    ASSERT_EQ(designer->decorationTextures.size(), kDesignerDecorations.size());
    ASSERT_GE(designer->slimeMaterials.size(), 4u);
    std::vector<std::string> buttons;
    for (int i = 0; i < 8; ++i) buttons.push_back("Base " + std::to_string(i));
    for (std::string_view code : DesignerColorCodes()) buttons.push_back("Color " + std::string(code));
    // Button 0 means no decoration, so there is one more button than there are decorations and the
    // loop includes the size itself.
    for (size_t k = 0; k <= kDesignerDecorations.size(); ++k) buttons.push_back("Decoration " + std::to_string(k));
    for (const std::string& name : buttons) {
        // Most of these panels are still hidden at this point, so the search goes through the
        // panels themselves.
        GameObject* button = FindInPanels(name);
        ASSERT_NE(button, nullptr) << name;
        Transform* picture = button->transform().Find("Picture");
        ASSERT_NE(picture, nullptr) << name;
        const Image* image = picture->gameObject().GetComponent<Image>();
        ASSERT_TRUE(image && image->sprite && image->sprite->texture) << name;
        // The ball is drawn: opaque in the middle, transparent in the corner.
        const Texture2D& art = *image->sprite->texture;
        EXPECT_GT(art.GetPixel(art.width() / 2, art.height() / 2).a, 0.99f) << name;
        EXPECT_LT(art.GetPixel(0, art.height() - 1).a, 0.01f) << name;
    }
}

}  // namespace
}  // namespace squish
