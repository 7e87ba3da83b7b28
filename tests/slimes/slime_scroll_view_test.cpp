// The collection: which headers and rows it shows for a save file and a scene's predefined
// slimes, the locks and prices, buying and picking a bowl.
#include "slimes/slime_scroll_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/ui.h"
#include "shell/main_menu_script.h"
#include "slimes/player_prefs.h"
#include "slimes/save_slime_data.h"
#include "slimes/static_script.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

using Slimes = std::vector<std::shared_ptr<UserSlimeData>>;
using Lines = std::vector<std::string>;

// Records are shared pointers because the save container and the view's lists hold them that way.
// userCreated keeps its default here, which is why Predefined has to clear it.
std::shared_ptr<UserSlimeData> Designed(std::string name, SlimeType type = SlimeType::Classic, int decoration = 1) {
    auto s = std::make_shared<UserSlimeData>();
    s->slimeName = std::move(name);
    s->slimeType = type;
    s->decorationItem = decoration;
    return s;
}

// unlockIndex goes into slimeTexture, the number that is looked up among the purchases. The
// default 0 is unlocked from the first start, so a plain Predefined slime can be tapped straight
// away.
std::shared_ptr<UserSlimeData> Predefined(std::string name, SlimeType type, int unlockIndex = 0, int price = 0,
                                          int decoration = 0) {
    auto s = Designed(std::move(name), type, decoration);
    s->userCreated = false;
    s->slimeTexture = unlockIndex;
    s->price = price;
    return s;
}

// A small texture whose name says which list and entry it is.
std::shared_ptr<Texture2D> Named(const std::string& name) {
    // The tests compare names, so size and pixels play no part.
    auto t = std::make_shared<Texture2D>(4, 4);
    t->name = name;
    return t;
}

// A collection scene as the game's scene lays it out: a list content holding prepared headers
// and rows (hidden), the view, a StaticScript with its low-balance dialog, and a "Scene" to go to.
class CollectionTest : public test::EngineTest {
protected:
    // More rows and headers than the ordinary cases use up; the test about running out passes a
    // smaller number itself.
    static constexpr int kRows = 8;
    static constexpr int kHeaders = 5;

    void SetUp() override {
        // Both builders are empty: MakeScene fills "Collection" afterwards, and "Scene" only has
        // to exist so that a tap can open it.
        engine->SetBuildScenes({{"Collection", [](Engine&) {}}, {"Scene", [](Engine&) {}}});
        engine->LoadSceneNow("Collection");
        // dataPath is static, so it is set anew for each test before a file is saved or loaded.
        SaveSlimeData::dataPath = SaveSlimeData::PersistentDataPath();
    }
    void TearDown() override {
        // The static pointer would otherwise still name a component of the engine that is about to
        // be torn down.
        StaticScript::_instance = nullptr;
        EngineTest::TearDown();
    }

