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
    void Note(const char* step) { calls_.push_back(label_ + "." + step); }
    Calls& calls_;
    std::string label_;
};

class EngineRules : public test::EngineTest {
protected:
    Calls calls;
};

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
        obj->SetActive(false);
        obj->AddComponent<Recorder>(calls, "x");
    });
    Step(2);
    EXPECT_TRUE(calls.empty());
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
    Step();
    r->SetEnabled(true);
    parent->SetActive(false);
    Step();
    parent->SetActive(true);
    EXPECT_EQ(calls, (Calls{"c.disable", "c.enable", "c.disable", "c.enable"}));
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
    engine->Destroy(*obj);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    Step();
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine->Find("doomed"), nullptr);
    EXPECT_EQ(calls, (Calls{"k.disable", "k.destroy", "d.disable", "d.destroy"}));
}

TEST_F(EngineRules, WeakReferencesReadAsNoneAfterDestruction) {
    Recorder* r = nullptr;
    Build([&](Engine& e) { r = &e.CreateObject("o").AddComponent<Recorder>(calls, "o"); });
    Ref<Recorder> toComponent(r);
    Ref<GameObject> toObject(&r->gameObject());
    Ref<Component> upcast = toComponent;
    ASSERT_TRUE(toComponent && toObject && upcast);
    engine->Destroy(*r);
    Step();
    EXPECT_FALSE(toComponent);
    EXPECT_FALSE(upcast);
    EXPECT_TRUE(toObject) << "destroying a component leaves its object";
    engine->Destroy(*toObject);
    Step();
    EXPECT_FALSE(toObject);
    EXPECT_EQ(toObject.get(), nullptr);
}

TEST_F(EngineRules, MessagesRunPublishedOperations) {
    GameObject* obj = nullptr;
    Build([&](Engine& e) {
        obj = &e.CreateObject("target");
        obj->AddComponent<Recorder>(calls, "one");
        obj->AddComponent<Recorder>(calls, "two");
    });
    calls.clear();
    EXPECT_EQ(obj->SendMessage("Ping"), 2);
    EXPECT_EQ(obj->SendMessage("Nobody"), 0);
    EXPECT_EQ(calls, (Calls{"one.ping", "two.ping"}));
    EXPECT_TRUE(Log::Errors().empty()) << "a message nobody publishes is not an error";
}

