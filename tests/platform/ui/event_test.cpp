/*
 * Exercises the listener list of Event, above all changes made to it while it is being invoked,
 * and binding a button click to a component's operation by name. The plain event tests need no
 * engine, while the last test does, because its target is a component that gets destroyed.
 */
#include "platform/ui/event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/log.h"
#include "platform/ui/selectable.h"
#include "tests/platform/ui/ui_test_fixture.h"

namespace squish {
namespace {

using test::At;
using test::UiTest;

TEST(UiEvent, ListenersMayRemoveThemselvesAndAddOthersWhileInvoked) {
    Event<int> e;
    std::vector<std::string> calls;
    // Declared before the listener because the lambda reads it by reference when it runs, by which
    // time AddListener has returned the id.
    int self = 0;
    self = e.AddListener([&](int v) {
        calls.push_back("once" + std::to_string(v));
        e.RemoveListener(self);
        e.AddListener([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    const int keep = e.AddListener([&](int v) { calls.push_back("keep" + std::to_string(v)); });
    EXPECT_NE(self, keep);

    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"once1", "keep1"})) << "added listeners wait for the next Invoke";
    // The listener added during the first call runs last, after the one that was already there.
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"once1", "keep1", "keep2", "late2"}));
    EXPECT_EQ(e.listenerCount(), 2);

    e.RemoveListener(keep);
    e.RemoveListener(12345);  // unknown ids are ignored
    calls.clear();
    e.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"late3"}));
    e.RemoveAllListeners();
    e.Invoke(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"late3"}));
    EXPECT_EQ(e.listenerCount(), 0);
}

TEST(UiEvent, ListenerRemovingAllDuringInvokeStopsTheRest) {
    Event<> e;
    int later = 0;
    // Registered first, so the second listener is still waiting its turn when the list is emptied
    // and must be skipped.
    e.AddListener([&] { e.RemoveAllListeners(); });
    e.AddListener([&] { ++later; });
    e.Invoke();
    EXPECT_EQ(later, 0);
}

struct Counter : Component {
    int count = 0;
    void Bump() { ++count; }
    std::span<const Operation> Operations() const override {
        // Static storage keeps the table alive after the returned span leaves the function.
        static constexpr Operation kOps[] = {SQUISH_OP(Counter, Bump)};
        return kOps;
    }
};

TEST_F(UiTest, OperationCallRunsAPublishedOperationWhileItsTargetLives) {
    Counter& counter = engine->CreateObject("counter").AddComponent<Counter>();
    Button& button = Make<Button>("button", MakeCanvas(), At(0, 0, 10, 10));
    button.onClick.AddListener(OperationCall(counter, "Bump"));
    // An unknown name must log an error and leave the other listener working, so the press below
    // counts exactly once.
    button.onClick.AddListener(OperationCall(counter, "Missing"));
    button.Press();
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(Log::Contains("publishes no operation 'Missing'"));
    // The counter reference is dead from here on, so the test may press the button but not read
    // the count.
    engine->Destroy(counter.gameObject());
    Step();
    button.Press();  // the target is gone: nothing happens, nothing crashes
}

}  // namespace
}  // namespace squish