    // Builds the scene; `predefined` are the scene's predefined slimes.
    void MakeScene(Slimes predefined = {}, int rows = kRows, int headers = kHeaders) {
        // The view's lists and references are filled inside one Build call, before the first Step
        // gives the view its start-up.
        Build([&](Engine& e) {
            content = &e.CreateObject("Content");
            view = &e.CreateObject("Slime Scroll View").AddComponent<SlimeScrollView>();
            // The headers are created first and the rows after them, all under one parent. A mixed
            // order such as header, row, header in Shown can therefore only come from the view
            // moving the children.
            for (int i = 0; i < headers; ++i) {
                GameObject& h = e.CreateObject("Header " + std::to_string(i), &content->transform());
                h.AddComponent<HeaderRow>().headerTitle = &e.CreateObject("Title", &h.transform()).AddComponent<Text>();
                // Prepared headers and rows start hidden; the view switches on those it fills, and
                // Shown skips the rest.
                h.SetActive(false);
                view->rowHeader.emplace_back(&h);
            }
            for (int i = 0; i < rows; ++i) {
                GameObject& r = e.CreateObject("Row " + std::to_string(i), &content->transform());
                SlimesRow& row = r.AddComponent<SlimesRow>();
                // Each row holds two bowls, and slimeObj1 is the one filled first.
                row.slimeObj1 = &MakeBowl(e, r, "Left");
                row.slimeObj2 = &MakeBowl(e, r, "Right");
                r.SetActive(false);
                view->rowSlime.emplace_back(&r);
            }
            view->preDefineSlimes = std::move(predefined);
            // The loop reads the size from the view's list, because `predefined` has been moved
            // from. Pictures belong to list positions, not to a slime's slimeTexture.
            for (size_t j = 0; j < view->preDefineSlimes.size(); ++j)
                view->preDefineSlimeTextures.push_back(Named("predefined " + std::to_string(j)));
            // Eight pictures, one for each value GetUserSlimeTextures can pick from the type, and
            // three decorations.
            for (int k = 0; k < 8; ++k) view->userCreatedSlimeTextures.push_back(Named("type " + std::to_string(k)));
            for (int k = 0; k < 3; ++k) view->decorationTextures.push_back(Named("decoration " + std::to_string(k)));
            // Starts hidden, so finding it active later means that a purchase was refused.
            dialog = &e.CreateObject("Dialogue");
            dialog->SetActive(false);
            e.CreateObject("StaticScript").AddComponent<StaticScript>().Dialogue = dialog;
        });
    }
    // Wires each reference that a bowl shows: picture, decoration, lock, price and name. They are
    // separate child objects, so the lock and the decoration can be hidden on their own.
    static Slimebowl& MakeBowl(Engine& e, GameObject& row, const std::string& name) {
        GameObject& b = e.CreateObject(name, &row.transform());
        Slimebowl& bowl = b.AddComponent<Slimebowl>();
        bowl.slimeImage = &e.CreateObject("Slime", &b.transform()).AddComponent<Image>();
        bowl.decorationImage = &e.CreateObject("Decoration", &b.transform()).AddComponent<Image>();
        bowl.lockScr = &e.CreateObject("Lock", &b.transform());
        bowl.price = &e.CreateObject("Price", &b.transform()).AddComponent<Text>();
        bowl.slimeName = &e.CreateObject("Name", &b.transform()).AddComponent<Text>();
        return bowl;
    }

    // Writes the file the view loads after its wait, so it has to be called before
    // WaitForDesigned. The selection is a default record, which the tap tests then expect to be
    // replaced.
    void SaveDesigned(Slimes designed) {
        UserSlimes container;
        container.UserCreatedSlimes = std::move(designed);
        container.SelectedSlime = std::make_shared<UserSlimeData>();
        ASSERT_TRUE(SaveSlimeData::SaveCharacter(container, data.File("CharacterData.txt")));
    }
    // Past the designed section's 0.5 s wait.
    void WaitForDesigned() { Step(40); }

    // The list content as it reads top to bottom: shown headers by title, shown rows as the
    // names of their shown bowls ("a | b", "c | -").
    [[nodiscard]] Lines Shown() const {
        // Follows the child order of the content and not the view's own lists, since that order is
        // what the player sees.
        Lines out;
        Transform& list = content->transform();
        for (int i = 0; i < list.childCount(); ++i) {
            GameObject& child = list.GetChild(i).gameObject();
            if (!child.activeSelf()) continue;
            if (HeaderRow* h = child.GetComponent<HeaderRow>()) out.push_back("# " + h->headerTitle->text);
            if (SlimesRow* r = child.GetComponent<SlimesRow>()) {
                // A hidden bowl and an active one without a slime both read as "-".
                auto name = [](Slimebowl* b) {
                    return b->gameObject().activeSelf() && b->slimeObj ? b->slimeObj->slimeName : std::string("-");
                };
                out.push_back(name(r->slimeObj1.get()) + " | " + name(r->slimeObj2.get()));
            }
        }
        return out;
    }
    // The bowl showing the slime named `name`.
    [[nodiscard]] Slimebowl* Bowl(const std::string& name) const {
        // Looks in shown rows and shown bowls only, so a leftover name in a hidden bowl does not
        // match. If two slimes share a name, the first in row order wins; without a match the
        // result is null.
        for (Ref<GameObject>& r : view->rowSlime)
            for (Slimebowl* b :
                 {r->GetComponent<SlimesRow>()->slimeObj1.get(), r->GetComponent<SlimesRow>()->slimeObj2.get()})
                if (r->activeSelf() && b->gameObject().activeSelf() && b->slimeObj && b->slimeObj->slimeName == name)
                    return b;
        return nullptr;
    }
    // Reads the file from disk again, so a check on the result proves what was written and not
    // what the view holds in memory.
    [[nodiscard]] UserSlimes LoadSaveFile() const {
        std::string error;
        std::optional<UserSlimes> read = ReadUserSlimes(data.Read("CharacterData.txt"), error);
        EXPECT_TRUE(read) << error;
        return read ? *read : UserSlimes{};
    }

