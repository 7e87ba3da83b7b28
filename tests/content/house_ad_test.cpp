// The house ad: a slime in the middle of a backdrop, the same pixels every time, and the program
// hands it to the simulated ad networks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/house_ad.h"
#include "content/textures.h"
#include "platform/ads.h"

namespace squish {
namespace {

TEST(HouseAd, ASlimeOfTheLookSitsOnTheBackdrop) {
    for (int look : {0, 3}) {
        SCOPED_TRACE(look);
        const auto picture = MakeHouseAdPicture(look, 320, 180);
        ASSERT_EQ(picture->width(), 320);
        ASSERT_EQ(picture->height(), 180);
        // A corner is the backdrop's lilac; the slime's middle carries its body colour.
        const Color corner = picture->GetPixel(2, 2);
        const Color middle = picture->GetPixel(200, 75);  // right of the highlight, above the shadow
        const Color body = PredefinedBodyStyle(look).base;
        const auto distance = [](Color a, Color b) {
            return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
        };
        EXPECT_LT(distance(middle, body), distance(corner, body)) << "the middle is the slime, not the backdrop";
        EXPECT_GT(distance(middle, corner), 0.1f);
    }
    EXPECT_NE(MakeHouseAdPicture(0, 64, 36)->pixels32()[64 * 18 + 32],
              MakeHouseAdPicture(3, 64, 36)->pixels32()[64 * 18 + 32])
        << "another look, another slime";
}

TEST(HouseAd, TheSameArgumentsGiveTheSamePixels) {
    const auto a = MakeHouseAdPicture(1, 96, 54), b = MakeHouseAdPicture(1, 96, 54);
    EXPECT_TRUE(std::equal(a->pixels32().begin(), a->pixels32().end(), b->pixels32().begin()));
}

// Installed at start, made only when the first full-screen ad shows it.
TEST(HouseAd, InstalledOnTheEnginesAdNetworksAndMadeWhenFirstShown) {
    Engine engine;
    AdOverlay& overlay = engine.GetSystem<AdNetworks>().overlay();
    InstallHouseAd(engine);
    EXPECT_EQ(overlay.houseAdPicture, nullptr) << "nothing made at start";
    ASSERT_TRUE(overlay.ShowInterstitial([] {}, [] {}));
    const auto& picture = overlay.houseAdPicture;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width() * 9, picture->height() * 16);
}

}  // namespace
}  // namespace squish
