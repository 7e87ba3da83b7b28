/*
 * Checks the pop-up host WatchVideo and the WatchVideoCaller that messages it. Most tests load
 * "Menu", step once so that the host starts, then load "Play" or call the component directly. The
 * host persists across loads, so loading "Menu" again adds a second one. The saved camera position
 * and the canvas name are static, shared by all hosts, while the pause flag and the watched marks
 * live in the engine's preferences.
 */
#include "ads/watch_video.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/render.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Counts the "ShowRewardedAd" messages its object receives.
struct AdProbe : Component {
    // Points at the fixture's counter, so the count does not depend on this object. It must be set
    // before the first message, since the handler dereferences it unchecked.
    int* received = nullptr;
    void ShowRewardedAd() { ++*received; }
    std::span<const Operation> Operations() const override {
        // Static, so the span handed back still refers to live storage after the return.
        static constexpr Operation kOps[] = {SQUISH_OP(AdProbe, ShowRewardedAd)};
        return kOps;
    }
};

// Differs from the menu camera's {0, 0, -10} and from kPanel, so a compared position tells which
// camera was read and whether it had moved.
constexpr Vector3 kPlayCamera{0, 1, -10};
constexpr Vector3 kPanel{0, 40, -10};  // where the pop-up's panel stands in the world

Camera& MakeMainCamera(Engine& engine, Vector3 at) {
    GameObject& cam = engine.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().localPosition = at;
    return cam.AddComponent<Camera>();
}

// "Menu" carries the host "RewardedVideoCaller" with three children (the third, the pop-up,
// hidden); "Play" carries only a camera.
class PopUpHost : public test::EngineTest {
protected:
    void SetUp() override {
        // Captures the fixture because BuildMenu reads canvasName and deleteAll at each load: a
        // test changes them first, then loads "Menu".
        engine->SetBuildScenes({{"Menu", [this](Engine& e) { BuildMenu(e); }},
                                {"Play", [](Engine& e) { MakeMainCamera(e, kPlayCamera); }}});
    }
    void BuildMenu(Engine& e) {
        MakeMainCamera(e, {0, 0, -10});
        GameObject& host = e.CreateObject(std::string(WatchVideo::kHostName));
        // The order matters: the pop-up must be made third, since the tests reach it as
        // GetChild(2).
        for (const char* child : {"Title", "Shade", "Pop-up"}) e.CreateObject(child, &host.transform());
        host.transform().GetChild(2).gameObject().SetActive(false);
        WatchVideo& video = host.AddComponent<WatchVideo>();
        // These fields are filled in after AddComponent but before the test's first step.
        video.positionOfPanel = kPanel;
        video.canvasName = canvasName;
        video.DeleteAllPlayerPrefabs = deleteAll;
        AdProbe& probe = host.AddComponent<AdProbe>();
        probe.received = &received;
    }
    [[nodiscard]] WatchVideo* Host() const { return engine->FindObjectOfType<WatchVideo>(); }
    [[nodiscard]] GameObject& PopUp() const { return Host()->transform().GetChild(2).gameObject(); }

    std::string canvasName = "Canvas";
    bool deleteAll = false;
    int received = 0;
};

TEST_F(PopUpHost, SurvivesSceneLoadsWithItsPopUp) {
    engine->LoadSceneNow("Menu");
    Step();
    // A Ref can be tested after the load, whereas a plain pointer could not tell whether the host
    // had been destroyed.
    const Ref<WatchVideo> host = Host();
    engine->LoadScene("Play");
    Step();
    EXPECT_EQ(engine->activeScene().name, "Play");
    ASSERT_TRUE(host);
    EXPECT_TRUE(host->gameObject().persistent());
    EXPECT_EQ(host->transform().childCount(), 3);
    EXPECT_EQ(engine->Find(WatchVideo::kHostName), &host->gameObject());
    EXPECT_EQ(engine->FindObjectsOfType<Camera>().size(), 1u) << "the menu's camera went with its scene";
}

