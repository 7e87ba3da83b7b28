// One slime's road through the real scenes: designed in "CreateSlime" by its buttons, played in
// "Scene" with the texture, colour and decoration the designer gave it, found first in the
// collection after a restart with the matching picture; and a predefined slime bought with
// rubbed-up coins, played with the texture its bowl is made from.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "content/assets.h"
#include "content/bowls.h"
#include "content/build.h"
#include "content/predefined_slimes.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "slimes/create_slimes.h"
#include "slimes/player_prefs.h"
#include "slimes/save_slime_data.h"
#include "slimes/slime_making.h"
#include "slimes/slime_scroll_view.h"
#include "slimes/slimebowl.h"
#include "slimes/static_script.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

class SlimeRoad : public test::EngineTest {
protected:
    void SetUp() override { engine->SetBuildScenes(BuildScenes()); }
    void TearDown() override {
        // The instance is static and would outlive this test's engine, so it is cleared before the
        // base class tears down; otherwise the next test would start with a StaticScript from this
        // one.
        StaticScript::_instance = nullptr;
        EngineTest::TearDown();
    }

    // Stands for quitting and starting the game again: only what was written under data.path() is
    // carried over. The old engine is reset first because assigning make_unique directly would
    // build the second engine while the first was still alive. Pointers fetched before the call
    // must not be used after it.
    void Restart() {
        StaticScript::_instance = nullptr;
        engine.reset();
        engine = std::make_unique<Engine>(data.path());
        engine->SetBuildScenes(BuildScenes());
    }

    // Presses and releases the mouse over the shown object called `name`.
    void Click(const std::string& name) {
        GameObject* object = engine->Find(name);
        // These assertions leave only the helper, not the test that called it, so a test goes on
        // after a failed click and later lines may fail as a result.
        ASSERT_NE(object, nullptr) << name;
        ASSERT_TRUE(object->activeInHierarchy()) << name << " is hidden";
        const Rect r = RectTransform::Of(*object).ScreenRect();
        const float x = r.x + r.width * 0.5f, y = r.y + r.height * 0.5f;
        MouseDown(x, y);
        Step();
        MouseUp(x, y);
        Step();
    }
    void Tap(const GameObject& object) {
        const Rect r = object.GetComponent<RectTransform>()->ScreenRect();
        const float x = r.x + r.width * 0.5f, y = r.y + r.height * 0.5f;
        TouchDown(1, x, y);
        Step();
        TouchUp(1, x, y);
        Step();
    }
    // Kneads the designer's preview side to side until the kneading panel goes away.
    void Knead(CreateSlimes& designer) {
        const Vector3 at = Camera::main()->WorldToScreenPoint(designer.slimeObject->transform().position());
        MouseDown(at.x, at.y);
        Step();
        // Even frames put the mouse 24 pixels left of the start and odd frames 24 right, so from
        // the second frame on each step is a 48 pixel stroke. The cap of 240 frames turns a
        // kneading that never finishes into a failure instead of a hang.
        for (int frame = 0; frame < 240 && designer.timerPanel->activeSelf(); ++frame) {
            MouseMove(at.x + ((frame % 2) ? 24.0f : -24.0f), at.y);
            Step();
        }
        MouseUp(at.x, at.y);
        Step();
        ASSERT_FALSE(designer.timerPanel->activeSelf()) << "the kneading never ended";
    }
    void OpenCollection() {
        engine->LoadSceneNow("ChooseCustomSlimeScene");
        Step(45);  // both sections are built after 0.55 s
    }
    [[nodiscard]] Slimebowl* Bowl(const std::string& name) const {
        for (Slimebowl* bowl : engine->FindObjectsOfType<Slimebowl>())
            if (bowl->slimeObj && bowl->slimeObj->slimeName == name) return bowl;
        return nullptr;
    }
    void BringIntoView(const Slimebowl& bowl) {
        ScrollRect* scroll = engine->FindObjectOfType<ScrollRect>();
        ASSERT_NE(scroll, nullptr);
        const Rect view = scroll->rectTransform()->ScreenRect();
        // Tries scroll positions from 1 towards 0 in steps of 0.05, with a frame after each so
        // that the rectangles are measured after the move. A bowl counts as in sight only when its
        // whole height lies inside the view; its horizontal place is not checked.
        for (float p = 1.0f; p >= 0.0f; p -= 0.05f) {
            scroll->SetVerticalNormalizedPosition(p);
            Step();
            const Rect r = bowl.gameObject().GetComponent<RectTransform>()->ScreenRect();
            if (r.y >= view.y && r.yMax() <= view.yMax()) return;
        }
        FAIL() << "the bowl never came into sight";
    }
    [[nodiscard]] SlimeMaking& Loader() const {
        SlimeMaking* making = engine->FindObjectOfType<SlimeMaking>();
        // An ASSERT macro would not compile here because it returns without a value, so EXPECT
        // records the failure. The loaded scene must hold a SlimeMaking.
        EXPECT_NE(making, nullptr);
        return *making;
    }
    // The play scene's object that shows `type`, or none.
    [[nodiscard]] GameObject* ShownObject(SlimeMaking& making, SlimeType type) const {
        // Types with a row in the deformer factors share the slimeObjects array, with the row
        // naming the entry. Classic, Flare and Glitter have an object of their own, and any other
        // type gives null.
        if (const DeformerTypeFactors* row = DeformerFactorsOf(type))
            return making.slimeObjects[static_cast<size_t>(row->object)].get();
        if (type == SlimeType::Classic) return making.classicSlime.get();
        if (type == SlimeType::Flare) return making.flareSlime.get();
        if (type == SlimeType::Glitter) return making.glitterSlime.get();
        return nullptr;
    }
    // The body material the play scene shows `type` with.
    [[nodiscard]] std::shared_ptr<Material> Body(SlimeMaking& making, SlimeType type) const {
        // A deformer slime carries two materials, the decoration at 0 and the body at 1. Any other
        // count gives null, which the caller's assertion reports; the remaining types have their
        // body on the object's own MeshRenderer.
        if (DeformerFactorsOf(type)) return making.materials.size() == 2 ? making.materials[1] : nullptr;
        GameObject* object = ShownObject(making, type);
        MeshRenderer* renderer = object ? object->GetComponent<MeshRenderer>() : nullptr;
        return renderer ? renderer->material() : nullptr;
    }
};

