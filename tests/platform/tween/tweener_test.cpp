/*
 * Drives the tween system through whole engine frames and checks the values it leaves on canvas
 * groups and rectangles. A test sets the starting value, starts a tween with settings from Over,
 * advances time with Step and then reads the component. Tweens start from the value present at the
 * call, so the start must be assigned first. Easing samples, the choice of clock, completion
 * callbacks, cancelling and the loss of a target are covered.
 */
#include "platform/tween/tweener.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/canvas_group.h"
#include "platform/ui/rect_transform.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// An empty onComplete is the default, so tests that pass none also show that a tween can finish
// without a callback.
TweenSettings Over(float duration, Ease ease = Ease::Linear, TweenClock clock = TweenClock::Game,
                   std::function<void()> onComplete = {}) {
    TweenSettings s;
    s.duration = duration;
    s.ease = ease;
    s.clock = clock;
    s.onComplete = std::move(onComplete);
    return s;
}

class TweenTest : public test::EngineTest {
protected:
    CanvasGroup& MakeGroup(float alpha) {
        CanvasGroup& group = engine->CreateObject("group").AddComponent<CanvasGroup>();
        group.alpha = alpha;
        return group;
    }
    Tweener& tweener() { return engine->GetSystem<Tweener>(); }
};

// Values at a quarter, half, three quarters and the whole of the duration, worked out by hand.
struct EaseCase {
    // Labels both the generated test and its failure output, so it must be unique in the suite and
    // hold only characters valid in a test name.
    const char* name;
    Ease ease;
    // Fractions of the way from start to target, so InQuad at a quarter is 0.25 * 0.25 = 0.0625.
    // They may exceed 1 where a curve overshoots.
    float at[4];
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the struct.
void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }

class EaseSamples : public TweenTest, public ::testing::WithParamInterface<EaseCase> {};

// The target is 2 rather than 1, so a result that was not scaled by the distance, or was clamped
// to 1, would fail. OutBack at half time must read 2 * 1.087698 = 2.175396, beyond the target.
TEST_P(EaseSamples, FadeReachesEachSampleOnTime) {
    const EaseCase& c = GetParam();
    CanvasGroup& group = MakeGroup(0.0f);
    tweener().FadeAlpha(group, 2.0f, Over(1.0f, c.ease));
    for (int i = 0; i < 4; ++i) {
        Step(1, 0.25f);
        EXPECT_NEAR(group.alpha, 2.0f * c.at[i], 1e-5f) << "at " << 0.25f * static_cast<float>(i + 1) << " s";
    }
    // A fifth step takes the clock to 1.25 s, past the end of the 1 s fade.
    Step(1, 0.25f);
    EXPECT_FLOAT_EQ(group.alpha, 2.0f) << "stays at the target once done";
}

INSTANTIATE_TEST_SUITE_P(Tween, EaseSamples,
                         ::testing::Values(EaseCase{"Linear", Ease::Linear, {0.25f, 0.5f, 0.75f, 1.0f}},
                                           EaseCase{"InQuad", Ease::InQuad, {0.0625f, 0.25f, 0.5625f, 1.0f}},
                                           EaseCase{"OutQuad", Ease::OutQuad, {0.4375f, 0.75f, 0.9375f, 1.0f}},
                                           EaseCase{"InOutQuad", Ease::InOutQuad, {0.125f, 0.5f, 0.875f, 1.0f}},
                                           EaseCase{"InCubic", Ease::InCubic, {0.015625f, 0.125f, 0.421875f, 1.0f}},
                                           EaseCase{"OutCubic", Ease::OutCubic, {0.578125f, 0.875f, 0.984375f, 1.0f}},
                                           EaseCase{"InOutCubic", Ease::InOutCubic, {0.0625f, 0.5f, 0.9375f, 1.0f}},
                                           EaseCase{"OutBack", Ease::OutBack, {0.817410f, 1.087698f, 1.064137f, 1.0f}}),
                         [](const ::testing::TestParamInfo<EaseCase>& i) { return std::string(i.param.name); });

