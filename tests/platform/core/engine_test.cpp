/*
 * Checks the engine's main rules: the order of component steps, activation, removal, lookup, scene
 * loads, time, saved preferences and copies of templates. Recorder components append labelled
 * steps to one list, which a test compares after a build, a direct call or a Step. Enabling and
 * disabling act at once, while removals, scene changes and preference writes wait for a frame to
 * end; pending preferences are also written when the engine is destroyed. The preference and
 * template tests look at stored files and field values instead of step lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

using Calls = std::vector<std::string>;

// Records every step the engine calls, prefixed with its label.
class Recorder : public Component {
public:
    Recorder(Calls& calls, std::string label) : calls_(calls), label_(std::move(label)) {}
    void Awake() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void Start() override { Note("start"); }
    void Update() override { Note("frame"); }
    void LateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void Ping() { Note("ping"); }
    std::span<const Operation> Operations() const override {
        static constexpr Operation ops[] = {SQUISH_OP(Recorder, Ping)};
        return ops;
    }

private:
    // Gives entries such as "a.start", so one list can show how the steps of several components
    // interleave.
    void Note(const char* step) { calls_.push_back(label_ + "." + step); }
    Calls& calls_;
    std::string label_;
};

class EngineRules : public test::EngineTest {
protected:
    Calls calls;
};

// At the end of the build each component is created and enabled before the next one is touched. A
// frame goes phase by phase instead: all starts, then all Update calls, then all LateUpdate calls,
// so a LateUpdate can rely on the Updates of its frame having run. The second frame has no starts.
TEST_F(EngineRules, LifecycleOrderOfABuiltScene) {
    Build([&](Engine& e) {
        e.CreateObject("a").AddComponent<Recorder>(calls, "a");
        e.CreateObject("b").AddComponent<Recorder>(calls, "b");
        EXPECT_TRUE(calls.empty()) << "creation steps wait for the end of the build";
    });
    EXPECT_EQ(calls, (Calls{"a.create", "a.enable", "b.create", "b.enable"}));
    calls.clear();
    Step();
    EXPECT_EQ(calls, (Calls{"a.start", "b.start", "a.frame", "b.frame", "a.late", "b.late"}));
    calls.clear();
    Step();
    EXPECT_EQ(calls, (Calls{"a.frame", "b.frame", "a.late", "b.late"}));
}

TEST_F(EngineRules, InactiveObjectIsCreatedOnFirstActivation) {
    GameObject* obj = nullptr;
    Build([&](Engine& e) {
        obj = &e.CreateObject("late");
        // Switched off before the component is added, so the end of the build creates nothing
        // here.
        obj->SetActive(false);
        obj->AddComponent<Recorder>(calls, "x");
    });
    Step(2);
    EXPECT_TRUE(calls.empty());
    // Creates and enables within this call; Start waits for the next frame.
    obj->SetActive(true);
    EXPECT_EQ(calls, (Calls{"x.create", "x.enable"}));
    Step();
    EXPECT_EQ(calls, (Calls{"x.create", "x.enable", "x.start", "x.frame", "x.late"}));
}

TEST_F(EngineRules, DisableAndDeactivateCallTheirSteps) {
    Recorder* r = nullptr;
    GameObject* parent = nullptr;
    Build([&](Engine& e) {
        parent = &e.CreateObject("parent");
        r = &e.CreateObject("child", &parent->transform()).AddComponent<Recorder>(calls, "c");
    });
    Step();
    calls.clear();
    r->SetEnabled(false);
    // Runs while the child is off, as does the later Step, so neither frame leaves an entry in the
    // list.
    Step();
    r->SetEnabled(true);
    parent->SetActive(false);
    Step();
    parent->SetActive(true);
    EXPECT_EQ(calls, (Calls{"c.disable", "c.enable", "c.disable", "c.enable"}));
}

// Switches another object on from its own OnEnable and off from its OnDisable, so an activation
// change runs inside another one.
class Switcher : public Component {
public:
    // The other object is held by reference, so it must stay alive for as long as this component
    // can be switched on or off.
    Switcher(Calls& calls, GameObject& other) : calls_(calls), other_(other) {}
    void OnEnable() override {
        calls_.push_back("s.enable");
        other_.SetActive(true);
    }
    void OnDisable() override {
        calls_.push_back("s.disable");
        other_.SetActive(false);
    }

private:
    Calls& calls_;
    GameObject& other_;
};

// root { a { a1, a2 (off) { hidden } }, b [Switcher of elsewhere] , c }, elsewhere { e }
TEST_F(EngineRules, ActivationVisitsASubtreeDepthFirstInChildOrder) {
    GameObject* root = nullptr;
    GameObject* a2 = nullptr;
    Build([&](Engine& e) {
        root = &e.CreateObject("root");
        root->AddComponent<Recorder>(calls, "root");
        GameObject& a = e.CreateObject("a", &root->transform());
        a.AddComponent<Recorder>(calls, "a");
        a.AddComponent<Recorder>(calls, "a'");
        e.CreateObject("a1", &a.transform()).AddComponent<Recorder>(calls, "a1");
        a2 = &e.CreateObject("a2", &a.transform());
        a2->AddComponent<Recorder>(calls, "a2");
        e.CreateObject("hidden", &a2->transform()).AddComponent<Recorder>(calls, "hidden");
        // Off before the build ends, so neither a2 nor hidden is created yet. Their create steps
        // first show up at the last activation of this test.
        a2->SetActive(false);
        GameObject& elsewhere = e.CreateObject("elsewhere");
        e.CreateObject("e", &elsewhere.transform()).AddComponent<Recorder>(calls, "e");
        elsewhere.SetActive(false);
        // When the build ends, the Switcher's OnEnable turns elsewhere on, which creates e. The
        // later checks therefore see just enable and disable for e.
        e.CreateObject("b", &root->transform()).AddComponent<Switcher>(calls, elsewhere);
        e.CreateObject("c", &root->transform()).AddComponent<Recorder>(calls, "c");
    });
    Step();
    calls.clear();
    // Parents come before children, and components follow attach order: root, a, a', a1. At b the
    // Switcher turns elsewhere off from inside its own OnDisable, so e.disable lands before the
    // walk reaches c.
    root->SetActive(false);
    EXPECT_EQ(calls,
              (Calls{"root.disable", "a.disable", "a'.disable", "a1.disable", "s.disable", "e.disable", "c.disable"}))
        << "an inactive child (a2) is skipped with its subtree; a nested change runs where it is made";
    calls.clear();
    root->SetActive(true);
    EXPECT_EQ(calls, (Calls{"root.enable", "a.enable", "a'.enable", "a1.enable", "s.enable", "e.enable", "c.enable"}));
    calls.clear();
    a2->SetActive(true);
    EXPECT_EQ(calls, (Calls{"a2.create", "a2.enable", "hidden.create", "hidden.enable"}));
}

TEST_F(EngineRules, RemovalHappensAtTheEndOfTheFrame) {
    GameObject* obj = nullptr;
    Build([&](Engine& e) {
        obj = &e.CreateObject("doomed");
        obj->AddComponent<Recorder>(calls, "d");
        e.CreateObject("kid", &obj->transform()).AddComponent<Recorder>(calls, "k");
    });
    Step();
    calls.clear();
    Ref<GameObject> ref(obj);
    // Destroy only marks the object. The next Step gives the marked components no Update or
    // LateUpdate and removes the child before its parent, the reverse of the activation order.
    engine->Destroy(*obj);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine->Find("doomed"), nullptr);
    EXPECT_EQ(calls, (Calls{"k.disable", "k.destroy", "d.disable", "d.destroy"}));
}

TEST_F(EngineRules, LooksUpComponentsAndObjects) {
    Build([&](Engine& e) {
        e.CreateObject("first");
        // Created first under the shared name, so a lookup that ignored the active switch would
        // return this one.
        GameObject& hidden = e.CreateObject("RewardedVideoCaller");
        hidden.AddComponent<Recorder>(calls, "h");
        hidden.SetActive(false);
        e.CreateObject("RewardedVideoCaller").AddComponent<Recorder>(calls, "v");
    });
    GameObject* found = engine->Find("RewardedVideoCaller");
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->activeSelf()) << "only active objects are found by name";
    EXPECT_EQ(engine->FindObjectOfType<Recorder>(), found->GetComponent<Recorder>());
    EXPECT_EQ(engine->FindObjectsOfType<Recorder>(true).size(), 2u);
}

// ---- scenes -----------------------------------------------------------------------------------

class Scenes : public test::EngineTest {
protected:
    void SetUp() override {
        // An entry's place in the list is its build index: Boot is 0, Menu is 1. The builders
        // capture the fixture to reach calls, and run when their scene is loaded.
        engine->SetBuildScenes({
            {"Boot", [this](Engine& e) { e.CreateObject("boot").AddComponent<Recorder>(calls, "boot"); }},
            {"Menu", [this](Engine& e) { e.CreateObject("menu").AddComponent<Recorder>(calls, "menu"); }},
        });
        engine->LoadSceneNow(0);
    }
    Calls calls;
};

TEST_F(Scenes, LoadTakesEffectAtTheEndOfTheFrame) {
    Step();
    calls.clear();
    // This is only a request. The next Step finishes Boot's frame, then disables and destroys
    // Boot's object, and only then creates Menu's, whose Start is left for the following frame.
    engine->LoadScene("Menu");
    EXPECT_EQ(engine->activeScene().name, "Boot");
    Step();
    EXPECT_EQ(engine->activeScene().name, "Menu");
    EXPECT_EQ(engine->activeScene().buildIndex, 1);
    EXPECT_EQ(calls, (Calls{"boot.frame", "boot.late", "boot.disable", "boot.destroy", "menu.create", "menu.enable"}));
    EXPECT_EQ(engine->Find("boot"), nullptr);
}

TEST_F(Scenes, PersistentObjectsSurviveLoads) {
    GameObject& wallet = engine->CreateObject("wallet");
    engine->CreateObject("purse", &wallet.transform());
    // Marking wallet covers its child too: purse is not marked itself, yet outlives both loads,
    // while menu goes when Boot is loaded again.
    engine->DontDestroyOnLoad(wallet);
    engine->LoadScene(1);
    Step();
    engine->LoadScene(0);
    Step();
    EXPECT_NE(engine->Find("wallet"), nullptr);
    EXPECT_NE(engine->Find("purse"), nullptr);
    EXPECT_EQ(engine->Find("menu"), nullptr);
}

TEST_F(Scenes, BackgroundLoadReportsDoneOnALaterFrame) {
    auto op = engine->LoadSceneAsync("Menu");
    ASSERT_TRUE(op);
    // LoadScene shows its change after one Step, but this load needs two: after the first, Boot is
    // still active and the operation is not done.
    Step();
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine->activeScene().name, "Boot");
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine->activeScene().name, "Menu");
}

TEST_F(Scenes, UnknownSceneIsAnErrorAndChangesNothing) {
    engine->LoadScene("Nowhere");
    // Index 7 is past the two listed scenes. Each bad request logs one error, which gives the two
    // counted below.
    engine->LoadScene(7);
    Step();
    EXPECT_EQ(engine->activeScene().name, "Boot");
    EXPECT_EQ(Log::Errors().size(), 2u);
}

// ---- time -------------------------------------------------------------------------------------

TEST_F(EngineRules, FrameTimeIsCappedAndScaled) {
    // A 2 s frame counts as 1/3 s, so a long stall cannot make game time leap.
    Step(1, 2.0f);
    EXPECT_FLOAT_EQ(engine->time.deltaTime, 1.0f / 3.0f);
    engine->time.timeScale = 0.5f;
    // 0.1 s at half speed: deltaTime is 0.1 * 0.5 = 0.05, unscaledDeltaTime keeps 0.1, and time
    // adds up the scaled values, 1/3 + 0.05.
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(engine->time.deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(engine->time.unscaledDeltaTime, 0.1f);
    EXPECT_FLOAT_EQ(engine->time.time, 1.0f / 3.0f + 0.05f);
}

}  // namespace
}  // namespace squish

namespace squish {
namespace {

using Json = nlohmann::json;

class Preferences : public test::EngineTest {};

TEST_F(Preferences, WrittenAtTheEndOfAFrameThatChangedThem) {
    Step();
    EXPECT_EQ(data.Read("preferences.json"), "") << "nothing changed, nothing written";
    engine->prefs().SetInt("coins", 25);
    engine->prefs().SetString("CanShowPromotionBanner", "YES");
    EXPECT_EQ(data.Read("preferences.json"), "") << "written at the end of the frame, not at once";
    Step();
    Json written = Json::parse(data.Read("preferences.json"));
    EXPECT_EQ(written["coins"], 25);

    // The order matters: assigning without this reset would build the new engine, which reads the
    // folder, before the old one is destroyed and has done its last write.
    engine.reset();  // a restart of the game
    engine = std::make_unique<Engine>(data.path());
    EXPECT_EQ(engine->prefs().GetInt("coins"), 25);
    EXPECT_EQ(engine->prefs().GetString("CanShowPromotionBanner"), "YES");
}

// There is no Step here, so the write can only come from the engine's destruction.
TEST_F(Preferences, ExitWritesWhatTheLastFrameDidNotSee) {
    engine->prefs().SetInt("sounds", 1);
    engine.reset();
    EXPECT_EQ(Json::parse(data.Read("preferences.json"))["sounds"], 1);
}

TEST(EngineDataFolder, WithoutAFolderAFreshOneIsUsedAndRemoved) {
    // Kept outside the inner scope so the path can still be checked once the engine is gone.
    std::string folder;
    {
        Engine engine;
        folder = engine.dataFolder();
        EXPECT_TRUE(FileExists(folder));
        EXPECT_EQ(folder.find(DefaultDataFolder()), std::string::npos) << "never the player's own folder";
    }
    EXPECT_FALSE(FileExists(folder));
}

}  // namespace
}  // namespace squish

namespace squish {
namespace {

// Notes the field value its creation step saw.
class Bubble : public Component {
public:
    float speed = 0.0f;
    // -1 means not created yet; it differs from both the default speed of 0 and the template's
    // 2.5.
    float speedAtCreation = -1.0f;
    Vector3 positionAtCreation;
    void Awake() override {
        speedAtCreation = speed;
        positionAtCreation = transform().localPosition;
    }
};

class Templates : public test::EngineTest {
protected:
    // A bubble with a highlight child, as a template.
    Prefab bubble = [](Engine& e, Transform* parent) -> GameObject& {
        GameObject& root = e.CreateObject("Bubble", parent);
        // The field is set after AddComponent returns, so creation has to wait until the builder
        // is done. If Awake ran inside AddComponent, it would note 0 instead of 2.5.
        root.AddComponent<Bubble>().speed = 2.5f;
        e.CreateObject("Highlight", &root.transform());
        return root;
    };
};

TEST_F(Templates, CopiesAreCreatedWithTheTemplatesFieldsAndPlacedFirst) {
    GameObject& holder = engine->CreateObject("Holder");
    GameObject& a = engine->Instantiate(bubble, {1, 2, 0}, Quaternion::Identity(), &holder.transform());
    GameObject& b = engine->Instantiate(bubble, &holder.transform());
    Bubble* first = a.GetComponent<Bubble>();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->speedAtCreation, 2.5f) << "creation steps see the template's values";
    EXPECT_EQ(first->positionAtCreation, (Vector3{1, 2, 0})) << "placed before its creation step";
    EXPECT_EQ(holder.transform().childCount(), 2);
    EXPECT_NE(a.transform().Find("Highlight"), nullptr) << "the copy has the template's children";

    first->speed = 9.0f;
    EXPECT_EQ(b.GetComponent<Bubble>()->speed, 2.5f) << "copies are independent";
    engine->Destroy(a);
    Step();
    EXPECT_EQ(holder.transform().childCount(), 1);
    EXPECT_NE(b.transform().Find("Highlight"), nullptr);
}

TEST_F(Templates, ACopyUnderAnInactiveParentIsCreatedOnActivation) {
    GameObject& shelf = engine->CreateObject("Shelf");
    shelf.SetActive(false);
    // GetComponent finds the copy although its Awake has not run: speedAtCreation keeps its -1
    // until the shelf is switched on.
    Bubble* copy = engine->Instantiate(bubble, &shelf.transform()).GetComponent<Bubble>();
    EXPECT_EQ(copy->speedAtCreation, -1.0f);
    shelf.SetActive(true);
    EXPECT_EQ(copy->speedAtCreation, 2.5f);
}

}  // namespace
}  // namespace squish
