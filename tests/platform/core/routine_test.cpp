/*
 * Checks when a component's coroutines and delayed calls run and what ends them. StartCoroutine
 * runs a routine up to its first wait, each Step runs frames that resume it, and the routine
 * leaves its trace in seen, ticks or a count that the test compares. The expected numbers are
 * exact frame counts, so an added or moved Step shifts them. Make runs no frame: a routine started
 * before the first Step begins at frame 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

class Blinker : public Component {
public:
    std::vector<std::string> seen;
    // Notes the frame in which each kind of wait ends. 0.49 s lies between 29 frames of 1/60 s
    // (0.4833) and 30 (0.5), so the expected frame does not hang on rounding at an exact multiple.
    Routine Run() {
        seen.push_back("begin@" + std::to_string(engine().frameCount()));
        co_await NextFrame{};
        seen.push_back("next@" + std::to_string(engine().frameCount()));
        co_await Seconds{0.49f};
        seen.push_back("seconds@" + std::to_string(engine().frameCount()));
        co_await EndOfFrame{};
        seen.push_back("end@" + std::to_string(engine().frameCount()));
    }
    // Ticks once at the start and once in each frame that resumes it, so n frames after the start
    // ticks is n + 1.
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    void Tick() { ++invoked; }
    // The table through which Invoke finds Tick by its name. It is static because the returned
    // span only points at it.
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
    // Frame 1 ends the NextFrame wait and begins the wait for seconds; frame 2 already counts
    // towards it. The 120 frames at scale zero must add nothing to that.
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
    // 4 here: one tick at the start and three frames. The disabled frames bring it to 7, where it
    // must stay after deactivation, even once the object is active again.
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
    // Forever() by itself only makes the routine; its body waits for StartCoroutine. So a refused
    // start leaves ticks at 0, without even the first tick.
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
    // At 60 frames a second, six frames are 0.1 s and calls are due at 0, 0.045 and 0.09 s.
    // Counting each interval from the frame that made the last call, not from its due time, would
    // fit only two.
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

// Counts into a number the test keeps, so the count can be read after the component is gone.
class Counter : public Component {
public:
    explicit Counter(int& count) : count_(count) {}
    Routine Forever() {
        for (;;) {
            ++count_;
            co_await NextFrame{};
        }
    }

private:
    int& count_;
};

TEST_F(Routines, StopAllCoroutinesStopsOnlyThatComponents) {
    Blinker& a = Make();
    Blinker& b = Make();
    a.StartCoroutine(a.Forever());
    a.StartCoroutine(a.Forever());
    b.StartCoroutine(b.Forever());
    Step(2);
    // Two routines with a tick each at the start and two more in the frames: 2 * 3 = 6.
    EXPECT_EQ(a.ticks, 6);
    EXPECT_EQ(b.ticks, 3);
    a.StopAllCoroutines();
    Step(3);
    EXPECT_EQ(a.ticks, 6);
    EXPECT_EQ(b.ticks, 6);
    a.StartCoroutine(a.Forever());
    Step();
    EXPECT_EQ(a.ticks, 8) << "a stopped component can start new routines";
}

// Stopping from inside the routine that runs: it is dropped once it reaches its wait.
TEST_F(Routines, ARoutineThatStopsItsOwnRoutinesEndsAtItsWait) {
    Blinker& b = Make();
    b.StartCoroutine(b.Forever());
    // The component comes as a parameter, which the coroutine keeps itself; a capture would live
    // in the lambda object and tie the routine to its lifetime.
    auto quitter = [](Blinker& owner) -> Routine {
        owner.seen.push_back("before");
        owner.StopAllCoroutines();
        owner.seen.push_back("still running");
        co_await NextFrame{};
        owner.seen.push_back("after");
    };
    b.StartCoroutine(quitter(b));
    EXPECT_EQ(b.seen, (std::vector<std::string>{"before", "still running"}));
    Step(3);
    EXPECT_EQ(b.seen, (std::vector<std::string>{"before", "still running"}));
    EXPECT_EQ(b.ticks, 1) << "the component's other routine stopped too";
}

TEST_F(Routines, ARoutineEndsWithItsComponent) {
    int count = 0;
    GameObject& obj = engine->CreateObject("counter");
    Counter& counter = obj.AddComponent<Counter>(count);
    counter.StartCoroutine(counter.Forever());
    Step(2);
    engine->Destroy(obj);
    // The component is removed at the end of this frame, so its routine may still tick in it. The
    // count is therefore read after the Step, and the check below asks for at least 3: one at the
    // start and two frames.
    Step();
    const int atRemoval = count;
    Step(5);
    EXPECT_EQ(count, atRemoval) << "never resumed once its component is gone";
    EXPECT_GE(atRemoval, 3);
}

TEST_F(Routines, AWaitOnABackgroundLoadEndsTheFrameAfterTheSceneIsIn) {
    engine->SetBuildScenes(
        {{"Boot", [](Engine& e) { e.CreateObject("boot"); }}, {"Menu", [](Engine& e) { e.CreateObject("menu"); }}});
    engine->LoadSceneNow("Boot");
    Blinker& b = Make();
    // Loading Menu replaces the scene; without this the component would go with the old one, and
    // its routine with it.
    engine->DontDestroyOnLoad(b.gameObject());
    std::shared_ptr<AsyncOperation> load;
    // Hands the operation out before waiting on it. As the routine runs at once up to that wait,
    // load is set when StartCoroutine returns.
    auto waiter = [](Blinker& owner, std::shared_ptr<AsyncOperation>& out) -> Routine {
        out = owner.engine().LoadSceneAsync("Menu");
        co_await out;
        owner.seen.push_back("loaded@" + std::to_string(owner.engine().frameCount()) + " in " +
                             owner.engine().activeScene().name);
    };
    Step();  // frame 1
    b.StartCoroutine(waiter(b, load));
    ASSERT_TRUE(load);
    int doneAt = 0;
    // frame keeps step with the engine's frame count, which is 1 before the loop. It ends once the
    // routine has resumed, or after frame 6 if it never does.
    for (int frame = 2; frame <= 6 && b.seen.empty(); ++frame) {
        Step();
        if (load->isDone() && doneAt == 0) doneAt = frame;
        // Until the load reports done, the routine must not have resumed.
        if (doneAt == 0) {
            EXPECT_TRUE(b.seen.empty()) << "frame " << frame;
        }
    }
    EXPECT_EQ(doneAt, 3) << "asked between frames 1 and 2: in place at the end of frame 3";
    EXPECT_EQ(b.seen, std::vector<std::string>{"loaded@4 in Menu"});
}

TEST_F(Routines, AWaitOnALoadThatFailedEndsOnTheNextFrame) {
    Blinker& b = Make();
    auto waiter = [](Blinker& owner) -> Routine {
        co_await owner.engine().LoadSceneAsync("Nowhere");
        owner.seen.push_back("on@" + std::to_string(owner.engine().frameCount()));
    };
    Step();
    b.StartCoroutine(waiter(b));
    // Checked before the Step: the failure is logged during the call itself, while the wait still
    // lasts until frame 2.
    EXPECT_TRUE(Log::Contains("Nowhere"));
    Step();
    EXPECT_EQ(b.seen, std::vector<std::string>{"on@2"});
}

}  // namespace
}  // namespace squish
