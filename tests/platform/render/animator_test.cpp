/*
 * Checks how an Animator picks its current state, poses objects from callbacks or keyed curves,
 * and reports names it cannot resolve. Two tests build states by hand on a bare object; the
 * fixture tests build a small hierarchy and read back positions, scale and sprite alpha. Play acts
 * at the call, while parameters take effect when the engine runs a frame, so a frame follows
 * SetTrigger and SetBool. The log is shared static state, which is why tests that search it start
 * from a cleared one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

TEST(AnimatorStates, PlaySwitchesStateAndUnknownNamesAreLogged) {
    test::TempDir dir;
    Log::SetEcho(false);
    Log::Clear();
    Engine engine(dir.path());
    GameObject& object = engine.CreateObject("Panel");
    auto& animator = object.AddComponent<Animator>();
    std::vector<std::string> posed;
    for (const char* name : {"Open", "Close"})
        animator.states.push_back({name, 1.0f, false, [&posed, name](GameObject&, float t) {
                                       // Time zero marks entry into a state, so later samples add
                                       // nothing to the list. The name is captured by value
                                       // because the loop variable changes on the next pass.
                                       if (t == 0.0f) posed.push_back(name);
                                   }});
    animator.Play("Close");
    EXPECT_EQ(animator.currentState(), "Close");
    // The exact list also shows that "Open", though first in the vector, was not posed on the way.
    EXPECT_EQ(posed, (std::vector<std::string>{"Close"}));
    animator.Play("Fullscreen");
    EXPECT_EQ(animator.currentState(), "Close");
    EXPECT_TRUE(Log::Contains("Fullscreen"));
    EXPECT_TRUE(Log::Contains("Panel"));
}

TEST(AnimatorStates, TriggersAndBoolsDriveTransitions) {
    test::TempDir dir;
    Log::SetEcho(false);
    Engine engine(dir.path());
    auto& animator = engine.CreateObject("Strip").AddComponent<Animator>();
    animator.states = {{"Closed", 1.0f, false, {}}, {"Open", 1.0f, false, {}}};
    // Each transition waits for a different parameter, so a state change can be put down to the
    // one set just before the frame.
    animator.transitions = {{"Closed", "Open", "toggle", true}, {"Open", "Closed", "shut", true}};
    engine.RunFrame(0.1f);
    EXPECT_EQ(animator.currentState(), "Closed");  // the first state is the default
    animator.SetTrigger("toggle");
    engine.RunFrame(0.1f);
    EXPECT_EQ(animator.currentState(), "Open");
    EXPECT_FALSE(animator.GetTrigger("toggle"));  // consumed
    animator.SetBool("shut", true);
    engine.RunFrame(0.1f);
    EXPECT_EQ(animator.currentState(), "Closed");
}

// A panel with a child "Strip/Knob": "Open" slides the panel up and grows the knob over 0.5 s,
// "Close" puts both back at once.
class AnimatorTimeline : public test::EngineTest {
protected:
    void SetUp() override {
        Log::Clear();
        // Curve paths start at the object holding the Animator: an empty path is the panel itself,
        // and "Strip/Knob" walks down by child name.
        GameObject& panel = engine->CreateObject("Panel");
        GameObject& strip = engine->CreateObject("Strip", &panel.transform());
        knob = &engine->CreateObject("Knob", &strip.transform());
        knob->AddComponent<SpriteRenderer>();
        animator = &panel.AddComponent<Animator>();
        AnimatorState open{"Open", 0.5f, false, {}};
        open.curves.push_back({"", AnimatedProperty::LocalPosition, {{0.0f, {0, 0, 0}}, {0.5f, {0, 10, 0}}}, {}});
        open.curves.push_back(
            {"Strip/Knob", AnimatedProperty::LocalScale, {{0.0f, {1, 1, 1}}, {0.25f, {2, 2, 1}}}, {}});
        // Alpha uses only the first component of each key. The first key sits at 0.1 s, not zero,
        // so that the time before it can be tested.
        open.curves.push_back(
            {"Strip/Knob", AnimatedProperty::SpriteAlpha, {{0.1f, {0.2f, 0, 0}}, {0.3f, {1, 0, 0}}}, {}});
        AnimatorState closed{"Close", 0.5f, false, {}};
        closed.curves.push_back({"", AnimatedProperty::LocalPosition, {{0.0f, {0, -5, 0}}}, {}});
        closed.curves.push_back({"Strip/Knob", AnimatedProperty::LocalScale, {{0.0f, {1, 1, 1}}}, {}});
        // "Close" must come first, since the first state is the default one.
        animator->states = {closed, open};
    }
    [[nodiscard]] Vector3 Position() const { return animator->transform().localPosition; }
    [[nodiscard]] Vector3 KnobScale() const { return knob->transform().localScale; }
    [[nodiscard]] float KnobAlpha() const { return knob->GetComponent<SpriteRenderer>()->color.a; }
    GameObject* knob = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTimeline, AStatePlaysItsKeysAndSwitchingIsImmediate) {
    Step();
    EXPECT_EQ(Position(), (Vector3{0, -5, 0}));  // the default state's pose
    animator->Play("Open");
    EXPECT_EQ(Position(), (Vector3{0, 0, 0}));  // at once, before any frame
    EXPECT_EQ(KnobAlpha(), 0.2f);               // held before its first key
    struct Sample {
        float at;  // s into the state
        float y;
        float scale;
        float alpha;
    };
    float elapsed = 0.0f;
    // At 0.2 s: y = 10 * 0.2 / 0.5 = 4, scale = 1 + 0.2 / 0.25 = 1.8, alpha = 0.2 + 0.8 * 0.1 /
    // 0.2 = 0.6. The last sample lies past the 0.5 s length, where a state that does not loop
    // holds its final keys.
    for (const Sample s : {Sample{0.1f, 2.0f, 1.4f, 0.2f}, Sample{0.2f, 4.0f, 1.8f, 0.6f},
                           Sample{0.4f, 8.0f, 2.0f, 1.0f}, Sample{0.8f, 10.0f, 2.0f, 1.0f}}) {
        SCOPED_TRACE(s.at);
        // RunFrame takes a step, while the table holds times since the state began, hence the
        // difference.
        engine->RunFrame(s.at - elapsed);
        elapsed = s.at;
        EXPECT_NEAR(Position().y, s.y, 1e-4f);
        EXPECT_NEAR(KnobScale().x, s.scale, 1e-4f);
        EXPECT_EQ(KnobScale().z, 1.0f);
        EXPECT_NEAR(KnobAlpha(), s.alpha, 1e-4f);
    }
    animator->Play("Close");
    EXPECT_EQ(Position(), (Vector3{0, -5, 0}));
    EXPECT_EQ(KnobScale(), (Vector3{1, 1, 1}));
}

TEST_F(AnimatorTimeline, ALoopingStateWrapsItsTimelineAndAMissingPathIsReportedOnce) {
    AnimatorState spin{"Spin", 1.0f, true, {}};
    spin.curves.push_back({"", AnimatedProperty::LocalPosition, {{0.0f, {0, 0, 0}}, {1.0f, {4, 0, 0}}}, {}});
    spin.curves.push_back({"Strip/Nothing", AnimatedProperty::LocalScale, {{0.0f, {3, 3, 3}}}, {}});
    animator->states.push_back(spin);
    animator->Play("Spin");
    for (int i = 0; i < 5; ++i) engine->RunFrame(0.25f);  // 1.25 s: a quarter into the second play
    EXPECT_NEAR(Position().x, 1.0f, 1e-4f);
    int reported = 0;
    // The comparison adds 0 or 1 per log entry. Five frames sample the unresolved path, yet only
    // one entry may name it.
    for (const std::string& e : Log::Errors()) reported += e.find("Strip/Nothing") != std::string::npos;
    EXPECT_EQ(reported, 1);
}

}  // namespace
}  // namespace squish
