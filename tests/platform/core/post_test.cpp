// Engine::Post: calls from any thread run on the main thread at step 7, in the order posted.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/engine.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

using Calls = std::vector<std::string>;

// Posts from its Update and notes its frame steps, to place the posted calls in the frame.
class Poster : public Component {
public:
    explicit Poster(Calls& calls) : calls_(calls) {}
    void Update() override {
        calls_.push_back("frame");
        engine().Post([this] { calls_.push_back("posted"); });
    }
    void LateUpdate() override { calls_.push_back("late"); }

private:
    Calls& calls_;
};

class PostTest : public test::EngineTest {};

TEST_F(PostTest, CallsFromAnotherThreadRunOnTheMainThreadInOrder) {
    constexpr int kCalls = 200;
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread poster([&] {
        for (int i = 0; i < kCalls; ++i)
            engine->Post([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    });
    // Frames run while the other thread is still posting: every call arrives in one frame or another.
    while (static_cast<int>(order.size()) < kCalls && engine->frameCount() < 10000) {
        Step();
        if (engine->frameCount() == 3) poster.join();
    }
    if (poster.joinable()) poster.join();
    Step();
    ASSERT_EQ(static_cast<int>(order.size()), kCalls);
    for (int i = 0; i < kCalls; ++i) EXPECT_EQ(order[static_cast<size_t>(i)], i);
    for (std::thread::id id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(PostTest, RunsAfterUpdateBeforeLateUpdateAndNotBeforeAFrame) {
    Calls calls;
    engine->Post([&] { calls.push_back("between frames"); });
    EXPECT_TRUE(calls.empty()) << "a posted call waits for the frame";
    Build([&](Engine& e) { e.CreateObject("poster").AddComponent<Poster>(calls); });
    Step();
    EXPECT_EQ(calls, (Calls{"frame", "between frames", "posted", "late"}));
}

TEST_F(PostTest, CallPostedByAPostedCallWaitsForTheNextFrame) {
    Calls calls;
    engine->Post([&] {
        calls.push_back("first");
        engine->Post([&] { calls.push_back("second"); });
    });
    Step();
    EXPECT_EQ(calls, Calls{"first"});
    Step();
    EXPECT_EQ(calls, (Calls{"first", "second"}));
}

TEST_F(PostTest, CallCheckingARefToADestroyedComponentIsHarmless) {
    Calls calls;
    Poster* poster = nullptr;
    Build([&](Engine& e) { poster = &e.CreateObject("poster").AddComponent<Poster>(calls); });
    Ref<Poster> ref(poster);
    engine->Destroy(poster->gameObject());
    Step();  // removed at the end of this frame
    calls.clear();
    engine->Post([&, ref] {
        if (ref) calls.push_back("reached a destroyed component");
        calls.push_back("ran");
    });
    Step();
    EXPECT_EQ(calls, Calls{"ran"});
}

}  // namespace
}  // namespace squish