TEST_F(TweenTest, ResizeStartsFromThePresentSizeAndFollowsItsClock) {
    struct Case {
        TweenClock clock;
        Vector2 expected;  // after 0.5 s of real time at timeScale 0
    };
    for (Case c : {Case{TweenClock::Game, {100.0f, 20.0f}}, Case{TweenClock::Unscaled, {200.0f, 40.0f}}}) {
        RectTransform& rect = engine->CreateObject("rect").AddComponent<RectTransform>();
        rect.sizeDelta = {100.0f, 20.0f};
        // With game time stopped, the Game tween must hold at 100 x 20, while the Unscaled one
        // covers half its way: 100 + 0.5 * 200 = 200 and 20 + 0.5 * 40 = 40.
        engine->time.timeScale = 0.0f;
        tweener().ResizeRect(rect, {300.0f, 60.0f}, Over(1.0f, Ease::Linear, c.clock));
        Step(2, 0.25f);
        EXPECT_FLOAT_EQ(rect.sizeDelta.x, c.expected.x) << static_cast<int>(c.clock);
        EXPECT_FLOAT_EQ(rect.sizeDelta.y, c.expected.y) << static_cast<int>(c.clock);
        // Restoring the scale also keeps the stopped clock from leaking into the next pass of the
        // loop.
        engine->time.timeScale = 1.0f;
        Step(2, 0.25f);  // game time moves again: both go on from where they stood
        EXPECT_GT(rect.sizeDelta.x, c.expected.x);
    }
}

TEST_F(TweenTest, CompletionRunsOnceAfterTheLastValueIsSet) {
    CanvasGroup& group = MakeGroup(1.0f);
    std::vector<float> seenAtCompletion;
    TweenId id = tweener().FadeAlpha(
        group, 0.0f, Over(0.5f, Ease::OutCubic, TweenClock::Game, [&] { seenAtCompletion.push_back(group.alpha); }));
    EXPECT_TRUE(tweener().IsRunning(id));
    // Two steps reach 0.4 s of 0.5 s, so nothing may have completed. The next one overshoots to
    // 0.6 s and must still land exactly on 0.
    Step(2, 0.2f);
    EXPECT_TRUE(seenAtCompletion.empty());
    Step(1, 0.2f);
    // Extra frames after the end would add a second entry if the callback ran again.
    Step(3, 0.2f);
    EXPECT_EQ(seenAtCompletion, std::vector<float>{0.0f});
    EXPECT_FALSE(tweener().IsRunning(id));
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
    CanvasGroup& group = MakeGroup(0.0f);
    std::vector<std::string> done;
    // Both callbacks capture by reference, so the locals must outlive the two fades.
    tweener().FadeAlpha(group, 1.0f, Over(0.1f, Ease::Linear, TweenClock::Game, [&] {
                            done.push_back("in");
                            tweener().FadeAlpha(group, 0.0f, Over(0.1f, Ease::Linear, TweenClock::Game, [&] {
                                                    done.push_back("out");
                                                }));
                        }));
    Step(1, 0.1f);
    // The fade started inside the callback has not moved alpha yet in this frame. Half of its 0.1
    // s later, alpha is 0.5.
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    EXPECT_EQ(done, std::vector<std::string>{"in"});
    Step(1, 0.05f);
    EXPECT_FLOAT_EQ(group.alpha, 0.5f);
    Step(1, 0.05f);
    EXPECT_EQ(done, (std::vector<std::string>{"in", "out"}));
}

TEST_F(TweenTest, CancelStopsWhereItIsWithoutCompletion) {
    CanvasGroup& group = MakeGroup(0.0f);
    CanvasGroup& other = MakeGroup(0.0f);
    int completions = 0;
    TweenId id = tweener().FadeAlpha(group, 1.0f, Over(1.0f, Ease::Linear, TweenClock::Game, [&] { ++completions; }));
    tweener().FadeAlpha(other, 1.0f, Over(1.0f, Ease::Linear, TweenClock::Game, [&] { ++completions; }));
    Step(1, 0.25f);
    tweener().Cancel(id);
    tweener().Cancel(id + 100);  // unknown ids are ignored
    // This takes the clock to 1.25 s, enough for the other fade to finish, while the cancelled one
    // stays at its 0.25 s value.
    Step(4, 0.25f);
    EXPECT_FLOAT_EQ(group.alpha, 0.25f);
    EXPECT_FLOAT_EQ(other.alpha, 1.0f);
    EXPECT_EQ(completions, 1) << "only the tween left running completes";
}

TEST_F(TweenTest, DestroyedTargetEndsQuietly) {
    CanvasGroup& group = MakeGroup(0.0f);
    int completions = 0;
    TweenId id = tweener().FadeAlpha(group, 1.0f, Over(1.0f, Ease::Linear, TweenClock::Game, [&] { ++completions; }));
    Step(1, 0.25f);
    engine->Destroy(group.gameObject());
    // Runs to 1.75 s, well past the planned end, so a completion that was merely delayed would
    // show. The group reference must not be used after the Destroy.
    Step(6, 0.25f);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(tweener().IsRunning(id));
    EXPECT_EQ(tweener().runningCount(), 0);
    EXPECT_TRUE(Log::Errors().empty());
}

}  // namespace
}  // namespace squish