// Takes the code without its leading hash and compares red, green and blue only; alpha is left
// out. For 9D7BFFFF red is 0x9D, 157 / 255 or about 0.616, and the tolerance of 0.0001 is far
// below one 8-bit step of about 0.0039.
void ExpectColour(const Color& c, const std::string& code) {
    Color expected;
    ASSERT_TRUE(TryParseHtmlString("#" + code, expected));
    EXPECT_NEAR(c.r, expected.r, 1e-4f);
    EXPECT_NEAR(c.g, expected.g, 1e-4f);
    EXPECT_NEAR(c.b, expected.b, 1e-4f);
}

TEST_F(SlimeRoad, ADesignedSlimeIsPlayedAsDesignedAndListedFirstAfterARestart) {
    engine->LoadSceneNow("CreateSlime");
    Step(2);
    CreateSlimes* designer = engine->FindObjectOfType<CreateSlimes>();
    ASSERT_NE(designer, nullptr);
    designer->adManager->interstitialFrequency = 1000;
    const std::string colour = "9D7BFFFF";
    Click("Base 5");  // Abstract
    Knead(*designer);
    // Each choice is kneaded until the timer panel is gone before the next button is pressed,
    // since Click refuses an object that is hidden.
    Click("Color " + colour);
    Knead(*designer);
    Click("Decoration 3");
    Knead(*designer);
    Click("Name Button 0");
    // Slot 1 is the body and slot 0 the decoration. Both are fetched before Play because the
    // designer goes with its scene; the shared pointers keep the textures alive, and the checks
    // below compare addresses, so a look-alike copy in the play scene would fail.
    const std::shared_ptr<Texture2D> previewBody =
        designer->slimeObject->GetComponent<Renderer>()->materials()[1]->mainTexture;
    const std::shared_ptr<Texture2D> previewDecoration =
        designer->slimeObject->GetComponent<Renderer>()->materials()[0]->mainTexture;
    ASSERT_TRUE(previewBody && previewDecoration);
    Click("Play Button");
    Step(2);
    ASSERT_EQ(engine->activeScene().name, "Scene");

    SlimeMaking& making = Loader();
    EXPECT_EQ(making.selectedSlime.slimeType, SlimeType::Abstract);
    EXPECT_TRUE(making.sphereCamera->activeSelf());
    ASSERT_EQ(making.objSlime.get(), ShownObject(making, SlimeType::Abstract));
    EXPECT_TRUE(making.objSlime->activeSelf());
    ASSERT_EQ(making.materials.size(), 2u);
    EXPECT_EQ(making.materials[1]->mainTexture, previewBody) << "the body the player kneaded in the designer";
    ExpectColour(making.materials[1]->color, colour);
    EXPECT_EQ(making.materials[0]->mainTexture, previewDecoration) << "the decoration the player picked (dots)";
    EXPECT_EQ(making.materials[0]->mainTexture, ContentAssets::Get().Decoration(DecorationPattern::Dots));
    EXPECT_FLOAT_EQ(making.materials[0]->color.a, 1.0f);

    Restart();
    OpenCollection();
    SlimeScrollView* view = engine->FindObjectOfType<SlimeScrollView>();
    ASSERT_NE(view, nullptr);
    HeaderRow* first = view->rowHeader[0]->GetComponent<HeaderRow>();
    ASSERT_TRUE(first->gameObject().activeSelf());
    EXPECT_EQ(first->headerTitle->text, "Created Slimes");
    SlimesRow* row = view->rowSlime[0]->GetComponent<SlimesRow>();
    ASSERT_TRUE(row->slimeObj1 && row->slimeObj1->slimeObj);
    Slimebowl& bowl = *row->slimeObj1;
    EXPECT_EQ(bowl.slimeObj->slimeName, "Wobbles");
    ASSERT_TRUE(bowl.slimeImage->sprite);
    EXPECT_EQ(bowl.slimeImage->sprite->texture,
              DesignedBowlPicture(SlimeMaking::UserCreatedTextureIndex(SlimeType::Abstract)));
    ExpectColour(bowl.slimeImage->color, colour);
    ASSERT_TRUE(bowl.decorationImage->gameObject().activeSelf());
    EXPECT_EQ(bowl.decorationImage->sprite->texture, MakeBowlDecorationPicture(DecorationPattern::Dots));
}