    // Plain pointers into the scene, null until MakeScene runs. A second MakeScene in the same
    // test points them at the new objects.
    GameObject* content = nullptr;
    SlimeScrollView* view = nullptr;
    GameObject* dialog = nullptr;
};

// ---- start-up and the designed slimes -----------------------------------------------------------

TEST_F(CollectionTest, FirstStartUnlocksIndexZeroAndListsNoDesignedSlimes) {
    MakeScene();
    Step();
    EXPECT_EQ(PlayerPrefs::GetString("PurchasedItem"), "AQAAAAA=");
    // The flag marks that the starting purchases have been stored; the next test sets it
    // beforehand to get the behaviour of a later start.
    EXPECT_EQ(PlayerPrefs::GetInt("unLock"), 1);
    EXPECT_EQ(SaveSlimeData::dataPath, data.File("CharacterData.txt"));
    // At 60 steps a second this makes 21 steps, about 0.35 s, which is still inside the wait. The
    // 40 steps that follow take it past 0.5 s.
    Step(20);
    EXPECT_EQ(data.Read("CharacterData.txt"), "") << "nothing is loaded before 0.5 s";
    WaitForDesigned();
    EXPECT_EQ(Shown(), Lines{});
    EXPECT_EQ(LoadSaveFile().UserCreatedSlimes->size(), 0u) << "the load wrote the empty container";
}

TEST_F(CollectionTest, LaterStartsReadTheStoredPurchasesInsteadOfResettingThem) {
    // Both values must be stored before the view starts. With the flag set it reads the list; the
    // 7 tells the stored list apart from the {0} of a first start.
    PlayerPrefs::SetInt("unLock", 1);
    PlayerPrefs::SetIntArray("PurchasedItem", std::vector<int>{0, 7});
    MakeScene();
    Step();
    EXPECT_EQ(view->SlimeBuyArray, (std::vector<int>{0, 7}));
    EXPECT_EQ(PlayerPrefs::GetIntArray("PurchasedItem"), (std::vector<int>{0, 7}));
    EXPECT_TRUE(view->IsItemPurchased(7));
    // Index 3 lies between the two stored numbers, so a purchase is a matter of membership in the
    // list and not of reaching a highest number.
    EXPECT_FALSE(view->IsItemPurchased(3));
}

// `name` also becomes part of the gtest name through the lambda below, so it may hold only
// letters, digits and underscores and must be unique.
struct DesignedCase {
    const char* name;
    int count;
    Lines shown;
};

class DesignedSlimesTest : public CollectionTest, public ::testing::WithParamInterface<DesignedCase> {};

TEST_P(DesignedSlimesTest, TwoBowlsARowUnderOneHeader) {
    Slimes designed;
    // The slimes are named a, b, c and so on in list order, so the expected lines show the order
    // as well as the pairing.
    for (int i = 0; i < GetParam().count; ++i) designed.push_back(Designed(std::string(1, static_cast<char>('a' + i))));
    SaveDesigned(designed);
    MakeScene();
    WaitForDesigned();
    EXPECT_EQ(Shown(), GetParam().shown);
}

// n slimes fill n / 2 rows, rounded up: three give "a | b" and "c | -", with the right bowl of the
// last row hidden. With no slimes the header stays away as well.
INSTANTIATE_TEST_SUITE_P(Counts, DesignedSlimesTest,
                         ::testing::Values(DesignedCase{"None", 0, {}},
                                           DesignedCase{"One", 1, {"# Created Slimes", "a | -"}},
                                           DesignedCase{"Two", 2, {"# Created Slimes", "a | b"}},
                                           DesignedCase{"Three", 3, {"# Created Slimes", "a | b", "c | -"}},
                                           DesignedCase{"Four", 4, {"# Created Slimes", "a | b", "c | d"}}),
                         [](const ::testing::TestParamInfo<DesignedCase>& p) { return p.param.name; });

