/*
 * Checks the layout and behaviour of the overlay that draws full-screen ads and the banner. The
 * layout tests run once per screen size: they set the screen, show an ad, let a frame pass and
 * compare the resulting rectangles in screen pixels. The others cover how a full-screen ad shares
 * input with the game's interface, which picture it shows, and that the banner outlives a scene
 * change. Only one full-screen ad can be up at a time, so those tests call Dismiss before they
 * show another.
 */
#include "platform/ads/ad_overlay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/ui/event_system.h"
#include "tests/platform/ads/ads_test_fixture.h"
#include "tests/platform/ui/ui_test_fixture.h"

namespace squish {
namespace {

using test::AdsTest;

struct ScreenCase {
    const char* name;
    int width;
    int height;
};

// GoogleTest finds this overload by its name and uses it to print the parameter; without it, a
// failure would show the struct's raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) { *os << c.name; }

class OverlayLayout : public AdsTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    // The size is set before an ad is shown, so the layout is worked out for the screen under
    // test.
    void SetUp() override {
        engine->screen.width = GetParam().width;
        engine->screen.height = GetParam().height;
    }
    [[nodiscard]] Rect Screen() const {
        return {0.0f, 0.0f, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    }
    // Allows a thousandth of a pixel on each side, since scaled edges may be off by float
    // rounding.
    static bool Inside(const Rect& inner, const Rect& outer) {
        return inner.xMin() >= outer.xMin() - 1e-3f && inner.yMin() >= outer.yMin() - 1e-3f &&
               inner.xMax() <= outer.xMax() + 1e-3f && inner.yMax() <= outer.yMax() + 1e-3f;
    }
};

TEST_P(OverlayLayout, FullScreenAdCoversTheScreenWithEveryPartOnIt) {
    ASSERT_TRUE(overlay().ShowVideo(false, [](bool) {}));
    Frames(1);
    Rect screen = Screen();
    test::ExpectRect(ScreenRectOf(*overlay().blocker()), 0, 0, screen.width, screen.height);
    EXPECT_TRUE(overlay().blocker()->raycastTarget);
    // The canvas scales by the side that is shorter against the 1280 x 720 reference.
    float scale = std::min(screen.width / 1280.0f, screen.height / 720.0f);
    // On the 720 x 1280 portrait screen the scale is min(0.5625, 1.78) = 0.5625, so the button is
    // 40.5 px wide and 13.5 px from the right and top edges.
    Rect close = ScreenRectOf(*overlay().closeButton());
    EXPECT_TRUE(Inside(close, screen));
    EXPECT_NEAR(close.xMax(), screen.width - 24.0f * scale, 1e-3f) << "in the top right corner";
    EXPECT_NEAR(close.yMax(), screen.height - 24.0f * scale, 1e-3f);
    EXPECT_NEAR(close.width, 72.0f * scale, 1e-3f);
    Rect bar = ScreenRectOf(*overlay().progressBar());
    EXPECT_TRUE(Inside(bar, screen));
    EXPECT_LT(bar.yMax(), screen.height * 0.2f) << "along the bottom";
    // The bar stretches with the screen and leaves a fixed 160 reference units free: in portrait
    // that is 720 - 90 = 630 px.
    EXPECT_NEAR(bar.width, screen.width - 160.0f * scale, 1e-3f);
    EXPECT_TRUE(Inside(overlay().picture()->DrawRect(), screen));
    EXPECT_TRUE(Inside(ScreenRectOf(*overlay().caption()), screen));
    EXPECT_GT(overlay().fullScreenCanvas()->sortingOrder, 30000);
}

TEST_P(OverlayLayout, BannerIsAFullWidthStripAtTheBottom) {
    overlay().ShowBanner();
    Frames(1);
    // The banner scales with the screen's height alone, unlike the full-screen ad: in portrait its
    // factor is 1280 / 720 = 1.78, not 0.5625.
    float height = AdOverlay::kBannerHeight * static_cast<float>(GetParam().height) / 720.0f;
    test::ExpectRect(ScreenRectOf(*overlay().bannerStrip()), 0, 0, Screen().width, height);
    // The lower sorting order keeps the banner beneath a full-screen ad.
    EXPECT_LT(overlay().bannerCanvas()->sortingOrder, AdOverlay::kFullScreenSortingOrder);
    overlay().HideBanner();
    EXPECT_FALSE(overlay().bannerShown());
}

INSTANTIATE_TEST_SUITE_P(Screens, OverlayLayout,
                         ::testing::Values(ScreenCase{"Reference", 1280, 720}, ScreenCase{"FullHd", 1920, 1080},
                                           ScreenCase{"TallPhone", 2400, 1080}, ScreenCase{"Portrait", 720, 1280}),
                         [](const ::testing::TestParamInfo<ScreenCase>& i) { return std::string(i.param.name); });

TEST_F(AdsTest, FullScreenAdTakesTheInterfacesTouchesButNotTheRawInput) {
    GameObject& canvasObject = engine->CreateObject("GameCanvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    GameObject& buttonObject = engine->CreateObject("GameButton", &canvas.transform());
    RectTransform& rect = RectTransform::Of(buttonObject);
    rect.anchorMin = rect.anchorMax = {0.5f, 0.5f};
    // Large enough to lie under the point (100, 100), so that only the ad can keep the clicks
    // below from reaching the button.
    rect.sizeDelta = {1280, 720};
    buttonObject.AddComponent<Image>();
    Button& button = buttonObject.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });

    ASSERT_TRUE(overlay().ShowInterstitial([] {}, [] {}));
    MouseDown(100, 100);  // a corner of the screen, away from the house ad's picture
    Frames(1);
    EXPECT_TRUE(engine->input.GetMouseButtonDown(0)) << "the game's raw readers still see the press";
    MouseUp(100, 100);
    // A click needs both the press and the release, so the count is read only after both have been
    // through a frame.
    Frames(1);
    EXPECT_EQ(clicks, 0);
    // The blocker itself is hit, so the interface's touch is caught by the ad and does not just
    // fall into a gap.
    EXPECT_EQ(engine->GetSystem<UiEventSystem>().Raycast({100, 100}), overlay().blocker());

    overlay().Dismiss();
    // The centre of this rectangle is (100, 100), the same point as before. The click now arrives,
    // which shows that it was the ad that held back the first one.
    ClickAt({90, 90, 20, 20});
    EXPECT_EQ(clicks, 1);
}

TEST_F(AdsTest, HousePictureIsTheTextureGivenElseAPlainColour) {
    ASSERT_TRUE(overlay().ShowInterstitial([] {}, [] {}));
    EXPECT_EQ(overlay().picture()->sprite, nullptr);
    overlay().Dismiss();
    auto texture = std::make_shared<Texture2D>(64, 32);
    // Set between two showings, because the picture is taken up when an ad is shown.
    overlay().houseAdPicture = texture;
    ASSERT_TRUE(overlay().ShowInterstitial([] {}, [] {}));
    ASSERT_NE(overlay().picture()->sprite, nullptr);
    // Compares the pointers: the sprite refers to the given texture itself, not to a copy.
    EXPECT_EQ(overlay().picture()->sprite->texture, texture);
    // The interstitial shown above is still up, so the video is refused through the return value.
    EXPECT_FALSE(overlay().ShowVideo(false, [](bool) {})) << "one full-screen ad at a time";
}

TEST_F(AdsTest, OverlaySurvivesASceneLoad) {
    // Both scenes are empty, so whatever is found after the second load was not built by scene B
    // and must have survived the change.
    engine->SetBuildScenes({{"A", [](Engine&) {}}, {"B", [](Engine&) {}}});
    engine->LoadSceneNow("A");
    overlay().ShowBanner();
    engine->LoadSceneNow("B");
    EXPECT_TRUE(overlay().bannerShown());
    EXPECT_NE(engine->Find(AdOverlay::kRootName), nullptr);
}

}  // namespace
}  // namespace squish