TEST_F(SlimeRoad, EveryBaseAndDecorationOfTheDesignerIsWhatThePlaySceneAndTheCollectionUse) {
    engine->LoadSceneNow("CreateSlime");
    Step(2);
    CreateSlimes* designer = engine->FindObjectOfType<CreateSlimes>();
    ASSERT_NE(designer, nullptr);
    const std::vector<std::shared_ptr<Texture2D>> bases = designer->slimeTextures;
    const std::vector<std::shared_ptr<Texture2D>> decorations = designer->decorationTextures;
    engine->LoadSceneNow("Scene");
    Step(2);
    SlimeMaking& making = Loader();
    ASSERT_EQ(bases.size(), std::size(CreateSlimes::kBaseTypes));
    for (size_t i = 0; i < bases.size(); ++i) {
        SCOPED_TRACE("base " + std::to_string(i));
        // The two lists need not have the same order, so the slime type links them. The range is
        // checked before use because a negative entry cast to size_t would become a huge index.
        const int entry = SlimeMaking::UserCreatedTextureIndex(CreateSlimes::kBaseTypes[i]);
        ASSERT_GE(entry, 0);
        ASSERT_LT(entry, static_cast<int>(making.UserCreatedSlimeTextures.size()));
        EXPECT_EQ(bases[i], making.UserCreatedSlimeTextures[static_cast<size_t>(entry)]);
    }
    EXPECT_EQ(decorations, making.DecorationItems) << "decoration k is entry k - 1 of both lists";
}