TEST_F(CollectionTest, DamagedOrEmptySaveFileListsNothing) {
    for (const char* text : {"", "{\"UserCreatedSlimes\":[{\"slimeName\":"}) {
        // Written before the view's wait ends, since that is when the file is read. Each round
        // builds the scene again, so both texts meet a fresh view.
        data.Write("CharacterData.txt", text);
        MakeScene();
        WaitForDesigned();
        EXPECT_EQ(Shown(), Lines{}) << text;
        // A load that fails must not replace the file with an empty container, because that would
        // destroy what might still be recovered by hand.
        EXPECT_EQ(data.Read("CharacterData.txt"), text) << "the file is left as it is";
    }
    EXPECT_TRUE(Log::Contains("CharacterData.txt")) << "the damaged file is named";
}

// ---- the predefined slimes ----------------------------------------------------------------------

struct PredefinedCase {
    // The slimes get their letters from their position in `types`, so the case lists types only
    // and `shown` refers to the letters.
    const char* name;
    std::vector<SlimeType> types;
    Lines shown;
};

class PredefinedSlimesTest : public CollectionTest, public ::testing::WithParamInterface<PredefinedCase> {};

TEST_P(PredefinedSlimesTest, AHeaderBeforeEachRunOfOneType) {
    Slimes predefined;
    for (size_t i = 0; i < GetParam().types.size(); ++i)
        predefined.push_back(Predefined(std::string(1, static_cast<char>('a' + i)), GetParam().types[i]));
    MakeScene(predefined);
    Step();
    // Called directly, as after one step the view has not yet listed these slimes. The Step before
    // it matters: start-up loads the purchases that the locks depend on.
    view->CreatePreDefineSlimes();
    EXPECT_EQ(Shown(), GetParam().shown);
    // The flag is set once the list is done, including when there is nothing to list.
    EXPECT_TRUE(mainMenuScript::dataLoaded);
}

using T = SlimeType;
// Grouping compares neighbours and does not sort: Classic, Virus, Classic gives three headers. A
// new type also starts a new row, so an odd run leaves its right bowl empty and "d" does not move
// up beside "c".
INSTANTIATE_TEST_SUITE_P(Groups, PredefinedSlimesTest,
                         ::testing::Values(PredefinedCase{"OddRunThenAGroupOfOne",
                                                          {T::Classic, T::Classic, T::Classic, T::Virus},
                                                          {"# Classic Slimes", "a | b", "c | -", "# Virus Slimes",
                                                           "d | -"}},
                                           PredefinedCase{"TypeComingBackGetsASecondHeader",
                                                          {T::Classic, T::Virus, T::Classic},
                                                          {"# Classic Slimes", "a | -", "# Virus Slimes", "b | -",
                                                           "# Classic Slimes", "c | -"}},
                                           PredefinedCase{"EvenRuns",
                                                          {T::AlienSkin, T::AlienSkin, T::Glitter, T::Glitter},
                                                          {"# AlienSkin Slimes", "a | b", "# Glitter Slimes", "c | d"}},
                                           PredefinedCase{"OneSlime", {T::Magical}, {"# Magical Slimes", "a | -"}},
                                           PredefinedCase{"None", {}, {}}),
                         [](const ::testing::TestParamInfo<PredefinedCase>& p) { return p.param.name; });

TEST_F(CollectionTest, NoPredefinedSlimesSaysSoAndStillFinishes) {
    MakeScene();
    Step();
    view->CreatePreDefineSlimes();
    EXPECT_TRUE(Log::Contains("No Slimes define by Users"));
    EXPECT_TRUE(mainMenuScript::dataLoaded);
}

// Both sections draw on the same prepared headers and rows and continue the same counters, so the
// designed section has to finish before the predefined one starts.
TEST_F(CollectionTest, DesignedSectionComesFirstThenThePredefinedOne) {
    SaveDesigned({Designed("mine")});
    MakeScene({Predefined("p1", T::Shiny), Predefined("p2", T::Shiny), Predefined("p3", T::Stony)});
    WaitForDesigned();
    view->CreatePreDefineSlimes();
    EXPECT_EQ(Shown(),
              (Lines{"# Created Slimes", "mine | -", "# Shiny Slimes", "p1 | p2", "# Stony Slimes", "p3 | -"}));
    // Three headers and three rows have been placed, which makes six children. slimeIndex counts
    // the rows used and not the slimes, of which there are four.
    EXPECT_EQ(view->childIndex, 6);
    EXPECT_EQ(view->slimeIndex, 3);
    EXPECT_EQ(view->headerIndex, 3);
}

