/*
 * Drives a row of five bubbles with finger and mouse input and checks when they pop, how many
 * sounds that plays and how a refill brings them back. MakeSheet builds the sheet and keeps
 * pointers to its bubbles and sound sources. Slide moves a finger frame by frame and adds up the
 * plays those sources start; Intact and Popped then read a bubble's state.
 */
#include "toys/bubble_wrap.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/render.h"
#include "tests/toys/toy_fixture.h"

namespace squish {
namespace {

// A sheet of one row of bubbles at x = -2, -1, 0, 1, 2 (radius 0.4), with `soundCount` pop sounds.
class BubbleWrapSheet : public test::ToyTest {
protected:
    static constexpr int kBubbles = 5;

    // Adds to bubbles and sources without emptying them, so a second call in one test needs both
    // cleared first. Build holds the creation steps back until the fields set here are in place.
    void MakeSheet(int soundCount) {
        Build([&](Engine& e) {
            GameObject& sheetObject = e.CreateObject("Sheet");
            sheet = &sheetObject.AddComponent<BubbleWrapParent>();
            for (int i = 0; i < soundCount; ++i) {
                sources.push_back(&AddSource(sheetObject));
                sheet->popSounds.emplace_back(sources.back());
            }
            for (int i = 0; i < kBubbles; ++i) {
                GameObject& b = e.CreateObject("Bubble " + std::to_string(i), &sheetObject.transform());
                // Bubble 0 lands at x = -2 and bubble 4 at x = 2; with radius 0.4, neighbours
                // leave a gap of 0.2.
                b.transform().localPosition = {static_cast<float>(i - 2), 0.0f, 0.0f};
                SpriteRenderer& r = b.AddComponent<SpriteRenderer>();
                r.sprite = intact;
                CircleCollider2D& c = b.AddComponent<CircleCollider2D>();
                c.radius = 0.4f;
                BubbleWrap& w = b.AddComponent<BubbleWrap>();
                w.renderer = &r;
                w.collider = &c;
                w.explodedBubble = popped;
                bubbles.push_back(&w);
            }
        });
    }
    // Slides the first finger from x = -3 to `toX` along y = 0 in steps of 0.1 units, one a frame;
    // returns the pop sounds played on the way.
    int Slide(float fromX, float toX) {
        int plays = 0;
        FingerDown({fromX, 0.0f});
        plays += StepAndCountPlays(sources);
        // A step of 0.1 is well under a bubble's width of 0.8, so none is jumped over. Repeated
        // adding rounds, so the loop may end just short of toX; the release goes to toX itself.
        const float step = toX > fromX ? 0.1f : -0.1f;
        for (float x = fromX + step; (step > 0 ? x <= toX : x >= toX); x += step) {
            FingerMove({x, 0.0f});
            plays += StepAndCountPlays(sources);
        }
        FingerUp({toX, 0.0f});
        plays += StepAndCountPlays(sources);
        return plays;
    }
    // Picture, collider and flag must all agree, so a bubble changed only in part is neither
    // Intact nor Popped.
    [[nodiscard]] bool Intact(int i) const {
        const BubbleWrap& b = *bubbles[static_cast<size_t>(i)];
        return b.renderer->sprite == intact && b.collider->enabled() && !b.popped();
    }
    [[nodiscard]] bool Popped(int i) const {
        const BubbleWrap& b = *bubbles[static_cast<size_t>(i)];
        return b.renderer->sprite == popped && !b.collider->enabled() && b.popped();
    }

    std::shared_ptr<Sprite> intact = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> popped = std::make_shared<Sprite>();
    BubbleWrapParent* sheet = nullptr;
    std::vector<BubbleWrap*> bubbles;
    std::vector<AudioSource*> sources;
};

TEST_F(BubbleWrapSheet, SlidingAcrossTheRowPopsEachBubbleOnceWithOneSoundEach) {
    for (int soundCount : {1, 4}) {
        SCOPED_TRACE("pop sounds: " + std::to_string(soundCount));
        bubbles.clear();
        sources.clear();
        MakeSheet(soundCount);
        EXPECT_EQ(Slide(-3.0f, 3.0f), kBubbles);
        for (int i = 0; i < kBubbles; ++i) EXPECT_TRUE(Popped(i)) << "bubble " << i;
        // Back over the popped bubbles: nothing more.
        EXPECT_EQ(Slide(3.0f, -3.0f), 0);
        // The old sheet has to go before the next pass builds another at the same place, or the
        // finger would meet both.
        engine->Destroy(sheet->gameObject());
        Step();
    }
}

TEST_F(BubbleWrapSheet, TheMousePointerPopsWithoutAPress) {
    MakeSheet(1);
    Step();
    MouseMove(Screen({-1.0f, 0.1f}).x, Screen({-1.0f, 0.1f}).y);
    EXPECT_EQ(StepAndCountPlays(sources), 1);
    EXPECT_TRUE(Popped(1));
    EXPECT_TRUE(Intact(0));
    EXPECT_TRUE(Intact(2));
    // Between two bubbles is no bubble.
    MouseMove(Screen({-1.5f, 0.0f}).x, Screen({-1.5f, 0.0f}).y);
    // x = -1.5 is 0.5 from both centres, beyond the radius of 0.4.
    EXPECT_EQ(StepAndCountPlays(sources), 0);
}

TEST_F(BubbleWrapSheet, RefillRestoresEveryBubbleSilentlyAndTheyPopAgain) {
    MakeSheet(2);
    Step();
    // The slide ends inside bubble 1, which reaches from -1.4 to -0.6, and short of bubble 2,
    // which begins at -0.4.
    EXPECT_EQ(Slide(-3.0f, -0.9f), 2);  // bubbles 0 and 1
    ASSERT_TRUE(Popped(0) && Popped(1));
    ASSERT_TRUE(Intact(2) && Intact(3) && Intact(4));
    // The refill button calls the sheet's published operation.
    EXPECT_EQ(sheet->gameObject().SendMessage("Reset"), 1);
    EXPECT_EQ(StepAndCountPlays(sources), 0);
    for (int i = 0; i < kBubbles; ++i) EXPECT_TRUE(Intact(i)) << "bubble " << i;
    EXPECT_EQ(Slide(-3.0f, 3.0f), kBubbles);
}

TEST_F(BubbleWrapSheet, AFingerAlreadyOnABubbleWhenTheSheetAppearsStillLeavesItsOwnPictureForTheRefill) {
    // The pop comes before the bubble's start-up, so the intact picture must be known by then, or
    // Reset would have only the popped one to put back.
    FingerDown({0.0f, 0.0f});
    MakeSheet(1);
    EXPECT_EQ(StepAndCountPlays(sources), 1);  // the first frame: pointer step before start-up
    ASSERT_TRUE(Popped(2));
    sheet->Reset();
    EXPECT_TRUE(Intact(2));
}

TEST_F(BubbleWrapSheet, HiddenSheetDoesNotPop) {
    MakeSheet(1);
    sheet->gameObject().SetActive(false);
    EXPECT_EQ(Slide(-3.0f, 3.0f), 0);
    sheet->gameObject().SetActive(true);
    for (int i = 0; i < kBubbles; ++i) EXPECT_TRUE(Intact(i));
}

}  // namespace
}  // namespace squish
