/*
 * Checks when a component gets its creation, enabling, starting, per-frame and removal steps, and
 * how its published operations run by name, at once or after a delay. A Lamp appends a word to a
 * list at each step, so a test compares that list with the order it expects. Components added
 * inside Build get their steps when the build ends; those added straight on the engine are created
 * and enabled during the call. Step then advances frames of 1/60 s, in which starts, delayed calls
 * and removals take place.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

using Calls = std::vector<std::string>;

// Records its steps and its published operations.
class Lamp : public Component {
public:
    explicit Lamp(Calls& calls) : calls_(calls) {}
    void Awake() override { calls_.push_back("create"); }
    void OnEnable() override { calls_.push_back("enable"); }
    void Start() override { calls_.push_back("start"); }
    void Update() override { calls_.push_back("frame"); }
    void OnDisable() override { calls_.push_back("disable"); }
    void OnDestroy() override { calls_.push_back("destroy"); }
    void Flash() { calls_.push_back("flash"); }
    void Dim() { calls_.push_back("dim"); }
    // The array is static because the returned span points at its elements without owning them.
    // Call and Invoke pick an entry by its name.
    std::span<const Operation> Operations() const override {
        static constexpr Operation ops[] = {SQUISH_OP(Lamp, Flash), SQUISH_OP(Lamp, Dim)};
        return ops;
    }

private:
    Calls& calls_;
};

// Overrides nothing, so it shows a component's defaults, such as an empty list of operations.
class Plain : public Component {};

class Components : public test::EngineTest {
protected:
    Calls calls;
    Calls neighbourCalls;  // members: the engine, removed first, still reaches them
};

// Disabling inside Build comes before any step has run. Creation still happens, while enabling
// waits for SetEnabled(true), which calls OnEnable at once; Start follows on the next frame, just
// before the first Update.
TEST_F(Components, ACreatedDisabledComponentIsCreatedButNeitherEnabledNorStarted) {
    Lamp* lamp = nullptr;
    Build([&](Engine& e) {
        lamp = &e.CreateObject("lamp").AddComponent<Lamp>(calls);
        lamp->SetEnabled(false);
    });
    EXPECT_EQ(calls, Calls{"create"});
    Step(2);
    EXPECT_EQ(calls, Calls{"create"});
    EXPECT_FALSE(lamp->enabled());
    lamp->SetEnabled(true);
    EXPECT_EQ(calls, (Calls{"create", "enable"}));
    Step();
    EXPECT_EQ(calls, (Calls{"create", "enable", "start", "frame"}));
}

TEST_F(Components, EnablingWhileTheObjectIsOffWaitsForItsActivation) {
    GameObject& obj = engine->CreateObject("lamp");
    Lamp& lamp = obj.AddComponent<Lamp>(calls);
    Step();
    obj.SetActive(false);
    // The object is already off, so this adds no second disable. It clears the component's own
    // flag, and switching the object back on then passes the lamp by.
    lamp.SetEnabled(false);
    obj.SetActive(true);
    EXPECT_EQ(calls, (Calls{"create", "enable", "start", "frame", "disable"})) << "switched off: nothing to enable";
    lamp.SetEnabled(true);
    lamp.SetEnabled(true);
    EXPECT_EQ(calls, (Calls{"create", "enable", "start", "frame", "disable", "enable"})) << "once";
    obj.SetActive(false);
    calls.clear();
    lamp.SetEnabled(false);
    lamp.SetEnabled(true);
    EXPECT_TRUE(calls.empty()) << "an inactive object's components take no enabling steps";
    obj.SetActive(true);
    EXPECT_EQ(calls, Calls{"enable"});
}

TEST_F(Components, ActiveAndEnabledNeedsBoth) {
    GameObject& parent = engine->CreateObject("parent");
    GameObject& obj = engine->CreateObject("obj", &parent.transform());
    Plain& c = obj.AddComponent<Plain>();
    EXPECT_EQ(&c.transform(), &obj.transform());
    EXPECT_EQ(&c.engine(), engine.get());
    EXPECT_TRUE(c.isActiveAndEnabled());
    c.SetEnabled(false);
    EXPECT_FALSE(c.isActiveAndEnabled());
    c.SetEnabled(true);
    parent.SetActive(false);
    EXPECT_TRUE(c.enabled());
    EXPECT_FALSE(c.isActiveAndEnabled()) << "an ancestor is off";
    parent.SetActive(true);
    EXPECT_TRUE(c.isActiveAndEnabled());
}

TEST_F(Components, CallRunsAPublishedOperationByName) {
    Lamp& lamp = engine->CreateObject("lamp").AddComponent<Lamp>(calls);
    Plain& plain = engine->CreateObject("plain").AddComponent<Plain>();
    // Creation and enabling have already run by now, so clearing leaves just the operations and
    // the one disable to compare.
    calls.clear();
    EXPECT_TRUE(lamp.Call("Dim"));
    EXPECT_TRUE(lamp.Call("Flash"));
    EXPECT_FALSE(lamp.Call("flash")) << "names match exactly";
    EXPECT_FALSE(lamp.Call("Missing"));
    lamp.SetEnabled(false);
    EXPECT_TRUE(lamp.Call("Flash")) << "a disabled component still runs its operations";
    EXPECT_TRUE(plain.Operations().empty());
    EXPECT_FALSE(plain.Call("Dim"));
    EXPECT_EQ(calls, (Calls{"dim", "flash", "disable", "flash"}));
    EXPECT_TRUE(Log::Errors().empty()) << "an unknown name is an answer, not an error";
}

TEST_F(Components, CancellingByNameLeavesTheOtherDelayedCalls) {
    Lamp& lamp = engine->CreateObject("lamp").AddComponent<Lamp>(calls);
    calls.clear();
    // At 1/60 s a frame, 0.05 s is three frames: still waiting after Step(2), done by the end of
    // the next two.
    lamp.Invoke("Flash", 0.05f);
    lamp.Invoke("Dim", 0.05f);
    EXPECT_TRUE(lamp.IsInvoking("Flash"));
    EXPECT_TRUE(lamp.IsInvoking("Dim"));
    lamp.CancelInvoke("Flash");
    EXPECT_FALSE(lamp.IsInvoking("Flash"));
    EXPECT_TRUE(lamp.IsInvoking("Dim"));
    Step(2);
    EXPECT_TRUE(lamp.IsInvoking("Dim")) << "not due yet";
    Step(2);
    EXPECT_FALSE(lamp.IsInvoking("Dim")) << "a call without repeats is over once it ran";
    EXPECT_EQ(calls, (Calls{"start", "frame", "frame", "frame", "dim", "frame"}));
}

TEST_F(Components, CancellingEverythingStopsRepeatingCallsToo) {
    Lamp& lamp = engine->CreateObject("lamp").AddComponent<Lamp>(calls);
    // Both lamps write to the same list. The later count of "dim" still belongs to other alone,
    // because lamp's own Dim, due at 1 s, is cancelled after 0.1 s.
    Lamp& other = engine->CreateObject("other").AddComponent<Lamp>(calls);
    lamp.Invoke("Flash", 0.0f, 0.04f);
    lamp.Invoke("Dim", 1.0f);
    other.Invoke("Dim", 0.0f, 0.04f);
    Step(6);  // due at 0, 0.04 and 0.08: three runs by 0.1 s
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "flash"), 3);
    lamp.CancelInvoke();
    EXPECT_FALSE(lamp.IsInvoking("Flash"));
    EXPECT_FALSE(lamp.IsInvoking("Dim"));
    EXPECT_TRUE(other.IsInvoking("Dim")) << "another component's calls stay";
    calls.clear();
    // Runs from 0.1 s to 1.1 s: other's calls fall at 0.12, 0.16 and so on up to 1.08, which makes
    // 25.
    Step(60);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "flash"), 0);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "dim"), 25) << "other's: every 0.04 s of 1 s";
}

TEST_F(Components, DestroyingAComponentLeavesItsObjectAndItsNeighbours) {
    GameObject& obj = engine->CreateObject("obj");
    Lamp& lamp = obj.AddComponent<Lamp>(calls);
    Lamp& neighbour = obj.AddComponent<Lamp>(neighbourCalls);
    Step();
    lamp.Invoke("Flash", 1.0f);
    Ref<Lamp> ref(lamp);
    engine->Destroy(lamp);
    calls.clear();
    neighbourCalls.clear();
    Step();
    EXPECT_EQ(calls, (Calls{"disable", "destroy"})) << "no more steps once marked; removed at the end";
    EXPECT_FALSE(ref);
    EXPECT_EQ(obj.components().size(), 1u);
    EXPECT_EQ(obj.GetComponent<Lamp>(), &neighbour);
    // Ninety frames are 1.5 s, past the 1 s at which the removed lamp's Flash was due. The
    // neighbour's list was cleared after its start, so it holds 1 + 90 frame entries.
    Step(90);
    EXPECT_EQ(neighbourCalls.size(), 91u) << "the neighbour goes on";
    EXPECT_TRUE(Log::Errors().empty()) << "the removed component's delayed call went with it";
}

}  // namespace
}  // namespace squish