// "a" and "b" fill the single row, and "c" needs row 1, which does not exist. The list ends there,
// so the Virus header is not shown above an empty group.
TEST_F(CollectionTest, RunningOutOfPreparedRowsStopsTheListThere) {
    MakeScene({Predefined("a", T::Classic), Predefined("b", T::Classic), Predefined("c", T::Classic),
               Predefined("d", T::Virus)},
              /*rows=*/1);
    Step();
    view->CreatePreDefineSlimes();
    EXPECT_EQ(Shown(), (Lines{"# Classic Slimes", "a | b"}));
    // One error even though two slimes are left over: the listing stops at the first missing row
    // and does not try again for "d".
    EXPECT_EQ(Log::Errors().size(), 1u);
    EXPECT_TRUE(Log::Contains("no prepared row 1"));
    // Still set after the early stop, so whatever waits for the flag is not left waiting.
    EXPECT_TRUE(mainMenuScript::dataLoaded);
}

// ---- pictures, decorations, locks and prices ----------------------------------------------------

TEST_F(CollectionTest, DesignedSlimePicturesFollowTheirType) {
    // Covers the twelve types. The last four have no picture of their own and share entry 0 with
    // Classic.
    const std::pair<SlimeType, const char*> cases[] = {
        {T::Classic, "type 0"}, {T::Organic, "type 1"},   {T::Virus, "type 2"},    {T::Tissues, "type 3"},
        {T::Stony, "type 4"},   {T::AlienSkin, "type 5"}, {T::Abstract, "type 6"}, {T::Shiny, "type 7"},
        {T::Magical, "type 0"}, {T::Depth, "type 0"},     {T::Flare, "type 0"},    {T::Glitter, "type 0"},
    };
    // No Step is needed, because the lookup uses only the picture list filled by MakeScene.
    MakeScene();
    for (const auto& [type, picture] : cases) {
        // Fatal, since the next line reads the name through the returned pointer.
        ASSERT_TRUE(view->GetUserSlimeTextures(type));
        EXPECT_EQ(view->GetUserSlimeTextures(type)->name, picture) << static_cast<int>(type);
    }
}

// The same number 2 means entry 1 for a designed slime and entry 2 for a predefined one. 0 hides
// the decoration for both.
TEST_F(CollectionTest, DecorationNumbersCountFromOneForDesignedAndFromZeroForPredefined) {
    SaveDesigned({Designed("plain", T::Glitter, 0), Designed("dotted", T::Glitter, 2)});
    // Both predefined slimes have slimeTexture 0 and still expect different pictures, because the
    // picture goes by position in the list.
    MakeScene({Predefined("bare", T::Classic, 0, 0, 0), Predefined("fancy", T::Classic, 0, 0, 2)});
    WaitForDesigned();
    view->CreatePreDefineSlimes();
    struct Expect {
        const char* slime;
        const char* picture;
        const char* decoration;  // nullptr: hidden
    };
    const Expect cases[] = {{"plain", "type 0", nullptr},
                            {"dotted", "type 0", "decoration 1"},
                            {"bare", "predefined 0", nullptr},
                            {"fancy", "predefined 1", "decoration 2"}};
    for (const Expect& c : cases) {
        Slimebowl* bowl = Bowl(c.slime);
        ASSERT_NE(bowl, nullptr) << c.slime;
        ASSERT_TRUE(bowl->slimeImage->sprite);
        EXPECT_EQ(bowl->slimeImage->sprite->texture->name, c.picture) << c.slime;
        // The slime picture uses 200 pixels per unit and the decoration 220. For textures of equal
        // size this makes the decoration sprite a little smaller.
        EXPECT_FLOAT_EQ(bowl->slimeImage->sprite->pixelsPerUnit, 200.0f);
        EXPECT_EQ(bowl->decorationImage->gameObject().activeSelf(), c.decoration != nullptr) << c.slime;
        // The sprite is checked only where a decoration is expected; a hidden one may have no
        // sprite to read from.
        if (c.decoration) {
            EXPECT_EQ(bowl->decorationImage->sprite->texture->name, c.decoration) << c.slime;
            EXPECT_FLOAT_EQ(bowl->decorationImage->sprite->pixelsPerUnit, 220.0f);
        }
    }
}

