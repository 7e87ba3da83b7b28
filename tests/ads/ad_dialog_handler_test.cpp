/*
 * Checks how AdDialogHandler switches menu buttons, a dialog and a promotion banner. SetUp builds
 * a new scene for each test; the tests call the handler directly, step frames and then read the
 * enabled and active flags. Showing and hiding change the buttons within the call, while the
 * dialog and banner follow after 1 s or 0.5 s of scaled game time. Whether the banner moves at all
 * depends on a stored preference, which the tests write before they call the handler.
 */
#include "ads/ad_dialog_handler.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "ads/clicked_detactor_ads.h"
#include "platform/physics.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// A menu with three buttons (a full tap-detector button, one with a collider only, one bare),
// the dialog panel (hidden) and the promotion banner (shown from the start).
class AdDialog : public test::EngineTest {
protected:
    void SetUp() override {
        GameObject& full = engine->CreateObject("Play");
        fullCollider = &full.AddComponent<BoxCollider2D>();
        fullDetector = &full.AddComponent<ClickedDetactorAds>();
        GameObject& colliderOnly = engine->CreateObject("Rate");
        onlyCollider = &colliderOnly.AddComponent<BoxCollider2D>();
        GameObject& bare = engine->CreateObject("Label");
        dialog = &engine->CreateObject("Ad Dialog");
        dialog->SetActive(false);
        banner = &engine->CreateObject("Promotion Banner");
        handler = &engine->CreateObject("Ad Dialog Handler").AddComponent<AdDialogHandler>();
        // The bare button and the null entry make the handler pass over missing components and a
        // missing object; the first test expects no logged error from either.
        handler->Buttons = {&full, &colliderOnly, &bare, nullptr};
        handler->mainBanner = banner;
        handler->adDialog = dialog;
    }
    // Seconds of game time at 60 frames a second.
    void Wait(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // ButtonsLive and ButtonsInert both need the three parts to agree, so a half-switched menu
    // satisfies neither. One is not the negation of the other.
    [[nodiscard]] bool ButtonsLive() const {
        return fullCollider->enabled() && fullDetector->enabled() && onlyCollider->enabled();
    }
    [[nodiscard]] bool ButtonsInert() const {
        return !fullCollider->enabled() && !fullDetector->enabled() && !onlyCollider->enabled();
    }

    BoxCollider2D* fullCollider = nullptr;
    ClickedDetactorAds* fullDetector = nullptr;
    BoxCollider2D* onlyCollider = nullptr;
    GameObject* dialog = nullptr;
    GameObject* banner = nullptr;
    AdDialogHandler* handler = nullptr;
};

TEST_F(AdDialog, ButtonsAreSwitchedForThePartsTheyHave) {
    handler->DisableAllButtons();
    EXPECT_TRUE(ButtonsInert());
    handler->EnableAllButons();
    EXPECT_TRUE(ButtonsLive());
    // Switching the detector off and on must not leave a second collider, although a detector adds
    // one to an object that has none.
    EXPECT_EQ(fullDetector->gameObject().GetComponents<BoxCollider2D>().size(), 1u);
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(AdDialog, ShowMakesTheButtonsInertAtOnceAndShowsTheDialogAfterOneSecond) {
    engine->prefs().SetString("CanShowPromotionBanner", "YES");
    handler->ShowAdDialogHelper();
    EXPECT_TRUE(ButtonsInert()) << "before the first frame";
    Wait(0.9f);
    EXPECT_TRUE(ButtonsInert());
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_TRUE(banner->activeSelf());
    // Wait(0.9f) ran 54 frames and this adds 9, so 63 frames or 1.05 s have passed, just beyond
    // the 1 s delay.
    Wait(0.15f);
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_FALSE(banner->activeSelf()) << "hidden with the dialog shown";
    EXPECT_TRUE(ButtonsInert());
}

TEST_F(AdDialog, HideMakesTheButtonsLiveAtOnceAndHidesTheDialogAfterHalfASecond) {
    engine->prefs().SetString("CanShowPromotionBanner", "YES");
    handler->ShowAdDialogHelper();
    Wait(1.1f);
    handler->HideAdDialogHelper();
    EXPECT_TRUE(ButtonsLive());
    Wait(0.4f);
    EXPECT_TRUE(dialog->activeSelf()) << "still open for the rest of the half second";
    EXPECT_FALSE(banner->activeSelf());
    Wait(0.15f);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_TRUE(ButtonsLive());
}

TEST_F(AdDialog, ShowAndHideStartedTogetherEachKeepTheirOwnTimes) {
    engine->prefs().SetString("CanShowPromotionBanner", "YES");
    handler->ShowAdDialogHelper();
    handler->HideAdDialogHelper();
    EXPECT_TRUE(ButtonsLive()) << "the hide routine's first step came last";
    // Hiding does not cancel the pending show. After 36 frames (0.6 s) the hide step has run on a
    // dialog that was still closed; 30 more reach 1.1 s, where the show step opens it.
    Wait(0.6f);
    EXPECT_FALSE(dialog->activeSelf());
    EXPECT_TRUE(banner->activeSelf());
    Wait(0.5f);
    EXPECT_TRUE(dialog->activeSelf()) << "the show routine's second step, at 1 s";
    EXPECT_FALSE(banner->activeSelf());
}

TEST_F(AdDialog, RoutinesStandStillWhileTheTimeScaleIsZero) {
    handler->ShowAdDialogHelper();
    // The routine has already started when time stops. The 120 frames that follow add nothing to
    // its delay, so it still needs a full second once the scale is back at 1.
    engine->time.timeScale = 0.0f;
    Wait(2.0f);
    EXPECT_FALSE(dialog->activeSelf());
    engine->time.timeScale = 1.0f;
    Wait(1.05f);
    EXPECT_TRUE(dialog->activeSelf());
}

// The promotion banner follows the dialog only where the stored switch is exactly "YES".
struct SwitchCase {
    const char* name;
    std::optional<std::string> stored;  // nothing: the key is absent
    bool bannerFollows;
};
// GoogleTest finds this overload by argument type and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class PromotionBannerSwitch : public AdDialog, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PromotionBannerSwitch, BannerFollowsTheDialogOnlyForYes) {
    const SwitchCase& c = GetParam();
    if (c.stored) engine->prefs().SetString("CanShowPromotionBanner", *c.stored);
    handler->ShowAdDialogHelper();
    Wait(1.1f);
    ASSERT_TRUE(dialog->activeSelf());
    EXPECT_EQ(banner->activeSelf(), !c.bannerFollows) << "while the dialog is open";

    // Without "YES" the banner is still visible from the start. Hiding it by hand means that it
    // can be active after the close only if the handler showed it.
    banner->SetActive(false);  // a banner hidden by the scene
    handler->HideAdDialogHelper();
    Wait(0.6f);
    ASSERT_FALSE(dialog->activeSelf());
    EXPECT_EQ(banner->activeSelf(), c.bannerFollows) << "after the dialog closed";

    banner->SetActive(true);
    // A Ref reads as none once its object is destroyed, and the Step below gives a pending
    // destruction its frame, so the check can tell hiding from destroying.
    const Ref<GameObject> kept = banner;
    handler->DestroyBanner();
    Step();
    ASSERT_TRUE(kept) << "hidden, not destroyed";
    EXPECT_EQ(banner->activeSelf(), !c.bannerFollows);
}

INSTANTIATE_TEST_SUITE_P(Stored, PromotionBannerSwitch,
                         ::testing::Values(SwitchCase{"Absent", std::nullopt, false}, SwitchCase{"Empty", "", false},
                                           SwitchCase{"LowerCase", "yes", false},
                                           SwitchCase{"Capitalised", "Yes", false},
                                           SwitchCase{"TrailingSpace", "YES ", false}, SwitchCase{"No", "NO", false},
                                           SwitchCase{"Yes", "YES", true}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace squish
