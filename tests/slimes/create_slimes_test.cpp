// The slime designer on a small scene of its own: the preview with its two material layers, the
// panels, the progress bar and a counting ad manager. Choices are made by calling the handlers the
// buttons are bound to; kneading is the shared mouseMoving flag held over frames.
#include "slimes/create_slimes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "platform/analytics.h"
#include "platform/mesh.h"
#include "platform/storage.h"
#include "simulation/mesh_deformer.h"
#include "simulation/mesh_deformer_input.h"
#include "slimes/player_prefs.h"
#include "slimes/preference_keys.h"
#include "slimes/save_slime_data.h"
#include "testkit/test_meshes.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Walks the designer through its steps (base, colour, decoration, name) and checks what each
// leaves behind: visible panels, the preview's materials and scale, logged events, the ad counter
// and the save file. SetUp builds the scene and runs one frame before a test touches it. A base or
// colour choice opens a timed phase that must be kneaded to its end before the next choice, and so
// does a decoration other than 0; 62 frames of Knead finish one phase. The pointers kept here
// refer to objects in the engine's scene, so tests that replace the designer also replace its
// pointer.
class CreateSlimesTest : public test::EngineTest {
protected:
    void SetUp() override {
        Build([this](Engine& e) {
            auto panel = [&](const char* name, bool shown) -> GameObject& {
                GameObject& o = e.CreateObject(name);
                o.SetActive(shown);
                return o;
            };
            preview = &e.CreateObject("Preview");
            preview->AddComponent<MeshFilter>().sharedMesh = test::MakeSphere(6, 8, 0.5f);
            MeshRenderer& renderer = preview->AddComponent<MeshRenderer>();
            decoration = std::make_shared<Material>("Decoration");
            decoration->color = {0.9f, 0.8f, 0.7f, 1.0f};
            // Slot 0 is the decoration layer and slot 1 the body layer; Layer() and the checks
            // rely on this order.
            renderer.sharedMaterials = {decoration, std::make_shared<Material>("Start Body")};
            deformer = &preview->AddComponent<MeshDeformer>();
            // Hidden until a base is picked; the base button tests check that ClickOnSlime shows
            // it.
            preview->SetActive(false);
            input = &e.CreateObject("Input").AddComponent<MeshDeformerInput>();
            ads = &e.CreateObject("Ads").AddComponent<AdManager>();
            ads->interstitialFrequency = 1000;  // never shows: `counter` counts every step

            GameObject& track = e.CreateObject("Bar");
            bar = &track.AddComponent<Scrollbar>();

            designer = &e.CreateObject("Create Slimes").AddComponent<CreateSlimes>();
            designer->timerPanel = &panel("Timer", false);
            designer->slimePanel = &panel("Slimes", true);
            designer->colorPanel = &panel("Colors", false);
            designer->decorationPanel = &panel("Decorations", false);
            designer->namePanel = &panel("Names", false);
            designer->playWithSlimePanel = &panel("Play", false);
            designer->ClosePanel = &panel("Close", false);
            designer->slimeObject = preview;
            designer->meshDeformerInput = input;
            designer->adManager = ads;
            designer->timeScrollBar = bar;
            // At 60 frames a second this adds 0.15 to dragingTime per frame. The frame counts
            // passed to Knead in the tests depend on it.
            designer->timerSpeed = 9.0f;
            for (int i = 0; i < 8; ++i) {
                textures.push_back(std::make_shared<Texture2D>(4, 4));
                textures.back()->name = "Base " + std::to_string(i);
            }
            designer->slimeTextures = textures;
            for (int k = 0; k < 4; ++k) {
                designer->slimeMaterials.push_back(std::make_shared<Material>("Body " + std::to_string(k)));
                // The name shows later which entry the body layer was copied from: a copy of entry
                // 2 is called "Body 2 (Instance)".
                designer->slimeMaterials.back()->name = "Body " + std::to_string(k);
            }
            // Three textures serve the choices 1 to 3, since choice 0 means no decoration: choice
            // 2 shows entry 1.
            for (int k = 0; k < 3; ++k) designer->decorationTextures.push_back(std::make_shared<Texture2D>(4, 4));
        });
        // Lets the new components start, so the tests meet a designer that has already set itself
        // up.
        Step();
    }