TEST_F(CollectionTest, BowlIsTintedWithTheSlimesColourCode) {
    auto red = Predefined("red", T::Classic);
    // Eight digits in the order red, green, blue, alpha: the final 80 is 128/255, about 0.5.
    red->colorCode = "FF000080";
    auto broken = Predefined("broken", T::Classic);
    // The bad code must not cost the slime its bowl: it is still listed, in the fallback colour,
    // and the log quotes the code.
    broken->colorCode = "not a colour";
    MakeScene({red, broken});
    Step();
    view->CreatePreDefineSlimes();
    const Color tint = Bowl("red")->slimeImage->color;
    EXPECT_FLOAT_EQ(tint.r, 1.0f);
    EXPECT_FLOAT_EQ(tint.g, 0.0f);
    EXPECT_NEAR(tint.a, 128.0f / 255.0f, 1e-6f);
    const Color fallback = Bowl("broken")->slimeImage->color;
    EXPECT_EQ(fallback, Color::Fallback()) << "an unparsable code shows the fallback colour";
    EXPECT_TRUE(Log::Contains("not a colour"));
}

TEST_F(CollectionTest, LocksShowWherePurchasesDoNotReach) {
    // Without the flag the view would treat this as a first start and store its own list over {0,
    // 3}.
    PlayerPrefs::SetInt("unLock", 1);
    PlayerPrefs::SetIntArray("PurchasedItem", std::vector<int>{0, 3});
    // The lock depends on the index and not on the price: "bought" costs 500 but is open because 3
    // is in the list, while 4 is not. The price text is filled in either way.
    MakeScene({Predefined("free", T::Classic, 0, 0), Predefined("bought", T::Classic, 3, 500),
               Predefined("locked", T::Classic, 4, 750)});
    Step();
    view->CreatePreDefineSlimes();
    struct Expect {
        const char* slime;
        bool locked;
        const char* price;
    };
    for (const Expect& c :
         {Expect{"free", false, "0"}, Expect{"bought", false, "500"}, Expect{"locked", true, "750"}}) {
        Slimebowl* bowl = Bowl(c.slime);
        ASSERT_NE(bowl, nullptr);
        EXPECT_EQ(bowl->lockScr->activeSelf(), c.locked) << c.slime;
        // The record's flag must agree with the lock picture, as a purchase has to clear both.
        EXPECT_EQ(bowl->slimeObj->isLocked, c.locked) << c.slime;
        EXPECT_EQ(bowl->price->text, c.price) << c.slime;
    }
}

TEST_F(CollectionTest, MissingPicturesAreLoggedAndLeftBlank) {
    MakeScene({Predefined("a", T::Classic, 0, 0, 1), Predefined("b", T::Classic, 0, 0, 9)});
    // Shortened after the scene is built and before the slimes are listed, so "b" at position 1
    // has no picture while "a" keeps its own.
    view->preDefineSlimeTextures.resize(1);
    Step();
    view->CreatePreDefineSlimes();
    EXPECT_FALSE(Bowl("b")->slimeImage->sprite) << "no picture: the bowl shows its colour alone";
    EXPECT_TRUE(Bowl("a")->decorationImage->gameObject().activeSelf());
    // The decoration list has three entries. A number past the end hides the decoration and logs
    // it; it is not clamped to the last entry.
    EXPECT_FALSE(Bowl("b")->decorationImage->gameObject().activeSelf()) << "no picture for decoration 9";
    EXPECT_TRUE(Log::Contains("preDefineSlimeTextures has no texture 1"));
    EXPECT_TRUE(Log::Contains("decorationTextures has no texture 9"));
}