TEST_F(EngineRules, LooksUpComponentsAndObjects) {
    Build([&](Engine& e) {
        e.CreateObject("first");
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

// ---- routines ---------------------------------------------------------------------------------

class Blinker : public Component {
public:
    std::vector<std::string> seen;
    Routine Run() {
        seen.push_back("begin@" + std::to_string(engine().frameCount()));
        co_await NextFrame{};
        seen.push_back("next@" + std::to_string(engine().frameCount()));
        co_await Seconds{0.49f};
        seen.push_back("seconds@" + std::to_string(engine().frameCount()));
        co_await EndOfFrame{};
        seen.push_back("end@" + std::to_string(engine().frameCount()));
    }
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    void Tick() { ++invoked; }
    std::span<const Operation> Operations() const override {
        static constexpr Operation ops[] = {SQUISH_OP(Blinker, Tick)};
        return ops;
    }
    int ticks = 0;
    int invoked = 0;
};

class Routines : public test::EngineTest {
protected:
    Blinker& Make() {
        Blinker* b = nullptr;
        Build([&](Engine& e) { b = &e.CreateObject("blinker").AddComponent<Blinker>(); });
        return *b;
    }
};

TEST_F(Routines, WaitForNextFrameGameSecondsAndEndOfFrame) {
    Blinker& b = Make();
    Step();  // frame 1
    b.StartCoroutine(b.Run());
    ASSERT_EQ(b.seen, (std::vector<std::string>{"begin@1"})) << "runs at once up to its first wait";
    Step();  // frame 2: next frame
    EXPECT_EQ(b.seen.back(), "next@2");
    Step(29, 1.0f / 60.0f);  // 0.4833 s later: not yet
    EXPECT_EQ(b.seen.back(), "next@2");
    Step(2);  // 0.49 s of game time after frame 2 have passed by frame 32
    EXPECT_EQ(b.seen.size(), 4u) << "seconds and end of frame in one frame";
    EXPECT_EQ(b.seen[2], "seconds@32");
    EXPECT_EQ(b.seen[3], "end@32");
}

TEST_F(Routines, GameSecondsStandStillAtTimeScaleZero) {
    Blinker& b = Make();
    b.StartCoroutine(b.Run());
    Step(2);
    engine->time.timeScale = 0.0f;
    Step(120);
    EXPECT_EQ(b.seen.size(), 2u);
    engine->time.timeScale = 1.0f;
    Step(31);
    EXPECT_EQ(b.seen.size(), 4u);
}

TEST_F(Routines, StopOnDeactivationButNotOnDisabling) {
    Blinker& b = Make();
    b.StartCoroutine(b.Forever());
    Step(3);
    int before = b.ticks;
    b.SetEnabled(false);
    Step(3);
    EXPECT_EQ(b.ticks, before + 3) << "a disabled component keeps its routines";
    b.gameObject().SetActive(false);
    Step(3);
    b.gameObject().SetActive(true);
    Step(3);
    EXPECT_EQ(b.ticks, before + 3) << "deactivation stopped the routine for good";
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
    Blinker& b = Make();
    b.gameObject().SetActive(false);
    b.StartCoroutine(b.Forever());
    Step(2);
    EXPECT_EQ(b.ticks, 0);
    EXPECT_TRUE(Log::Contains("inactive"));
}

TEST_F(Routines, DelayedCallsRunWhileInactiveAndEndWithTheComponent) {
    Blinker& b = Make();
    b.Invoke("Tick", 0.1f);
    b.gameObject().SetActive(false);
    Step(5);
    EXPECT_EQ(b.invoked, 0);
    Step(2);
    EXPECT_EQ(b.invoked, 1);
    b.Invoke("Tick", 0.0f, 0.045f);  // every 0.045 s
    Step(6);
    EXPECT_EQ(b.invoked, 1 + 3);
    EXPECT_TRUE(b.IsInvoking("Tick"));
    Ref<Blinker> ref(&b);
    engine->Destroy(b.gameObject());
    Step(10);
    EXPECT_FALSE(ref);
}

TEST_F(Routines, UnknownOperationIsLogged) {
    Blinker& b = Make();
    b.Invoke("Missing", 0.0f);
    Step();
    EXPECT_TRUE(Log::Contains("Missing"));
}

// ---- scenes -----------------------------------------------------------------------------------

class Scenes : public test::EngineTest {
protected:
    void SetUp() override {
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
    Step();
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine->activeScene().name, "Boot");
    Step();
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(engine->activeScene().name, "Menu");
}

TEST_F(Scenes, UnknownSceneIsAnErrorAndChangesNothing) {
    engine->LoadScene("Nowhere");
    engine->LoadScene(7);
    Step();
    EXPECT_EQ(engine->activeScene().name, "Boot");
    EXPECT_EQ(Log::Errors().size(), 2u);
}

// ---- time and random --------------------------------------------------------------------------

TEST_F(EngineRules, FrameTimeIsCappedAndScaled) {
    Step(1, 2.0f);
    EXPECT_FLOAT_EQ(engine->time.deltaTime, 1.0f / 3.0f);
    engine->time.timeScale = 0.5f;
    Step(1, 0.1f);
    EXPECT_FLOAT_EQ(engine->time.deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(engine->time.unscaledDeltaTime, 0.1f);
    EXPECT_FLOAT_EQ(engine->time.time, 1.0f / 3.0f + 0.05f);
}

TEST(RandomSource, RangesAndSeeding) {
    Random a(42), b(42);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        int n = a.Range(8, 12);
        ASSERT_GE(n, 8);
        ASSERT_LT(n, 12) << "max is excluded";
        sawMin |= n == 8;
        EXPECT_EQ(n, b.Range(8, 12)) << "same seed, same sequence";
        float f = a.Range(0.1f, 1.0f);
        ASSERT_GE(f, 0.1f);
        ASSERT_LE(f, 1.0f);
        b.Range(0.1f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(a.Range(5, 5), 5) << "an empty range gives its minimum";
}

// ---- transforms -------------------------------------------------------------------------------

TEST_F(EngineRules, TransformsComposeAndInvert) {
    GameObject& parent = engine->CreateObject("parent");
    parent.transform().localPosition = {1, 2, 3};
    parent.transform().localRotation = Quaternion::Euler(0, 90, 0);
    parent.transform().localScale = {2, 2, 2};
    GameObject& child = engine->CreateObject("child", &parent.transform());
    child.transform().localPosition = {0, 0, 1};
    Vector3 world = child.transform().position();
    EXPECT_NEAR(world.x, 3.0f, 1e-5f);
    EXPECT_NEAR(world.y, 2.0f, 1e-5f);
    EXPECT_NEAR(world.z, 3.0f, 1e-5f);
    Vector3 back = child.transform().InverseTransformPoint(world);
    EXPECT_NEAR(back.x, 0.0f, 1e-5f);
    EXPECT_NEAR(back.z, 0.0f, 1e-5f);
    child.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 0.0f, 1e-5f);

    GameObject& second = engine->CreateObject("second", &parent.transform());
    EXPECT_EQ(second.transform().GetSiblingIndex(), 1);
    second.transform().SetSiblingIndex(0);
    EXPECT_EQ(&parent.transform().GetChild(0), &second.transform());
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

    engine.reset();  // a restart of the game
    engine = std::make_unique<Engine>(data.path());
    EXPECT_EQ(engine->prefs().GetInt("coins"), 25);
    EXPECT_EQ(engine->prefs().GetString("CanShowPromotionBanner"), "YES");
}

TEST_F(Preferences, ExitWritesWhatTheLastFrameDidNotSee) {
    engine->prefs().SetInt("sounds", 1);
    engine.reset();
    EXPECT_EQ(Json::parse(data.Read("preferences.json"))["sounds"], 1);
}

TEST(EngineDataFolder, WithoutAFolderAFreshOneIsUsedAndRemoved) {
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
    Bubble* copy = engine->Instantiate(bubble, &shelf.transform()).GetComponent<Bubble>();
    EXPECT_EQ(copy->speedAtCreation, -1.0f);
    shelf.SetActive(true);
    EXPECT_EQ(copy->speedAtCreation, 2.5f);
}

}  // namespace
}  // namespace squish