    // Collects the event names from the analytics log in the order they were written, skipping
    // lines that hold no event field. The tests can so check the order as well as the presence of
    // events.
    [[nodiscard]] std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const std::string& line : engine->GetSystem<Analytics>().fileLogger()->lines()) {
            const size_t at = line.find("\"event\":\"");
            if (at == std::string::npos) continue;
            // The search text is 9 characters long. For a line beginning {"event":"ChooseSlime_5"
            // it is found at 1, the name starts at 10 and runs to the next quote.
            const size_t start = at + 9;
            out.push_back(line.substr(start, line.find('"', start) - start));
        }
        return out;
    }
    [[nodiscard]] std::shared_ptr<Material> Layer(int slot) const {
        return preview->GetComponent<Renderer>()->materials()[static_cast<size_t>(slot)];
    }
    // Kneads for `frames` frames (the pointer moving sideways over the preview all along).
    void Knead(int frames) {
        // The flag is set again before every frame, so a count of frames holds whether or not a
        // step leaves it set.
        for (int i = 0; i < frames; ++i) {
            CreateSlimes::mouseMoving = true;
            Step();
        }
    }
    // The order must match the one noted at Panels, as the tests compare position by position.
    // ClosePanel is left out and checked with the leaving buttons.
    [[nodiscard]] std::vector<bool> Shown() const {
        return {designer->slimePanel->activeSelf(), designer->timerPanel->activeSelf(),
                designer->colorPanel->activeSelf(), designer->decorationPanel->activeSelf(),
                designer->namePanel->activeSelf(),  designer->playWithSlimePanel->activeSelf()};
    }
    [[nodiscard]] std::string SaveFile() const { return data.Read(SaveSlimeData::kFileName); }

    GameObject* preview = nullptr;
    // The material as the scene shares it, kept so a test can show that fading the layer changes a
    // copy and not this one.
    std::shared_ptr<Material> decoration;
    MeshDeformer* deformer = nullptr;
    MeshDeformerInput* input = nullptr;
    AdManager* ads = nullptr;
    Scrollbar* bar = nullptr;
    CreateSlimes* designer = nullptr;
    std::vector<std::shared_ptr<Texture2D>> textures;
};

using Panels = std::vector<bool>;  // slime, timer, colour, decoration, name, play-with-slime

// ---- the base buttons ------------------------------------------------------------------------

struct BaseCase {
    const char* name;
    // Serves as button number and as texture index at once; the test expects both to agree.
    int index;
    SlimeType type;
    int material;  // slimeMaterials entry in the body slot
    Vector2 tiling;
    // The first three are expected on the MeshDeformer, the last on the MeshDeformerInput.
    float springForce, dampingDown, dampingUp, force;
};
// GoogleTest finds this overload by argument lookup and prints the case's name in a failure
// instead of its raw bytes.
void PrintTo(const BaseCase& c, std::ostream* os) { *os << c.name; }

class BaseButtons : public CreateSlimesTest, public ::testing::WithParamInterface<BaseCase> {};

TEST_P(BaseButtons, PickTheTypeTextureAndThePreviewFactors) {
    const BaseCase& c = GetParam();
    designer->ClickOnSlime(c.index);
    EXPECT_EQ(designer->slime->slimeType, c.type);
    EXPECT_EQ(designer->slime->slimeTexture, c.index);
    EXPECT_TRUE(preview->activeSelf());
    const auto body = Layer(1);
    EXPECT_EQ(body->mainTexture, textures[static_cast<size_t>(c.index)]);
    EXPECT_EQ(body->name, "Body " + std::to_string(c.material) + " (Instance)") << "an own copy of the type's material";
    EXPECT_EQ(body->mainTextureScale, c.tiling);
    EXPECT_EQ(deformer->springForce, c.springForce);
    EXPECT_EQ(deformer->dampingDown, c.dampingDown);
    EXPECT_EQ(deformer->dampingUp, c.dampingUp);
    EXPECT_EQ(input->force, c.force);
    EXPECT_EQ(Layer(0)->color.a, 0.0f) << "the decoration stays invisible until its step";
    EXPECT_EQ(decoration->color.a, 1.0f) << "the shared asset is never changed";
}

