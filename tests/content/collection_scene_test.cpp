// The collection's and the coin toy's scenes as the build makes them: the predefined slimes,
// what the list shows, buying and picking through taps on the screen, and the way to the coin
// toy and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "content/build.h"
#include "content/predefined_slimes.h"
#include "platform/ui.h"
#include "shell/main_menu_script.h"
#include "slimes/player_prefs.h"
#include "slimes/save_slime_data.h"
#include "slimes/slime_scroll_view.h"
#include "slimes/static_script.h"
#include "tests/support/harness.h"
#include "toys/coins_generator.h"
#include "toys/data.h"

namespace squish {
namespace {

// Checks the slime collection first as plain data and then as a player meets it. The first test
// walks the predefined records without an engine; the others open the built scene and work through
// the fixture: Open loads and waits, Bowl finds a slime by name, BringIntoView scrolls to it and
// Tap touches its middle. A bowl has to be brought into view before it is tapped, since the touch
// goes to a screen position. Coins in PlayerPrefs and the save file are the state shared with the
// scenes, so tests set them before Open.
TEST(PredefinedSlimes, TwelveOrMoreOverSeveralTypesSomeFreeTheRestPriced) {
    const std::vector<PredefinedSlime> slimes = PredefinedSlimes();
    ASSERT_GE(slimes.size(), 12u);
    std::set<SlimeType> types;
    std::set<int> unlockIndices;
    int free = 0;
    for (size_t i = 0; i < slimes.size(); ++i) {
        const UserSlimeData& s = slimes[i].record;
        SCOPED_TRACE(s.slimeName);
        EXPECT_FALSE(s.userCreated);
        EXPECT_FALSE(s.slimeName.empty());
        Color c;
        // The record holds the colour without the leading '#', which the parser needs.
        EXPECT_TRUE(TryParseHtmlString("#" + s.colorCode, c));
        // A change of type must lead to one not seen yet. With the types A, A, B, A the fourth
        // entry fails, because A is already in the set. The first entry has no predecessor and is
        // skipped.
        if (i > 0 && s.slimeType != slimes[i - 1].record.slimeType) {
            EXPECT_EQ(types.count(s.slimeType), 0u) << "each type in one run, so it gets one header";
        }
        EXPECT_NE(s.slimeType, SlimeType::Magical) << "the play scene has no object for it";
        EXPECT_NE(s.slimeType, SlimeType::Depth) << "the play scene has no object for it";
        types.insert(s.slimeType);
        // Texture 0 marks a free slime, which needs neither a price nor an unlock index, so the
        // checks below are left out for it.
        if (s.slimeTexture == 0) {
            ++free;
            continue;
        }
        EXPECT_GE(s.price, 100);
        EXPECT_LE(s.price, 1000);
        // insert reports false for an index already in the set. Two slimes with the same index
        // would be unlocked by one purchase.
        EXPECT_TRUE(unlockIndices.insert(s.slimeTexture).second) << "buying one slime unlocks only that one";
    }
    EXPECT_GE(types.size(), 4u);
    EXPECT_GE(free, 1);
    EXPECT_GE(unlockIndices.size(), 6u);
}

class CollectionSceneTest : public test::EngineTest {
protected:
    void SetUp() override { engine->SetBuildScenes(BuildScenes()); }
    // The static pointer is cleared before the base class takes the engine down, or the next test
    // would start with a pointer to an object of the old engine.
    void TearDown() override {
        StaticScript::_instance = nullptr;
        EngineTest::TearDown();
    }
    void Open(const char* scene = "ChooseCustomSlimeScene") {
        engine->LoadSceneNow(scene);
        Step(45);  // both sections are built after 0.55 s
    }
    // Taps the middle of `object`'s rectangle as a finger would.
    void Tap(const GameObject& object) {
        const Rect r = object.GetComponent<RectTransform>()->ScreenRect();
        const float x = r.x + r.width * 0.5f, y = r.y + r.height * 0.5f;
        // The press and the release each get a frame of their own; without the step between them
        // the scene would never see the finger down.
        TouchDown(1, x, y);
        Step();
        TouchUp(1, x, y);
        Step();
    }
    [[nodiscard]] SlimeScrollView& View() const {
        SlimeScrollView* view = engine->FindObjectOfType<SlimeScrollView>();
        EXPECT_NE(view, nullptr);
        return *view;
    }
    // Returns the first bowl with that slime name, or null. Bowls that have no slime assigned are
    // passed over, so the name is never read through an empty reference.
    [[nodiscard]] Slimebowl* Bowl(const std::string& name) const {
        for (Slimebowl* bowl : engine->FindObjectsOfType<Slimebowl>())
            if (bowl->slimeObj && bowl->slimeObj->slimeName == name) return bowl;
        return nullptr;
    }
    // Goes through the children of the list in their order on screen, starting from the parent of
    // the first header. Rows without a HeaderRow and headers that are switched off are left out,
    // so the result can be compared directly with the expected titles.
    [[nodiscard]] std::vector<std::string> ShownHeaders() const {
        std::vector<std::string> out;
        Transform& list = View().rowHeader[0]->transform().parent()->gameObject().transform();
        for (int i = 0; i < list.childCount(); ++i)
            if (HeaderRow* h = list.GetChild(i).gameObject().GetComponent<HeaderRow>();
                h && h->gameObject().activeSelf())
                out.push_back(h->headerTitle->text);
        return out;
    }
    // Scrolls the list until `bowl` is whole in sight.
    void BringIntoView(const Slimebowl& bowl) {
        ScrollRect* scroll = engine->FindObjectOfType<ScrollRect>();
        ASSERT_NE(scroll, nullptr);
        const Rect view = scroll->rectTransform()->ScreenRect();
        // Moves from one end of the list to the other in steps of 0.05, with a frame after each so
        // that the rectangles follow the scroll position before they are read.
        for (float p = 1.0f; p >= 0.0f; p -= 0.05f) {
            scroll->SetVerticalNormalizedPosition(p);
            Step();
            const Rect r = bowl.gameObject().GetComponent<RectTransform>()->ScreenRect();
            // Both edges must be inside. In a view from 100 to 600, a bowl from 90 to 190 is
            // refused and one from 120 to 220 is taken.
            if (r.y >= view.y && r.yMax() <= view.yMax()) return;
        }
        FAIL() << "the bowl never came into sight";
    }
};

TEST_F(CollectionSceneTest, ListsEveryPredefinedSlimeUnderItsTypeWithPicturesAndLocks) {
    Open();
    std::vector<std::string> expected;
    // A title is added only when it differs from the last one, so a run of slimes of one type
    // gives a single header.
    for (const PredefinedSlime& s : PredefinedSlimes()) {
        const std::string title = SlimeScrollView::TypeHeaderTitle(s.record.slimeType);
        if (expected.empty() || expected.back() != title) expected.push_back(title);
    }
    EXPECT_EQ(ShownHeaders(), expected) << "no save file yet: no Created Slimes";
    EXPECT_TRUE(mainMenuScript::dataLoaded);
    for (const PredefinedSlime& s : PredefinedSlimes()) {
        Slimebowl* bowl = Bowl(s.record.slimeName);
        ASSERT_NE(bowl, nullptr) << s.record.slimeName;
        EXPECT_TRUE(bowl->gameObject().activeInHierarchy());
        ASSERT_TRUE(bowl->slimeImage->sprite) << "a picture for every bowl";
        // Bowls with texture 0 are free from the start; any other index must show the lock, as
        // nothing has been bought yet.
        EXPECT_EQ(bowl->lockScr->activeSelf(), s.record.slimeTexture != 0) << s.record.slimeName;
        EXPECT_EQ(bowl->price->text, std::to_string(s.record.price));
        EXPECT_EQ(bowl->decorationImage->gameObject().activeSelf(), s.record.decorationItem != 0);
    }
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

TEST_F(CollectionSceneTest, BuyingThenPickingABowlByTapsPlaysIt) {
    // Exactly the price of the first bowl: 100 - 100 leaves 0, so the second one cannot be paid
    // for and brings up the dialog.
    PlayerPrefs::SetInt("coins", 100);
    Open();
    Slimebowl* lemon = Bowl("Lagoon");
    ASSERT_NE(lemon, nullptr);
    ASSERT_EQ(lemon->slimeObj->price, 100);
    BringIntoView(*lemon);
    Tap(lemon->gameObject());
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 0);
    EXPECT_FALSE(lemon->lockScr->activeSelf());
    // The first tap on a locked bowl only buys it. It takes another tap, once the lock is gone, to
    // pick the slime and go to the play scene.
    EXPECT_EQ(engine->activeScene().name, "ChooseCustomSlimeScene");

    Slimebowl* grape = Bowl("Grape Goo");
    ASSERT_NE(grape, nullptr);
    BringIntoView(*grape);
    Tap(grape->gameObject());
    GameObject* dialog = engine->Find("Dialogue");
    ASSERT_NE(dialog, nullptr) << "too few coins: the dialog is up";
    EXPECT_TRUE(grape->lockScr->activeSelf());

    ASSERT_NE(engine->Find("Close"), nullptr);
    Tap(*engine->Find("Close"));
    EXPECT_EQ(engine->Find("Dialogue"), nullptr) << "closed";
    // The list was scrolled to the other bowl in the meantime, so this one has to be brought back
    // into view.
    BringIntoView(*lemon);
    Tap(lemon->gameObject());
    Step();
    EXPECT_EQ(engine->activeScene().name, "Scene");
    // Read from disk and not from memory, which proves that the pick was saved.
    SaveSlimeData::LoadResult saved = SaveSlimeData::LoadCharacter(data.File("CharacterData.txt"));
    ASSERT_TRUE(saved.loaded());
    EXPECT_EQ(saved.slimes.SelectedSlime->slimeName, "Lagoon");
}

TEST_F(CollectionSceneTest, DesignedSlimesComeFirstAfterARestart) {
    UserSlimes container;
    auto mine = std::make_shared<UserSlimeData>();
    // Letters outside ASCII and an emoji take several bytes each in UTF-8, so the name also tests
    // that saving, loading and showing keep the bytes intact.
    mine->slimeName = "Żółw 🐢";
    container.UserCreatedSlimes = {{mine}};
    container.SelectedSlime = mine;
    // Written before Open, so the scene finds it as it would after a restart.
    ASSERT_TRUE(SaveSlimeData::SaveCharacter(container, data.File("CharacterData.txt")));
    Open();
    ASSERT_FALSE(ShownHeaders().empty());
    EXPECT_EQ(ShownHeaders().front(), "Created Slimes");
    Slimebowl* bowl = Bowl("Żółw 🐢");
    ASSERT_NE(bowl, nullptr);
    EXPECT_EQ(bowl->slimeName->text, "Żółw 🐢");
}

TEST_F(CollectionSceneTest, RubForCoinsOpensTheCoinToyAndItsBalanceFollowsTheEarnings) {
    Open();
    Tap(*engine->Find("Rub For Coins"));
    Step();
    ASSERT_EQ(engine->activeScene().name, "Coins");
    Step();
    CoinsGenerator* earner = engine->FindObjectOfType<CoinsGenerator>();
    ASSERT_NE(earner, nullptr);
    ASSERT_TRUE(earner->audio);
    EXPECT_NE(engine->FindObjectOfType<Data>(), nullptr);
    GameObject* amount = engine->Find("Amount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->GetComponent<Text>()->text, "0");

    float x = 500.0f;
    TouchDown(1, x, 300);
    Step();
    // Rubs to and fro in cycles of 30 frames: 15 frames of +8 pixels take x from 500 to 620, and
    // 15 of -8 bring it back. The loop ends at the first earning, or after 240 frames if none
    // comes, and then the check below fails instead of hanging.
    for (int frame = 0; frame < 240 && PlayerPrefs::GetInt("coins") == 0; ++frame) {
        x += frame % 30 < 15 ? 8.0f : -8.0f;
        TouchMove(1, x, 300);
        Step();
    }
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 5);
    Step();
    EXPECT_EQ(amount->GetComponent<Text>()->text, "5") << "shown the frame after the earning";
    TouchUp(1, x, 300);
    Step();

    Tap(*engine->Find("Back"));
    Step();
    EXPECT_EQ(engine->activeScene().name, "ChooseCustomSlimeScene");
    // Exactly one: the object survived the change of scene, and the return did not add a second.
    EXPECT_EQ(engine->FindObjectsOfType<Data>().size(), 1u) << "the wallet came along";
}

}  // namespace
}  // namespace squish