TEST_F(SlimeRoad, EveryPredefinedSlimeIsPlayedWithTheTextureItsBowlIsMadeFrom) {
    OpenCollection();
    SlimeScrollView* view = engine->FindObjectOfType<SlimeScrollView>();
    ASSERT_NE(view, nullptr);
    const std::vector<PredefinedSlime> slimes = PredefinedSlimes();
    const std::vector<std::shared_ptr<Texture2D>> pictures =
        view->preDefineSlimeTextures;  // the view goes with its scene
    ASSERT_EQ(pictures.size(), slimes.size());
    for (size_t j = 0; j < slimes.size(); ++j) {
        const UserSlimeData& s = slimes[j].record;
        SCOPED_TRACE(s.slimeName);
        EXPECT_EQ(pictures[j], PredefinedBowlPicture(s.slimeTexture));

        // Writes the save file as if this slime had been picked in the collection, with a list of
        // created slimes that exists but is empty. Each pass overwrites the selection, so every
        // predefined slime is played without being bought.
        UserSlimes container;
        container.UserCreatedSlimes.emplace();
        container.SelectedSlime = std::make_shared<UserSlimeData>(s);
        ASSERT_TRUE(SaveSlimeData::SaveCharacter(container, data.File(SaveSlimeData::kFileName)));
        engine->LoadSceneNow("Scene");
        Step();
        SlimeMaking& making = Loader();
        GameObject* shown = ShownObject(making, s.slimeType);
        ASSERT_NE(shown, nullptr) << "the play scene has an object for every type the collection offers";
        EXPECT_TRUE(shown->activeSelf());
        if (s.slimeType == SlimeType::Flare || s.slimeType == SlimeType::Glitter) continue;  // coloured by the loader
        const std::shared_ptr<Material> body = Body(making, s.slimeType);
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->mainTexture, ContentAssets::Get().PredefinedSlimeTexture(s.slimeTexture));
    }
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

TEST_F(SlimeRoad, RubbedUpCoinsBuyAPredefinedSlimeThatThePlaySceneThenShows) {
    const std::vector<PredefinedSlime> slimes = PredefinedSlimes();
    const auto peach = std::find_if(slimes.begin(), slimes.end(),
                                    [](const PredefinedSlime& p) { return p.record.slimeName == "Peach Jelly"; });
    ASSERT_NE(peach, slimes.end());
    const int price = peach->record.price;
    PlayerPrefs::SetInt("coins", price - 5);  // one rub short
    OpenCollection();
    Tap(*engine->Find("Rub For Coins"));
    Step();
    ASSERT_EQ(engine->activeScene().name, "Coins");
    float x = 500.0f;
    TouchDown(1, x, 300);
    Step();
    // The finger stays down and sweeps 15 frames of 8 pixels right, then 15 back, so x runs
    // between 500 and 620. The loop ends once the balance reaches the price, and after 240 frames
    // at the latest.
    for (int frame = 0; frame < 240 && PlayerPrefs::GetInt("coins") < price; ++frame) {
        x += frame % 30 < 15 ? 8.0f : -8.0f;
        TouchMove(1, x, 300);
        Step();
    }
    TouchUp(1, x, 300);
    Step();
    ASSERT_EQ(PlayerPrefs::GetInt("coins"), price);
    Tap(*engine->Find("Back"));
    Step(45);
    ASSERT_EQ(engine->activeScene().name, "ChooseCustomSlimeScene");

    Slimebowl* bowl = Bowl("Peach Jelly");
    ASSERT_NE(bowl, nullptr);
    ASSERT_TRUE(bowl->lockScr->activeSelf());
    BringIntoView(*bowl);
    // The first tap pays and unlocks while the collection stays open; the second, further down,
    // plays the slime.
    Tap(bowl->gameObject());
    // The default of -1 tells a stored balance of 0, price minus price, from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 0);
    EXPECT_FALSE(bowl->lockScr->activeSelf());
    const std::shared_ptr<Texture2D> picture = bowl->slimeImage->sprite->texture;
    Tap(bowl->gameObject());
    Step(2);
    ASSERT_EQ(engine->activeScene().name, "Scene");

    SlimeMaking& making = Loader();
    EXPECT_EQ(making.selectedSlime.slimeName, "Peach Jelly");
    ASSERT_EQ(making.objSlime.get(), ShownObject(making, SlimeType::Organic));
    ASSERT_EQ(making.materials.size(), 2u);
    const int texture = peach->record.slimeTexture;
    EXPECT_EQ(making.materials[1]->mainTexture, ContentAssets::Get().PredefinedSlimeTexture(texture));
    EXPECT_EQ(picture, PredefinedBowlPicture(texture)) << "the bowl is made from the same texture";
    // The decoration slot is still there, which is why the count above is 2, but alpha 0 makes it
    // invisible; the designed slime has alpha 1 here.
    EXPECT_FLOAT_EQ(making.materials[0]->color.a, 0.0f) << "no decoration on a predefined slime";
}

}  // namespace
}  // namespace squish