// Several types share a material entry, so the name of the body material alone does not tell them
// apart. Virus and Tissues, both on entry 3, also share tiling and most factors: only the texture
// and dampingDown (3.0 against 1.96) differ.
INSTANTIATE_TEST_SUITE_P(
    CreateSlimes, BaseButtons,
    ::testing::Values(BaseCase{"Classic", 0, SlimeType::Classic, 0, {2, 2}, 32.0f, 1.96f, 4.28f, 12.0f},
                      BaseCase{"Organic", 1, SlimeType::Organic, 0, {3, 3}, 75.2f, 5.5f, 3.0f, 5.0f},
                      BaseCase{"Virus", 2, SlimeType::Virus, 3, {3, 3}, 30.0f, 3.0f, 7.5f, 5.0f},
                      BaseCase{"Tissues", 3, SlimeType::Tissues, 3, {3, 3}, 30.0f, 1.96f, 7.5f, 5.0f},
                      BaseCase{"Stony", 4, SlimeType::Stony, 2, {4, 3}, 110.0f, 5.0f, 3.83f, 15.0f},
                      BaseCase{"Abstract", 5, SlimeType::Abstract, 2, {4, 2}, 90.0f, 5.0f, 3.83f, 15.0f},
                      BaseCase{"AlienSkin", 6, SlimeType::AlienSkin, 1, {2, 1}, 45.0f, 4.31f, 10.2f, 10.0f},
                      BaseCase{"Shiny", 7, SlimeType::Shiny, 2, {1, 2}, 60.0f, 4.31f, 10.2f, 10.0f}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CreateSlimesTest, TypesThePreviewCannotTakeChangeNothingAndTheLastPickWins) {
    // Puts known values in place first, so "unchanged" below means Stony's 110, 15 and 4 x 3
    // tiling.
    designer->ClickOnSlime(4);  // Stony
    for (SlimeType type : {SlimeType::Magical, SlimeType::Depth, SlimeType::Flare, SlimeType::Glitter}) {
        designer->ApplySlimesTypeFactors(type);
        EXPECT_EQ(deformer->springForce, 110.0f) << static_cast<int>(type);
        EXPECT_EQ(input->force, 15.0f);
        EXPECT_EQ(Layer(1)->mainTextureScale, (Vector2{4, 3}));
    }
    // A type the preview does take replaces factors and body material even when applied directly,
    // without a button: entry 1 now stands where Stony's entry 2 was.
    designer->ApplySlimesTypeFactors(SlimeType::AlienSkin);
    EXPECT_EQ(deformer->springForce, 45.0f);
    EXPECT_EQ(input->force, 10.0f);
    EXPECT_EQ(Layer(1)->name, "Body 1 (Instance)");
}

TEST_F(CreateSlimesTest, AButtonIndexOutsideTheTableKeepsTheTypeAndSaysWhichTextureIsMissing) {
    designer->slime->slimeType = SlimeType::Shiny;
    // There are eight textures, 0 to 7, so 9 has neither a type nor a picture. The index is still
    // recorded in the slime and the click is still logged.
    designer->ClickOnSlime(9);
    EXPECT_EQ(designer->slime->slimeType, SlimeType::Shiny);
    EXPECT_EQ(designer->slime->slimeTexture, 9);
    EXPECT_TRUE(Log::Contains("has no texture 9"));
    EXPECT_EQ(Events(), (std::vector<std::string>{"Create_ShowInt", "ChooseSlime_9"}));
}

// ---- kneading --------------------------------------------------------------------------------

TEST_F(CreateSlimesTest, APhaseEndsAfterOneSecondOfKneadingPlusAFrameAndStandsStillWithout) {
    designer->ClickOnSlime(0);
    EXPECT_EQ(Shown(), (Panels{false, true, false, false, false, false}));
    EXPECT_FLOAT_EQ(designer->dragingTime, 1.0f) << "the bar starts at 0.1";
    // Two seconds of frames, more than a whole phase needs, so a timer that ran without kneading
    // would show here.
    Step(120);  // nobody kneads
    EXPECT_FLOAT_EQ(designer->dragingTime, 1.0f);
    EXPECT_TRUE(designer->timechecking);

    Knead(60);  // 60 frames at 9 units a second: 1 + 9 = 10, not yet past 10
    EXPECT_EQ(designer->curStep, 0);
    // The bar shows dragingTime as a fraction of 10, so 10 fills it; the starting 1.0 matches its
    // 0.1.
    EXPECT_NEAR(bar->size(), 1.0f, 1e-4f);
    Knead(1);  // passes 10
    // Frame 61 brings the time to about 10.15 and the phase closes on the frame after. Hence the
    // 62 frames with which the other tests finish a phase.
    Knead(1);  // the phase ends
    EXPECT_EQ(designer->curStep, 1);
    EXPECT_FALSE(designer->timechecking);
    EXPECT_EQ(designer->dragingTime, 0.0f);
    EXPECT_EQ(bar->size(), 0.0f);
    EXPECT_EQ(Shown(), (Panels{false, false, true, false, false, false}));
}

TEST_F(CreateSlimesTest, KneadingGrowsThePreviewTowardsTheFixedPoint) {
    designer->ClickOnSlime(1);
    float last = 1.5f;
    bool rose = true;
    // Stops one frame short of the 62 that end a phase, so the scale is read while kneading still
    // drives it.
    for (int i = 0; i < 61; ++i) {
        Knead(1);
        rose = rose && preview->transform().localScale.x >= last;
        last = preview->transform().localScale.x;
    }
    EXPECT_TRUE(rose);
    // Each frame's scale is worked out from the previous one, so it trails the progress and is
    // only near the settled value at the end. Starting from 2.4375 with p = 1 gives 1.5 + 0.9375,
    // the same value again.
    EXPECT_EQ(preview->transform().localScale.y, last);
    // s = 1.5 + s p / 2.6 settles at 1.5 / (1 - 1 / 2.6) = 2.4375 as p reaches 1.
    EXPECT_GT(last, 2.3f);
    EXPECT_LT(last, 2.4375f + 0.02f);
}

TEST_F(CreateSlimesTest, KneadingBlendsTheColourFromWhiteThenFadesTheDecorationIn) {
    designer->ClickOnSlime(0);
    Knead(62);
    designer->ClickOnColor("3366CCFF");
    EXPECT_EQ(designer->slime->colorCode, "3366CCFF");
    Knead(1);
    const Color early = Layer(1)->color;
    // Red travels from 1 to 0x33 / 255 = 0.2, so a value above 0.8 means less than a quarter of
    // the way has been covered.
    EXPECT_GT(early.r, 0.8f) << "near white at the start";
    // With the single frame above this makes 62, which ends the colour phase and opens the
    // decoration panel.
    Knead(61);
    const Color done = Layer(1)->color;
    EXPECT_NEAR(done.r, 0x33 / 255.0f, 1e-5f);
    EXPECT_NEAR(done.g, 0x66 / 255.0f, 1e-5f);
    EXPECT_NEAR(done.b, 0xCC / 255.0f, 1e-5f);
    EXPECT_EQ(Shown(), (Panels{false, false, false, true, false, false}));

    designer->ClickOnDecoration(2);
    EXPECT_EQ(Layer(0)->mainTexture, designer->decorationTextures[1]);
    EXPECT_EQ(Layer(0)->mainTextureScale, (Vector2{2, 2}));
    Knead(1);
    const float faint = Layer(0)->color.a;
    Knead(61);
    EXPECT_LT(faint, 0.2f);
    // Exactly 1, although dragingTime runs past 10 before the phase ends: the overshoot must not
    // show in the alpha.
    EXPECT_EQ(Layer(0)->color.a, 1.0f);
    EXPECT_FLOAT_EQ(Layer(0)->color.r, 0.9f) << "the layer keeps its own red, green and blue";
    EXPECT_EQ(designer->curStep, 3);
    EXPECT_EQ(Shown(), (Panels{false, false, false, false, true, false}));
}

TEST_F(CreateSlimesTest, NoDecorationGoesStraightToTheNamesAndStillCounts) {
    designer->ClickOnSlime(0);
    Knead(62);
    designer->ClickOnColor("FFFFFFFF");
    Knead(62);
    // Choice 0 has nothing to fade in, so the step moves to 3 at once, with no kneading after it.
    designer->ClickOnDecoration(0);
    EXPECT_EQ(designer->slime->decorationItem, 0);
    EXPECT_EQ(designer->curStep, 3);
    EXPECT_FALSE(designer->timechecking);
    EXPECT_EQ(Shown(), (Panels{false, false, false, false, true, false}));
    // One for each of the three choices made; the decoration step counts even when nothing was
    // picked.
    EXPECT_EQ(ads->counter, 3);
    EXPECT_EQ(Events().back(), "ChooseDecroation_0");
}

TEST_F(CreateSlimesTest, AColourCodeThatDoesNotParseShowsTheNewRecordsColour) {
    designer->ClickOnSlime(0);
    Knead(62);
    designer->ClickOnColor("nonsense");
    // The blend has to run to its end before the colour can be compared with the fallback, whose
    // green is 0x6F / 255, about 0.435.
    Knead(62);
    EXPECT_EQ(designer->slime->colorCode, "nonsense") << "kept as chosen: the play scene falls back the same way";
    EXPECT_NEAR(Layer(1)->color.r, 1.0f, 1e-6f);
    EXPECT_NEAR(Layer(1)->color.g, 0x6F / 255.0f, 1e-6f);
    EXPECT_TRUE(Log::Contains("\"nonsense\" does not parse"));
}

// ---- naming and saving -----------------------------------------------------------------------

TEST_F(CreateSlimesTest, AWholeDesignIsAppendedSelectedAndSavedWithItsEventsInOrder) {
    // An earlier design is already in the file.
    UserSlimes before;
    before.UserCreatedSlimes.emplace();
    before.UserCreatedSlimes->push_back(std::make_shared<UserSlimeData>());
    before.UserCreatedSlimes->back()->slimeName = "Older";
    // Points at the same record as the list entry, so the check on entry 0 further down can
    // compare against it.
    before.SelectedSlime = before.UserCreatedSlimes->back();
    ASSERT_TRUE(SaveSlimeData::SaveCharacter(before, data.File(SaveSlimeData::kFileName)));

    designer->ClickOnSlime(5);
    Knead(62);
    designer->ClickOnColor("9D7BFFFF");
    Knead(62);
    designer->ClickOnDecoration(3);
    Knead(62);
    Build([&](Engine& e) { e.CreateObject("Gloop").AddComponent<Text>().text = "shown, not saved"; });
    // The saved name is that of the object carrying the Text, "Gloop", not the text it displays.
    designer->ClickOnEnterName(*engine->Find("Gloop")->GetComponent<Text>());
    EXPECT_EQ(Shown(), (Panels{false, false, false, false, false, true}));

    const auto load = SaveSlimeData::LoadCharacter(data.File(SaveSlimeData::kFileName));
    ASSERT_TRUE(load.loaded());
    ASSERT_EQ(load.slimes.UserCreatedSlimes->size(), 2u);
    const UserSlimeData expected{std::nullopt, "Gloop", "9D7BFFFF", SlimeType::Abstract, 5, 3, true, 1000, false};
    // The older design must come back unchanged and in first place. The new one is appended after
    // it and becomes the selected one.
    EXPECT_EQ(*load.slimes.UserCreatedSlimes->at(0), *before.SelectedSlime);
    EXPECT_EQ(*load.slimes.UserCreatedSlimes->at(1), expected);
    EXPECT_EQ(*load.slimes.SelectedSlime, expected);
    EXPECT_EQ(PlayerPrefs::GetInt(keys::kFirstTime), 888);
    EXPECT_TRUE(Log::Contains("Slime 2"));
    EXPECT_EQ(ads->counter, 4);
    EXPECT_EQ(Events(),
              (std::vector<std::string>{"Create_ShowInt", "ChooseSlime_5", "Create_ShowInt", "ChooseColor_9D7BFFFF",
                                        "Create_ShowInt", "ChooseDecroation_3", "Create_ShowInt", "ChooseName"}));

    // A second press finds the name panel gone; nothing more is appended.
    designer->ClickOnSkipButton();
    EXPECT_EQ(SaveSlimeData::LoadCharacter(data.File(SaveSlimeData::kFileName)).slimes.UserCreatedSlimes->size(), 2u);
}

TEST_F(CreateSlimesTest, TheFirstDesignStartsANewSaveFile) {
    // Pressed with no choice made and no names listed, so the record gets the fallback name "User
    // Slime".
    designer->ClickOnSkipButton();
    const auto load = SaveSlimeData::LoadCharacter(data.File(SaveSlimeData::kFileName));
    ASSERT_TRUE(load.loaded());
    ASSERT_EQ(load.slimes.UserCreatedSlimes->size(), 1u);
    EXPECT_EQ(load.slimes.SelectedSlime->slimeName, "User Slime");
    EXPECT_TRUE(load.slimes.SelectedSlime->userCreated);
    EXPECT_EQ(ads->counter, 0) << "the skip button counts no interstitial step";
    EXPECT_TRUE(Events().empty());
}

struct SkipCase {
    const char* name;
    std::vector<std::string> names;
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

class SkipButton : public CreateSlimesTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipButton, PicksEveryListedNameAndOnlyThose) {
    const std::vector<std::string>& names = GetParam().names;
    std::set<std::string> picked;
    // The pick varies from run to run. If four names are equally likely, the chance that one never
    // comes up in 60 runs is about 4 x 0.75^60, roughly one in eight million.
    for (int run = 0; run < 60; ++run) {
        // Set in every run, because the designer built for the next pick starts without this list.
        designer->slimeNames = names;
        designer->ClickOnSkipButton();
        picked.insert(designer->slime->slimeName);
        // A fresh visit for the next pick.
        engine->Destroy(*designer);
        Step();
        Build([&](Engine& e) {
            designer = &e.CreateObject("Create Slimes").AddComponent<CreateSlimes>();
            designer->namePanel = &e.CreateObject("Names");
        });
        Step();
    }
    const std::set<std::string> expected =
        names.empty() ? std::set<std::string>{"User Slime"} : std::set<std::string>(names.begin(), names.end());
    // Comparing whole sets catches both a listed name that is never picked and a picked name that
    // is not listed.
    EXPECT_EQ(picked, expected);
}

INSTANTIATE_TEST_SUITE_P(CreateSlimes, SkipButton,
                         ::testing::Values(SkipCase{"NoNames", {}}, SkipCase{"OneName", {"Solo"}},
                                           SkipCase{"FourNames", {"A", "B", "C", "D"}}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

struct TypedCase {
    const char* name;
    std::string typed;
    std::string saved;
};
void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.name; }

class TypedName : public CreateSlimesTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedName, IsSavedCutAtACharacterBoundaryOrFallsBackToTheSkipChoice) {
    Build([&](Engine& e) { designer->nameField = &e.CreateObject("Field").AddComponent<InputField>(); });
    // A list of one makes the fallback predictable: whatever the skip choice does, it can only
    // give "Listed".
    designer->slimeNames = {"Listed"};
    designer->nameField->SetText(GetParam().typed);
    designer->ClickOnEnterTypedName();
    const auto load = SaveSlimeData::LoadCharacter(data.File(SaveSlimeData::kFileName));
    ASSERT_TRUE(load.loaded());
    EXPECT_EQ(load.slimes.SelectedSlime->slimeName, GetParam().saved);
}

// The limit of 24 counts characters, not bytes: a to w make 23 and é is the 24th, so the kept name
// is 25 bytes long in UTF-8 and neither é nor the emoji after it is split.
INSTANTIATE_TEST_SUITE_P(
    CreateSlimes, TypedName,
    ::testing::Values(TypedCase{"Plain", "Mr Wobble", "Mr Wobble"},
                      TypedCase{"MultiByte", "Zoë 🍮 スライム", "Zoë 🍮 スライム"},
                      // 26 characters, the last ones two and four bytes long: cut after the 24th.
                      TypedCase{"LongerThan24", "abcdefghijklmnopqrstuvwé🍮xy", "abcdefghijklmnopqrstuvwé"},
                      TypedCase{"Empty", "", "Listed"}, TypedCase{"WhiteSpaceOnly", "   ", "Listed"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CreateSlimesTest, ASaveFileThatDoesNotParseIsKeptAsideAndTheDesignStillSaved) {
    const std::string path = data.File(SaveSlimeData::kFileName);
    // Breaks off inside the first record, so neither the list nor the object is closed and parsing
    // must fail.
    data.Write(SaveSlimeData::kFileName, "{\"UserCreatedSlimes\":[{\"slimeName\":\"Lost?\"");
    // Takes the first name for a set-aside file. The newly damaged one must then go to
    // ".corrupt.1" rather than overwrite it.
    data.Write(std::string(SaveSlimeData::kFileName) + ".corrupt", "an earlier damaged file");
    designer->slime->slimeName = "New";
    EXPECT_TRUE(designer->SaveSlimes());
    EXPECT_EQ(data.Read(std::string(SaveSlimeData::kFileName) + ".corrupt"), "an earlier damaged file");
    EXPECT_EQ(data.Read(std::string(SaveSlimeData::kFileName) + ".corrupt.1"),
              "{\"UserCreatedSlimes\":[{\"slimeName\":\"Lost?\"");
    const auto load = SaveSlimeData::LoadCharacter(path);
    ASSERT_TRUE(load.loaded());
    // Nothing is carried over from the damaged file: the new save holds just the new design.
    ASSERT_EQ(load.slimes.UserCreatedSlimes->size(), 1u);
    EXPECT_EQ(load.slimes.SelectedSlime->slimeName, "New");
    EXPECT_EQ(Log::Errors().size(), 2u) << "the load's line and the designer's";
}

TEST_F(CreateSlimesTest, AFailedWriteKeepsTheOldFileAndTheNamePanel) {
    designer->ClickOnSlime(0);
    Knead(62);
    designer->ClickOnColor("FFFFFFFF");
    Knead(62);
    designer->ClickOnDecoration(0);
    ASSERT_TRUE(designer->namePanel->activeSelf());
    UserSlimes before;
    // An empty list, with a selected record that is not in it, so the count at the end of the test
    // shows exactly what was appended.
    before.UserCreatedSlimes.emplace();
    before.SelectedSlime = std::make_shared<UserSlimeData>();
    ASSERT_TRUE(SaveSlimeData::SaveCharacter(before, data.File(SaveSlimeData::kFileName)));
    const std::string old = SaveFile();

    // Writes now fail after 10 bytes, partway through the save. The setting stays until -1 lifts
    // it, so it is lifted before the checks and the second press.
    SetWriteFailureAfterBytes(10);
    designer->ClickOnSkipButton();
    SetWriteFailureAfterBytes(-1);
    EXPECT_EQ(SaveFile(), old);
    EXPECT_TRUE(designer->namePanel->activeSelf());
    EXPECT_FALSE(designer->playWithSlimePanel->activeSelf());
    // Still the default 0: the preference is written only when the save has succeeded.
    EXPECT_EQ(PlayerPrefs::GetInt(keys::kFirstTime), 0);

    designer->ClickOnSkipButton();  // the disk has room again: the same design saves now
    // One and not two: the list was empty, so the failed attempt must not leave a second copy of
    // the design behind.
    EXPECT_EQ(SaveSlimeData::LoadCharacter(data.File(SaveSlimeData::kFileName)).slimes.UserCreatedSlimes->size(), 1u);
}

// ---- leaving ---------------------------------------------------------------------------------

struct LeaveCase {
    const char* name;
    const char* operation;
    const char* scene;  // loaded at the end of the frame; "" none
    // The expected value of the ad manager's counter, that is, steps counted and not ads shown.
    int interstitials;
    std::vector<std::string> events;
};
void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }

class LeavingButtons : public CreateSlimesTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeavingButtons, CountLogAndLoadTheirScene) {
    const LeaveCase& c = GetParam();
    std::vector<std::string> loads;
    engine->SetBuildScenes({{"Designer", [&](Engine&) {}},
                            {"Scene", [&](Engine&) { loads.push_back("Scene"); }},
                            {"mainScene", [&](Engine&) { loads.push_back("mainScene"); }},
                            {"SampleScene", [&](Engine&) { loads.push_back("SampleScene"); }},
                            {"ChooseCustomSlimeScene", [&](Engine&) { loads.push_back("ChooseCustomSlimeScene"); }}});
    // Opened first so that the "CloseNo" case has a visible panel to hide.
    designer->ShowClosePanel();
    // Calls the handler by its name, as text; the assertion stops the test if the designer knows
    // no such operation.
    ASSERT_TRUE(designer->Call(c.operation));
    EXPECT_EQ(ads->counter, c.interstitials) << "counted before the scene changes";
    EXPECT_EQ(Events(), c.events);
    Step();
    EXPECT_EQ(loads, (c.scene[0] ? std::vector<std::string>{c.scene} : std::vector<std::string>{}));
    // After a load the designer pointer belongs to the scene that was left, so the panel is looked
    // at only in the case that stays.
    if (!c.scene[0]) {
        EXPECT_FALSE(designer->ClosePanel->activeSelf());
    }
}

// Home and CloseYes lead to the same scene without counting a step, but only Home logs an event.
INSTANTIATE_TEST_SUITE_P(
    CreateSlimes, LeavingButtons,
    ::testing::Values(LeaveCase{"Play", "ClickOnPlayButton", "Scene", 1, {"Create_ShowInt", "ChoosePlay"}},
                      LeaveCase{"Home", "ClickOnHomeButton", "mainScene", 0, {"MainScene"}},
                      LeaveCase{"Close", "ClickOnCloseButton", "SampleScene", 1, {"Create_ShowInt", "BackToMainSlime"}},
                      LeaveCase{"ChooseSlime",
                                "ClickOnChooseSlimeButton",
                                "ChooseCustomSlimeScene",
                                1,
                                {"Create_ShowInt", "ChooseCustomSlimeScene"}},
                      LeaveCase{"CloseYes", "ClickOnCloseYes", "mainScene", 0, {}},
                      LeaveCase{"CloseNo", "ClickOnCloseNo", "", 0, {}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(CreateSlimesTest, StartUpResetsTheSharedFlagAndSetsTheSavePath) {
    // Both shared values are spoiled on purpose, since SetUp has already started one designer.
    // Only the start of a second one can put them right.
    CreateSlimes::mouseMoving = true;
    SaveSlimeData::dataPath.clear();
    Build([&](Engine& e) { designer = &e.CreateObject("Another visit").AddComponent<CreateSlimes>(); });
    Step();
    EXPECT_FALSE(CreateSlimes::mouseMoving);
    EXPECT_EQ(SaveSlimeData::dataPath, JoinPath(data.path(), "CharacterData.txt"));
    // Compared by value with a default record: a new visit begins with a fresh slime, not with the
    // last one's choices.
    EXPECT_EQ(*designer->slime, UserSlimeData{});
}

}  // namespace
}  // namespace squish