TEST_F(CollectionTest, NamesWithAnyCharactersReachTheBowlUnchanged) {
    // Letters of several bytes, an emoji outside the 16-bit range, and a tab, quote and backslash
    // that JSON has to escape. They pass through the save file on the way, so writer and reader
    // are both tested.
    const std::string names[] = {"Żółw Ćma ĘĄ", "Слизь 🐸 スライム", "tab\tquote\" back\\slash",
                                 "名前がとても長いスライム二十四文字まで"};
    Slimes designed;
    for (const std::string& name : names) designed.push_back(Designed(name));
    SaveDesigned(designed);
    MakeScene();
    WaitForDesigned();
    for (const std::string& name : names) {
        Slimebowl* bowl = Bowl(name);
        ASSERT_NE(bowl, nullptr) << name;
        EXPECT_EQ(bowl->slimeName->text, name);
    }
}

TEST_F(CollectionTest, LongNamesGetASmallerLabelSoTheyFitTheBowl) {
    // Lengths are in characters, not bytes: in UTF-8 the first name takes 7 bytes and the second
    // 44.
    const std::string shortName = "Żółw", longName = "Слизь-слизь-слизь-слизь!";  // 4 and 24 characters
    SaveDesigned({Designed(shortName), Designed(longName)});
    MakeScene();
    // Set before the view fills the bowls, so the view scales from a known size. Both bowls of
    // each row are covered, whichever one a name lands in.
    for (Ref<GameObject>& row : view->rowSlime)
        for (Slimebowl* b :
             {row->GetComponent<SlimesRow>()->slimeObj1.get(), row->GetComponent<SlimesRow>()->slimeObj2.get()})
            b->slimeName->fontSize = 24;
    WaitForDesigned();
    EXPECT_EQ(Bowl(shortName)->slimeName->fontSize, 24);
    // The size shrinks by 16 over the length, here to 16. Counting the 44 bytes instead would give
    // 8, so this also checks that characters are counted.
    EXPECT_EQ(Bowl(longName)->slimeName->fontSize, 24 * 16 / 24);
}

// ---- tapping a bowl -----------------------------------------------------------------------------

TEST_F(CollectionTest, UnlockedBowlBecomesTheSelectedSlimeAndOpensThePlayScene) {
    SaveDesigned({Designed("first"), Designed("second", T::Virus, 3)});
    MakeScene({Predefined("shop", T::Stony, 0, 0, 1)});
    // The designed bowls exist only after the wait, and the predefined ones follow them in the
    // list.
    WaitForDesigned();
    view->CreatePreDefineSlimes();

    // The tap writes the save file at once, which is why it can be read before the next Step; the
    // change of scene takes effect during that Step.
    Bowl("second")->OnBtnClick();
    UserSlimes saved = LoadSaveFile();
    ASSERT_EQ(saved.UserCreatedSlimes->size(), 2u) << "the list is kept";
    EXPECT_EQ(saved.UserCreatedSlimes->at(0)->slimeName, "first");
    // Compares the records by value. The one from the file is a new object, so its address would
    // say nothing.
    EXPECT_EQ(*saved.SelectedSlime, *Designed("second", T::Virus, 3));
    Step();
    EXPECT_EQ(engine->activeScene().name, "Scene");
}

TEST_F(CollectionTest, PickingAPredefinedSlimeSavesItAsItIs) {
    SaveDesigned({Designed("mine")});
    MakeScene({Predefined("shop", T::Stony, 0, 0, 1)});
    WaitForDesigned();
    view->CreatePreDefineSlimes();
    Bowl("shop")->OnBtnClick();
    UserSlimes saved = LoadSaveFile();
    // The whole record is compared, so its texture number, price and decoration must also survive
    // the save.
    EXPECT_EQ(*saved.SelectedSlime, *Predefined("shop", T::Stony, 0, 0, 1));
    EXPECT_FALSE(saved.SelectedSlime->userCreated);
    ASSERT_EQ(saved.UserCreatedSlimes->size(), 1u) << "a predefined slime is not added to the designed ones";
}