TEST_F(PopUpHost, PausedFunShowsThePopUpAndMovesTheCameraToThePanelInTheNextScene) {
    engine->LoadSceneNow("Menu");
    Step();
    engine->LoadSceneNow("Play");
    Step();
    Host()->Paused_Fun();
    EXPECT_TRUE(PopUp().activeSelf());
    // The position must be saved before the camera moves: {0, 1, -10} is kept while the camera
    // itself ends at {0, 40, -10}. Saving afterwards would store the panel's place.
    EXPECT_EQ(WatchVideo::initialCamerPosition, kPlayCamera);
    EXPECT_EQ(Camera::main()->transform().position(), kPanel);
    EXPECT_EQ(engine->prefs().GetInt("pause"), 1);
    EXPECT_TRUE(Log::Errors().empty());

    // Kept across the next load, until the next pop-up opens.
    engine->LoadSceneNow("Play");
    Step();
    EXPECT_EQ(WatchVideo::initialCamerPosition, kPlayCamera);
    // Puts the new scene's camera somewhere new, so the second call must replace the stored {0, 1,
    // -10} to pass.
    Camera::main()->transform().localPosition = {3, 2, -10};
    Host()->Paused_Fun();
    EXPECT_EQ(WatchVideo::initialCamerPosition, (Vector3{3, 2, -10}));
}

TEST_F(PopUpHost, APopUpHostUnderAnotherNameShowsItsOwnPopUpToo) {
    engine->LoadSceneNow("Menu");
    Step();
    GameObject& other = engine->CreateObject("Settings Host");
    for (const char* child : {"a", "b", "Settings Pop-up"}) engine->CreateObject(child, &other.transform());
    other.transform().GetChild(2).gameObject().SetActive(false);
    WatchVideo& second = other.AddComponent<WatchVideo>();
    // Unlike the first host's kPanel, so the camera's final place shows that the called host's own
    // panel position is used.
    second.positionOfPanel = {7, 7, -10};
    Step();
    second.Paused_Fun();
    EXPECT_TRUE(PopUp().activeSelf()) << "the pop-up of \"RewardedVideoCaller\"";
    EXPECT_TRUE(other.transform().GetChild(2).gameObject().activeSelf());
    EXPECT_EQ(Camera::main()->transform().position(), (Vector3{7, 7, -10}));
}

TEST_F(PopUpHost, WithoutTheNamedHostPausedFunStopsBeforeTouchingTheCamera) {
    engine->LoadSceneNow("Menu");
    Step();
    WatchVideo* host = Host();
    // Host() finds by type and still works after this, but the search by name that Paused_Fun
    // makes no longer succeeds.
    host->gameObject().name = "Renamed";
    host->Paused_Fun();
    EXPECT_FALSE(PopUp().activeSelf());
    EXPECT_EQ(Camera::main()->transform().position(), (Vector3{0, 0, -10}));
    // The pause flag stays unwritten too, so a failed call does not leave the game marked as
    // paused.
    EXPECT_FALSE(engine->prefs().HasKey("pause"));
    EXPECT_EQ(Log::Errors().size(), 1u);
}

TEST_F(PopUpHost, TheHostStartedLastNamesTheCanvas) {
    // Holds only while no earlier host in the process has left its own name in this static field.
    EXPECT_EQ(WatchVideo::nameOfCanvas, "none") << "at launch";
    engine->LoadSceneNow("Menu");
    Step();
    EXPECT_EQ(WatchVideo::nameOfCanvas, "Canvas");
    engine->LoadSceneNow("Play");
    Step();
    EXPECT_EQ(WatchVideo::nameOfCanvas, "Canvas") << "kept across loads";
    // Read when "Menu" is built again below. The first host still holds "Canvas", so finding
    // "none" afterwards shows that the later start overwrote the name.
    canvasName = "none";
    engine->LoadSceneNow("Menu");  // a second host starts beside the first
    Step();
    EXPECT_EQ(engine->FindObjectsOfType<WatchVideo>().size(), 2u);
    EXPECT_EQ(WatchVideo::nameOfCanvas, "none");
}

