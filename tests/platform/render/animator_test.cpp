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
                                       if (t == 0.0f) posed.push_back(name);
                                   }});
    animator.Play("Close");
    EXPECT_EQ(animator.currentState(), "Close");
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

}  // namespace
}  // namespace squish