TEST_F(CollectionTest, BuyingWithExactlyThePriceUnlocksAndTheNextTapPlays) {
    // The limit case: 400 coins against a price of 400 must be enough. The next test takes 399 for
    // the other side.
    PlayerPrefs::SetInt("coins", 400);
    // Index 6 is not among the starting purchases, which hold 0 alone, so the bowl starts locked.
    MakeScene({Predefined("pricey", T::Virus, 6, 400)});
    WaitForDesigned();  // the first load makes the save file, so taps work
    view->CreatePreDefineSlimes();
    Slimebowl* bowl = Bowl("pricey");
    ASSERT_TRUE(bowl->lockScr->activeSelf());
    // Kept to show that the purchase leaves the save file alone; what it changes lives in
    // PlayerPrefs.
    const std::string fileBefore = data.Read("CharacterData.txt");

    bowl->OnBtnClick();
    // The default of -1 tells a stored 0 apart from a missing key.
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 0);
    EXPECT_EQ(PlayerPrefs::GetIntArray("PurchasedItem"), (std::vector<int>{0, 6}));
    EXPECT_FALSE(bowl->lockScr->activeSelf());
    // The view's list and the bowl share one record, so unlocking through the bowl is seen by
    // both.
    EXPECT_FALSE(view->preDefineSlimes[0]->isLocked) << "the list's record is the bowl's";
    EXPECT_FALSE(dialog->activeSelf());
    // Gives a requested scene change the chance to happen, so that the check below would notice
    // one.
    Step();
    EXPECT_EQ(engine->activeScene().name, "Collection") << "buying does not play yet";
    EXPECT_EQ(data.Read("CharacterData.txt"), fileBefore) << "nor does it select the slime";

    // The lock is gone, so the same call now takes the other path: it saves the slime as the
    // selection and opens the play scene.
    bowl->OnBtnClick();
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 0) << "the second tap costs nothing";
    EXPECT_EQ(LoadSaveFile().SelectedSlime->slimeName, "pricey");
    Step();
    EXPECT_EQ(engine->activeScene().name, "Scene");
}

TEST_F(CollectionTest, TooFewCoinsShowsTheDialogAndKeepsTheLock) {
    // One coin short of the price.
    PlayerPrefs::SetInt("coins", 399);
    MakeScene({Predefined("pricey", T::Virus, 6, 400)});
    WaitForDesigned();  // the first load makes the save file, so taps work
    view->CreatePreDefineSlimes();
    Slimebowl* bowl = Bowl("pricey");
    bowl->OnBtnClick();
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_TRUE(bowl->lockScr->activeSelf());
    EXPECT_TRUE(bowl->slimeObj->isLocked);
    // A refused purchase has no partial effect: coins, purchases, lock picture and record stay as
    // they were.
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 399);
    EXPECT_EQ(PlayerPrefs::GetIntArray("PurchasedItem"), std::vector<int>{0});
    Step();
    EXPECT_EQ(engine->activeScene().name, "Collection");
}

// A tap first loads the save file and then puts the selection into what it got. When the load
// gives nothing back, there is no container to write and the tap ends there, without a change of
// scene.
TEST_F(CollectionTest, TapsDoNothingWhileTheSaveFileGivesNothingBack) {
    MakeScene({Predefined("free", T::Classic)});
    Step();
    view->CreatePreDefineSlimes();
    // Replaces the file after start-up, so the tap itself meets the bad contents.
    data.Write("CharacterData.txt", "");
    Bowl("free")->OnBtnClick();
    Step();
    EXPECT_EQ(engine->activeScene().name, "Collection");
    EXPECT_EQ(data.Read("CharacterData.txt"), "");

    data.Write("CharacterData.txt", "[not json");
    Bowl("free")->OnBtnClick();
    Step();
    EXPECT_EQ(engine->activeScene().name, "Collection");
    EXPECT_EQ(data.Read("CharacterData.txt"), "[not json") << "a damaged file is never overwritten";
}

TEST_F(CollectionTest, BowlWithoutASlimeSaysSo) {
    // A good save file rules out the failed load of the test above, so the missing slime is what
    // stops this tap.
    SaveDesigned({});
    MakeScene();
    Step();
    // Taken from the view's list because Bowl finds shown bowls only, and this row is still hidden
    // and has no slime.
    Slimebowl* bowl = view->rowSlime[0]->GetComponent<SlimesRow>()->slimeObj1.get();
    bowl->OnBtnClick();
    EXPECT_TRUE(Log::Contains("User SLime Object is null"));
    Step();
    EXPECT_EQ(engine->activeScene().name, "Collection");
}

}  // namespace
}  // namespace squish