TEST_F(PopUpHost, TheDeveloperSwitchDeletesEveryPreferenceAtStartUp) {
    // The off pass comes first and must keep both keys; the on pass stores them again and must
    // lose them. The preferences are written before the load because the deletion happens as the
    // host starts.
    for (const bool on : {false, true}) {
        deleteAll = on;
        engine->prefs().SetInt("SOUNDUNLOCKED3", 1);
        engine->prefs().SetString("CanShowPromotionBanner", "YES");
        engine->LoadSceneNow("Menu");
        Step();
        EXPECT_EQ(engine->prefs().HasKey("SOUNDUNLOCKED3"), !on) << on;
        EXPECT_EQ(engine->prefs().HasKey("CanShowPromotionBanner"), !on) << on;
    }
}

TEST_F(PopUpHost, CallerSendsShowRewardedAdOnlyToAnActiveHost) {
    engine->LoadSceneNow("Menu");
    Step();
    WatchVideoCaller& caller = engine->CreateObject("Item").AddComponent<WatchVideoCaller>();
    caller.RewardedVideoAdCaller();
    EXPECT_EQ(received, 1);
    Host()->gameObject().SetActive(false);
    caller.RewardedVideoAdCaller();
    // Still 1: the inactive host gets no message, and the next check shows that this is not
    // reported as an error.
    EXPECT_EQ(received, 1);
    EXPECT_TRUE(Log::Errors().empty());
}

// hasVideoWatched reads the integer preference named after the object's parent.
struct WatchedCase {
    const char* name;
    int parentValue;  // stored under the parent's name; 0 stores nothing
    int ownValue;     // stored under the object's own name; 0 stores nothing
    bool watched;
};
void PrintTo(const WatchedCase& c, std::ostream* os) { *os << c.name; }

class HasVideoWatched : public test::EngineTest, public ::testing::WithParamInterface<WatchedCase> {};

TEST_P(HasVideoWatched, IsTheParentsPreferenceEqualToOne) {
    const WatchedCase& c = GetParam();
    GameObject& parent = engine->CreateObject("Rain");
    WatchVideoCaller& caller = engine->CreateObject("Rain Lock", &parent.transform()).AddComponent<WatchVideoCaller>();
    // A zero is not stored, so those cases test a missing key rather than a key holding 0.
    if (c.parentValue) engine->prefs().SetInt("Rain", c.parentValue);
    if (c.ownValue) engine->prefs().SetInt("Rain Lock", c.ownValue);
    // Drops whatever the set-up logged, so the single line expected below comes from the call
    // itself.
    Log::Clear();
    EXPECT_EQ(caller.hasVideoWatched(), c.watched);
    ASSERT_EQ(Log::Lines().size(), 1u);
    // The line reports the object's own value, while the result comes from the parent's. In
    // "BothSet" the parent holds 1 and the object 7, so the call returns true and logs
    // "hasVideoWatched : 7".
    EXPECT_EQ(Log::Lines()[0], (LogLine{false, "hasVideoWatched : " + std::to_string(c.ownValue)}));
}

// "ParentIsTwo" shows that the value must equal 1, not merely be non-zero.
INSTANTIATE_TEST_SUITE_P(Keys, HasVideoWatched,
                         ::testing::Values(WatchedCase{"NothingStored", 0, 0, false},
                                           WatchedCase{"ParentIsOne", 1, 0, true},
                                           WatchedCase{"ParentIsTwo", 2, 0, false},
                                           WatchedCase{"OwnKeyIsOneButNotTheParents", 0, 1, false},
                                           WatchedCase{"BothSet", 1, 7, true}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(WatchVideoCaller, WithoutAParentNothingIsWatched) {
    Engine engine;
    // Stored under the object's own name, to show that this key does not stand in for the parent's
    // when there is no parent.
    engine.prefs().SetInt("Loose", 1);
    EXPECT_FALSE(engine.CreateObject("Loose").AddComponent<WatchVideoCaller>().hasVideoWatched());
}

}  // namespace
}  // namespace squish
