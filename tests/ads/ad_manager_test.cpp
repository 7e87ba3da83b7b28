/*
 * Runs AdManager against two fake ad networks and checks what it requests, shows, retries and
 * grants. Open loads a scene, whose builder creates and configures a manager, and steps the frame
 * in which that manager starts. Events of the first network are raised on another thread and take
 * effect in the next Step, while results of the second arrive through Finish. The outcome is read
 * from the records kept by the fakes, the analytics events and the mixer probe. Scene changes in
 * mid-flight check that a manager that is gone no longer acts.
 */
#include "ads/ad_manager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ads/sound_unlock_receiver.h"
#include "tests/ads/fake_networks.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

using RewardType = AdManager::RewardType;
using Events = std::vector<std::string>;

// The sound mixer's place: records every unlock and the thread it ran on.
struct MixerProbe : SoundUnlockReceiver {
    std::vector<int> unlocked;
    std::vector<std::thread::id> threads;
    // Entry i of both vectors belongs to the same call. Nothing locks them, so the calls have to
    // come from the main thread, which one of the thread tests checks.
    void UnlockSound(int childPosition) override {
        unlocked.push_back(childPosition);
        threads.push_back(std::this_thread::get_id());
    }
};

constexpr const char* kAppId = "ca-app-pub-1111111111111111~2222222222";
// The three unit ids differ in their last digit, so a request made with the wrong one fails the
// comparison.
constexpr const char* kInterstitialUnit = "ca-app-pub-1111111111111111/0000000001";
constexpr const char* kBannerUnit = "ca-app-pub-1111111111111111/0000000002";
constexpr const char* kRewardedUnit = "ca-app-pub-1111111111111111/0000000003";
constexpr const char* kAndroidGameId = "4218763";

// Scenes "Menu" and "Other", each with an ad manager (and, when `withMixer`, a mixer stand-in
// and a catalogue overlay), on fake networks; "CreateSlime" is the designer's name only.
class AdManagerTest : public test::EngineTest {
protected:
    void SetUp() override {
        // This builder runs when a scene loads, not during SetUp. It reads testMode, frequency and
        // withMixer as they stand at that moment, so a test has to change them before it calls
        // Open.
        auto scene = [this](Engine& e) {
            GameObject& object = e.CreateObject("Ad Manager");
            AdManager& manager = object.AddComponent<AdManager>();
            // These fields are filled before the manager's first frame, because its start-up
            // already uses them to initialise the networks and request ads.
            manager.testMode = testMode;
            manager.interstitialFrequency = frequency;
            manager.appId = kAppId;
            manager.interstitialId = kInterstitialUnit;
            manager.bannerId = kBannerUnit;
            manager.rewardedId = kRewardedUnit;
            manager.configuredAndroidGameID = kAndroidGameId;
            manager.configuredIosGameID = "4218762";
            if (withMixer) e.CreateObject("Ambient Sounds").AddComponent<MixerProbe>();
            e.CreateObject("Overlay 3");
        };
        // "CreateSlime" has no ad manager, so it cannot be passed to Open, which expects to find
        // one.
        engine->SetBuildScenes(
            {{"Menu", scene}, {"Other", scene}, {"CreateSlime", [](Engine& e) { e.CreateObject("Designer"); }}});
    }
    // Loads `scene` and runs its first frame: the manager has started.
    AdManager& Open(const char* scene = "Menu") {
        // A second Open replaces the scene together with its manager. References returned by an
        // earlier call must not be used after that.
        engine->LoadSceneNow(scene);
        Step();
        AdManager* manager = engine->FindObjectOfType<AdManager>();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    // Looked up anew on each call because the probe belongs to the current scene. The result is
    // null when the scene was built without a mixer.
    [[nodiscard]] MixerProbe* Mixer() const { return engine->FindObjectOfType<MixerProbe>(); }
    // The record of the newest interstitial, so the result changes after RequestInterstitial or a
    // scene change. It needs an earlier Open, since back() on an empty vector is undefined.
    [[nodiscard]] test::AdRecord& Interstitial() const { return *ads.first->interstitials.back(); }
    // The first network pays the video, raised on its own thread; the handler runs this frame.
    void FirstNetworkPays() {
        FakeRewardedVideo& video = ads.first->video;
        // Raising the event grants nothing yet: the manager's handler waits for the main thread,
        // and the Step below lets it run.
        ads.first->OnNetworkThread([&] { video.onAdRewarded.Raise(video, Reward{"coins", 1.0}); });
        Step();
    }
    // The parameter is a plain function pointer, so only lambdas without captures can be passed.
    // The ad they act on comes in as the argument and is the live object, not its record.
    void RaiseOnInterstitial(void (*raise)(InterstitialAd&)) {
        InterstitialAd& ad = *ads.first->lastInterstitial;
        ads.first->OnNetworkThread([&] { raise(ad); });
    }

    using FakeRewardedVideo = test::FakeRewardedVideo;
    // Constructed with the fixture, before SetUp and thus before a scene loads, so the fakes are
    // in place when a manager starts. The engine must already exist when this member is
    // initialised.
    test::FakeAds ads{*engine};
    bool testMode = false;
    int frequency = 3;
    bool withMixer = true;
};

// ---- start-up ---------------------------------------------------------------------------------

TEST_F(AdManagerTest, StartUpInitialisesBothNetworksAndRequestsEveryAd) {
    AdManager& manager = Open();
    EXPECT_EQ(manager.androidGameID, kAndroidGameId);
    EXPECT_EQ(manager.iosGameID, "4218762");
    // The fixture sets no placement ids, so both of these values come from the manager itself.
    EXPECT_EQ(manager.androidRewardedVideoID, "rewardedVideo");
    EXPECT_EQ(manager.iosRewardedVideoID, "rewardedVideo");
    EXPECT_EQ(ads.first->appIds, (Events{kAppId}));
    EXPECT_EQ(ads.second->gameIds, (Events{kAndroidGameId}));
    EXPECT_EQ(ads.second->testModes, std::vector<bool>{false});

    ASSERT_EQ(ads.first->interstitials.size(), 1u);
    EXPECT_EQ(Interstitial().loads, 1);
    ASSERT_EQ(ads.first->banners.size(), 1u);
    const test::AdRecord& banner = *ads.first->banners[0];
    EXPECT_EQ(banner.size, AdSize::SmartBanner);
    EXPECT_EQ(banner.position, AdPosition::Bottom);
    EXPECT_EQ(banner.loads, 1);
    EXPECT_EQ(banner.shows, 1) << "shown at once";
    EXPECT_EQ(manager.rewardBasedVideo, &ads.first->video);
    // The rewarded video belongs to the network and is shared by successive managers. Each manager
    // therefore has to remove its seven handlers when it goes; a later test repeats this count
    // after two scene changes.
    EXPECT_EQ(ads.first->video.subscribed(), 7);
    EXPECT_EQ(ads.first->video.loadedUnits, (Events{kRewardedUnit}));
    EXPECT_EQ(manager.counter, 0);
    EXPECT_EQ(manager.rewardTypeToUnlock, RewardType::Sound);
    EXPECT_EQ(manager.indexToUnlock, 0);
    EXPECT_FALSE(manager.picSpriteObject);
}

struct UnitCase {
    const char* name;
    bool testMode;
    const char* interstitial;
    const char* banner;
    const char* rewarded;
};
void PrintTo(const UnitCase& c, std::ostream* os) { *os << c.name; }

class AdManagerUnits : public AdManagerTest, public ::testing::WithParamInterface<UnitCase> {};

TEST_P(AdManagerUnits, TestModeUsesThePublishedTestUnitsWhateverIsConfigured) {
    const UnitCase& c = GetParam();
    testMode = c.testMode;
    AdManager& manager = Open();
    EXPECT_EQ(Interstitial().unit, c.interstitial);
    EXPECT_EQ(ads.first->banners.back()->unit, c.banner);
    EXPECT_EQ(ads.first->video.loadedUnits, (Events{c.rewarded}));
    EXPECT_EQ(ads.second->testModes, std::vector<bool>{c.testMode});

    // Requests made later follow the same rule.
    manager.RequestInterstitial();
    manager.RequestRewardBasedVideo();
    // RequestInterstitial replaced the ad, so this reads a new record and not the one checked
    // above.
    EXPECT_EQ(Interstitial().unit, c.interstitial);
    EXPECT_EQ(ads.first->video.loadedUnits.back(), c.rewarded);
}

INSTANTIATE_TEST_SUITE_P(Mode, AdManagerUnits,
                         ::testing::Values(UnitCase{"Configured", false, kInterstitialUnit, kBannerUnit, kRewardedUnit},
                                           UnitCase{"TestMode", true, "ca-app-pub-3940256099942544/1033173712",
                                                    "ca-app-pub-3940256099942544/6300978111",
                                                    "ca-app-pub-3940256099942544/5224354917"}),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- interstitial frequency -------------------------------------------------------------------

// Six IncreaseCounter calls. `shown`: per call, '.' no attempt, 'I' the first network's
// interstitial, 'D' the second network's default placement, '-' an attempt with nothing to show.
// `counts`: the counter after each call.
struct FrequencyCase {
    // Both strings hold one character per call. For frequency 3 with nothing loaded, "..-..-" and
    // "120120" mean that the third and sixth calls tried in vain and still set the counter back to
    // 0.
    const char* name;
    int frequency;
    bool interstitialLoaded;  // loaded again before every call
    bool secondReady;
    const char* shown;
    const char* counts;
};
void PrintTo(const FrequencyCase& c, std::ostream* os) { *os << c.name; }

class InterstitialFrequency : public AdManagerTest, public ::testing::WithParamInterface<FrequencyCase> {};

TEST_P(InterstitialFrequency, AttemptsOnEveryFrequencythCallAndAlwaysRestartsTheCount) {
    const FrequencyCase& c = GetParam();
    frequency = c.frequency;
    AdManager& manager = Open();
    ads.second->ready = c.secondReady;
    std::string shown, counts;
    for (int call = 0; call < 6; ++call) {
        // A show uses up the loaded ad, so the flag is set again before each call to keep the
        // conditions of the case constant.
        Interstitial().loaded = c.interstitialLoaded;
        const int interstitialsBefore = Interstitial().shows;
        const int defaultsBefore = ads.second->defaultShows;
        const int before = manager.counter;
        manager.IncreaseCounter();
        // A call without an attempt raises the counter by exactly one; an attempt leaves it at 0.
        // With frequency 3 the counter goes 0 to 1, 1 to 2, then 2 to 0, and 0 != 3 marks the
        // attempt. With frequency 1 it stays at 0, and 0 != 1 marks it as well.
        const bool attempted = manager.counter != before + 1;
        if (Interstitial().shows > interstitialsBefore)
            shown += 'I';
        else if (ads.second->defaultShows > defaultsBefore)
            shown += 'D';
        else
            shown += attempted ? '-' : '.';
        counts += std::to_string(manager.counter);
    }
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(counts, c.counts);
    EXPECT_TRUE(ads.second->placements.empty()) << "no named placement for an interstitial";
}

// Frequencies of 0 and below behave like 1: each call is an attempt and the counter never leaves
// 0. When both networks have an ad, the first one is used.
INSTANTIATE_TEST_SUITE_P(Frequencies, InterstitialFrequency,
                         ::testing::Values(FrequencyCase{"ThreeFirstLoaded", 3, true, false, "..I..I", "120120"},
                                           FrequencyCase{"ThreeBothLoaded", 3, true, true, "..I..I", "120120"},
                                           FrequencyCase{"ThreeSecondReady", 3, false, true, "..D..D", "120120"},
                                           FrequencyCase{"ThreeNothingLoaded", 3, false, false, "..-..-", "120120"},
                                           FrequencyCase{"TwoFirstLoaded", 2, true, false, ".I.I.I", "101010"},
                                           FrequencyCase{"TwoNothingLoaded", 2, false, false, ".-.-.-", "101010"},
                                           FrequencyCase{"OneFirstLoaded", 1, true, false, "IIIIII", "000000"},
                                           FrequencyCase{"OneSecondReady", 1, false, true, "DDDDDD", "000000"},
                                           FrequencyCase{"ZeroFirstLoaded", 0, true, false, "IIIIII", "000000"},
                                           FrequencyCase{"ZeroNothingLoaded", 0, false, false, "------", "000000"},
                                           FrequencyCase{"BelowZeroSecondReady", -4, false, true, "DDDDDD", "000000"}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdManagerTest, TheFourthCallShowsTheNextInterstitialOnlyIfItHasReloaded) {
    frequency = 2;
    AdManager& manager = Open();
    // In the fake, a load request does not make the ad ready. The test sets the flag itself to
    // play the part of a finished load.
    Interstitial().loaded = true;
    manager.IncreaseCounter();
    EXPECT_EQ(Interstitial().shows, 0);
    manager.IncreaseCounter();
    EXPECT_EQ(Interstitial().shows, 1);
    EXPECT_FALSE(Interstitial().loaded) << "the show took the loaded ad";
    // Calls three and four make a full round of two. The attempt finds no ad, yet the count
    // restarts, so the next show comes with call six and not with call five.
    manager.IncreaseCounter();
    manager.IncreaseCounter();
    EXPECT_EQ(Interstitial().shows, 1) << "not reloaded yet: nothing";
    EXPECT_EQ(manager.counter, 0);
    Interstitial().loaded = true;
    manager.IncreaseCounter();
    manager.IncreaseCounter();
    EXPECT_EQ(Interstitial().shows, 2);
}

TEST_F(AdManagerTest, ANewSceneCountsFromZero) {
    Open().IncreaseCounter();
    EXPECT_EQ(engine->FindObjectOfType<AdManager>()->counter, 1);
    // The count is kept by the manager and not shared between managers, so the 1 reached in "Menu"
    // does not carry over.
    EXPECT_EQ(Open("Other").counter, 0);
}

TEST_F(AdManagerTest, ShowInterstitialShowsOnlyALoadedOne) {
    AdManager& manager = Open();
    manager.ShowInterstitial();
    EXPECT_EQ(Interstitial().shows, 0);
    Interstitial().loaded = true;
    manager.ShowInterstitial();
    EXPECT_EQ(Interstitial().shows, 1);
}

// ---- the interstitial's load cycle ------------------------------------------------------------

TEST_F(AdManagerTest, AClosedInterstitialLoadsAgainAtOnce) {
    Open();
    RaiseOnInterstitial([](InterstitialAd& ad) { ad.onAdClosed.Raise(ad, {}); });
    EXPECT_EQ(Interstitial().loads, 1) << "the handler waits for the main thread";
    Step();
    // Reloading keeps the ad object and raises its load count. RequestInterstitial, by contrast,
    // deletes the old ad and creates a new one.
    EXPECT_EQ(Interstitial().loads, 2);
    EXPECT_EQ(ads.first->interstitials.size(), 1u) << "the same interstitial object";
}

TEST_F(AdManagerTest, FailedInterstitialLoadsRetryAfterADoublingDelayUpToAMinute) {
    AdManager& manager = Open();
    constexpr float kDt = 0.05f;
    // Fails every load as it is made and notes the game time between a failure and the next load.
    std::vector<float> waits;
    // Nine failures are enough to pass the limit: the delay doubles from 1 s to 32 s, the next
    // doubling would give 64 s and is held at 60 s, and two more failures show that it stays
    // there.
    for (int failure = 0; failure < 9; ++failure) {
        const int loads = Interstitial().loads;
        RaiseOnInterstitial([](InterstitialAd& ad) { ad.onAdFailedToLoad.Raise(ad, {"No fill"}); });
        // Taken before the handler has run, while the retry delay starts with the handler. The
        // measured wait can therefore be a little longer than the delay itself.
        const float failedAt = engine->time.time;
        // The loop after this step gives up after 100 s of game time, so a retry that never comes
        // ends in a failed comparison and not in an endless test.
        Step(1, kDt);  // the handler runs
        while (Interstitial().loads == loads && engine->time.time - failedAt < 100.0f) Step(1, kDt);
        waits.push_back(engine->time.time - failedAt);
    }
    const float expected[] = {1, 2, 4, 8, 16, 32, 60, 60, 60};
    // Two steps (0.1 s) of tolerance cover the frame the handler needs and the rounding of the
    // delay up to a whole step.
    for (size_t i = 0; i < waits.size(); ++i) EXPECT_NEAR(waits[i], expected[i], 2 * kDt) << "failure " << i;
    EXPECT_EQ(ads.first->interstitials.size(), 1u) << "the same interstitial, loaded again";

    // A load that succeeds starts the delay over.
    RaiseOnInterstitial([](InterstitialAd& ad) { ad.onAdLoaded.Raise(ad, {}); });
    Step();
    EXPECT_FLOAT_EQ(manager.interstitialRetryDelay(), 1.0f);
    const int loads = Interstitial().loads;
    RaiseOnInterstitial([](InterstitialAd& ad) { ad.onAdFailedToLoad.Raise(ad, {"No fill"}); });
    Step();  // the handler runs: the retry is due 1 s from here
    // 18 steps of 0.05 s make 0.9 s, still short of the 1 s delay. The 4 steps further down bring
    // it to 1.1 s, by which time the load must have been made.
    Step(18, kDt);
    EXPECT_EQ(Interstitial().loads, loads);
    Step(4, kDt);
    EXPECT_EQ(Interstitial().loads, loads + 1);
}

TEST_F(AdManagerTest, EventsOfAReplacedInterstitialAreDropped) {
    AdManager& manager = Open();
    InterstitialAd* old = ads.first->lastInterstitial;
    // The order matters here: the event is raised while the old ad still exists, but its handler
    // is still waiting when the ad is replaced. If the handler acted after all, the new ad would
    // count a second load.
    ads.first->OnNetworkThread([&] { old->onAdClosed.Raise(*old, {}); });
    manager.RequestInterstitial();  // before the posted call runs
    const test::AdRecord& first = *ads.first->interstitials[0];
    EXPECT_TRUE(first.destroyed && first.deleted);
    Step();
    EXPECT_EQ(Interstitial().loads, 1) << "the new one loaded once, by its request";
}

// ---- the rewarded video -----------------------------------------------------------------------

TEST_F(AdManagerTest, RewardedVideoComesFromTheFirstNetworkWhenLoadedElseTheSecond) {
    AdManager& manager = Open();
    ads.first->video.loaded = true;
    manager.ShowRewardedVideo(2, RewardType::Sound);
    EXPECT_EQ(ads.first->video.shows, 1);
    EXPECT_TRUE(ads.second->placements.empty());

    ads.second->ready = false;  // not asked: the request goes there anyway
    // The first show used up the loaded video, so the same call now goes to the second network.
    manager.ShowRewardedVideo(2, RewardType::Sound);
    EXPECT_EQ(ads.first->video.shows, 1);
    // A rewarded video names its placement, while an interstitial on the second network uses the
    // default one. The two counts keep them apart.
    EXPECT_EQ(ads.second->placements, (Events{"rewardedVideo"}));
    EXPECT_EQ(ads.second->defaultShows, 0);
    // These events are logged with the request, before a result is known, and the suffix tells
    // which network was asked.
    EXPECT_EQ(ads.analytics->events, (Events{"ShowReward_GG", "ShowReward_Vantor"}));
}

TEST_F(AdManagerTest, AClosedVideoLoadsAgainAndAFailedOneIsNotRetried) {
    Open();
    FakeRewardedVideo& video = ads.first->video;
    ads.first->OnNetworkThread([&] { video.onAdFailedToLoad.Raise(video, {"No fill"}); });
    // 120 frames are 2 s, twice the delay after which a failed interstitial would first be loaded
    // again.
    Step(120);
    EXPECT_EQ(video.loadedUnits.size(), 1u);
    ads.first->OnNetworkThread([&] { video.onAdClosed.Raise(video, {}); });
    Step();
    EXPECT_EQ(video.loadedUnits, (Events{kRewardedUnit, kRewardedUnit}));
}

// Grants by reward type, paid by either network: the effect and the events in order.
enum class Payer { First, Second };
// One request followed by one paid video. The fields from unlocked to events describe the state
// after the grant, so a case also fails when the wrong kind of reward is given.
struct GrantCase {
    const char* name;
    RewardType type;
    Payer payer;
    bool forUIScene;  // requested with ShowRewardedVideoForUIScene and the overlay
    bool withMixer;   // a mixer in the scene (the designer's scene has none)
    int unlocked;     // child position the mixer unlocked; -1 none
    bool overlayHidden;
    bool designerOpened;
    Events events;
};
void PrintTo(const GrantCase& c, std::ostream* os) { *os << c.name; }

class RewardGrant : public AdManagerTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(RewardGrant, GrantsTheRememberedRewardByItsType) {
    const GrantCase& c = GetParam();
    withMixer = c.withMixer;
    AdManager& manager = Open();
    // Held as a Ref because a CreateSlime grant loads another scene and destroys the overlay; the
    // Ref then reads as none, where a raw pointer would dangle.
    const Ref<GameObject> overlay = engine->Find("Overlay 3");
    ASSERT_TRUE(overlay);
    // This flag alone picks the payer: the manager asks the first network when its video is loaded
    // and otherwise falls back to the second.
    ads.first->video.loaded = c.payer == Payer::First;
    if (c.forUIScene)
        manager.ShowRewardedVideoForUIScene(c.type, overlay.get());
    else
        manager.ShowRewardedVideo(4, c.type);
    EXPECT_TRUE(overlay->activeSelf()) << "nothing is granted before the video pays";
    if (c.payer == Payer::First) {
        FirstNetworkPays();
    } else {
        ads.second->Finish(ShowResult::Finished);
        Step();
    }
    // Without a mixer there is no probe to look at. Those cases are judged by the scene name, the
    // overlay and the events.
    if (c.withMixer) {
        const MixerProbe* mixer = Mixer();
        ASSERT_NE(mixer, nullptr);
        EXPECT_EQ(mixer->unlocked, c.unlocked < 0 ? std::vector<int>{} : std::vector<int>{c.unlocked});
    }
    EXPECT_EQ(engine->activeScene().name, c.designerOpened ? "CreateSlime" : "Menu");
    if (c.designerOpened)
        EXPECT_FALSE(overlay) << "the menu went with its scene";
    else
        EXPECT_EQ(!overlay->activeSelf(), c.overlayHidden);
    EXPECT_EQ(ads.analytics->events, c.events);
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

// A success event is logged for a sound that reached a mixer, with the network's suffix, and for
// CreateSlime, with the same name for both networks. The overlay, the Slime type and a sound
// without a mixer leave the request event alone.
INSTANTIATE_TEST_SUITE_P(
    Rewards, RewardGrant,
    ::testing::Values(
        GrantCase{"SoundByFirst",
                  RewardType::Sound,
                  Payer::First,
                  false,
                  true,
                  4,
                  false,
                  false,
                  {"ShowReward_GG", "ShowRewardSuccess_GG"}},
        GrantCase{"SoundBySecond",
                  RewardType::Sound,
                  Payer::Second,
                  false,
                  true,
                  4,
                  false,
                  false,
                  {"ShowReward_Vantor", "ShowRewardSuccess_Vantor"}},
        GrantCase{
            "SoundWithoutAMixer", RewardType::Sound, Payer::First, false, false, -1, false, false, {"ShowReward_GG"}},
        GrantCase{"CreateSlimeByFirst",
                  RewardType::CreateSlimeFunction,
                  Payer::First,
                  false,
                  false,
                  -1,
                  false,
                  true,
                  {"ShowReward_GG", "ShowRewardSuccess_CreateSlime"}},
        GrantCase{"CreateSlimeBySecond",
                  RewardType::CreateSlimeFunction,
                  Payer::Second,
                  false,
                  false,
                  -1,
                  false,
                  true,
                  {"ShowReward_Vantor", "ShowRewardSuccess_CreateSlime"}},
        GrantCase{"OverlayByFirst", RewardType::UIScene, Payer::First, true, true, -1, true, false, {"ShowReward_GG"}},
        GrantCase{
            "OverlayBySecond", RewardType::UIScene, Payer::Second, true, true, -1, true, false, {"ShowReward_Vantor"}},
        GrantCase{
            "SlimeGrantsNothing", RewardType::Slime, Payer::First, false, true, -1, false, false, {"ShowReward_GG"}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AdManagerTest, TheRequestMadeLastIsTheOneGranted) {
    AdManager& manager = Open();
    GameObject* overlay = engine->Find("Overlay 3");
    manager.ShowRewardedVideo(2, RewardType::Sound);
    // The manager remembers one pending reward. This call replaces the type and sets the overlay,
    // so the paid video hides the overlay and the sound at index 2 stays locked.
    manager.ShowRewardedVideoForUIScene(RewardType::UIScene, overlay);  // before the first one ends
    EXPECT_EQ(manager.indexToUnlock, 2) << "left as it was";
    ads.second->Finish(ShowResult::Finished);
    Step();
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_TRUE(Mixer()->unlocked.empty());

    // The overlay request leaves the index: a sound asked for that way unlocks the last index.
    manager.ShowRewardedVideo(5, RewardType::Slime);
    manager.ShowRewardedVideoForUIScene(RewardType::Sound, overlay);
    ads.second->Finish(ShowResult::Finished);
    Step();
    EXPECT_EQ(Mixer()->unlocked, std::vector<int>{5});
}

struct ResultCase {
    const char* name;
    ShowResult result;
    std::vector<LogLine> log;
};
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class SecondNetworkResult : public AdManagerTest, public ::testing::WithParamInterface<ResultCase> {};

TEST_P(SecondNetworkResult, FailedAndSkippedGrantNothingAndSaySo) {
    const ResultCase& c = GetParam();
    AdManager& manager = Open();
    GameObject* overlay = engine->Find("Overlay 3");
    manager.ShowRewardedVideo(1, RewardType::Sound);
    // With the overlay request pending, a result wrongly taken as paid would hide the overlay,
    // which the checks below would notice.
    manager.ShowRewardedVideoForUIScene(RewardType::UIScene, overlay);
    // Drops what start-up and the two requests may have logged, so the comparison covers the
    // result alone.
    Log::Clear();
    ads.second->Finish(c.result);
    // Compared without a Step in between, so the result has to be handled within Finish itself.
    EXPECT_EQ(Log::Lines(), c.log);
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(Mixer()->unlocked.empty());
    EXPECT_EQ(ads.analytics->events, (Events{"ShowReward_Vantor", "ShowReward_Vantor"}));
}

// The value 7 stands for a result the manager has no branch for: it must neither log nor grant.
INSTANTIATE_TEST_SUITE_P(
    Results, SecondNetworkResult,
    ::testing::Values(
        ResultCase{"Failed", ShowResult::Failed, {{true, "<color=red>The ad failed to be shown.</color>"}}},
        ResultCase{"Skipped",
                   ShowResult::Skipped,
                   {{false, "<color=yellow>The ad was skipped before reaching the end.</color>"}}},
        ResultCase{"Unknown", static_cast<ShowResult>(7), {}}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- threads and scenes -----------------------------------------------------------------------

TEST_F(AdManagerTest, FirstNetworkEventsRunOnTheMainThreadOnceForTheCurrentScenesManagerOnly) {
    Open("Menu");
    Open("Other");
    Open("Menu");
    FakeRewardedVideo& video = ads.first->video;
    EXPECT_EQ(video.subscribed(), 7) << "the managers of earlier scenes unsubscribed";

    AdManager* manager = engine->FindObjectOfType<AdManager>();
    // The first network has no video loaded, so the request goes to the second, yet the first one
    // pays. The grant follows the remembered reward and the success event names the payer, hence
    // the mixed pair of events below.
    manager->ShowRewardedVideo(3, RewardType::Sound);
    FirstNetworkPays();
    // Confirms that the event really came from another thread; otherwise the thread check on the
    // mixer would prove nothing.
    EXPECT_NE(ads.first->networkThread, std::this_thread::get_id());
    const MixerProbe* mixer = Mixer();
    EXPECT_EQ(mixer->unlocked, std::vector<int>{3});
    EXPECT_EQ(mixer->threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(ads.analytics->events, (Events{"ShowReward_Vantor", "ShowRewardSuccess_GG"}));

    ads.first->OnNetworkThread([&] { video.onAdClosed.Raise(video, {}); });
    Step();
    // Had the two earlier managers stayed subscribed, this one close could have caused further
    // loads beyond the four.
    EXPECT_EQ(video.loadedUnits.size(), 4u) << "three start-ups and one close, none twice";
}

TEST_F(AdManagerTest, AnEventPostedForAManagerDestroyedSinceDoesNothing) {
    AdManager& manager = Open("Menu");
    manager.ShowRewardedVideo(3, RewardType::Sound);
    FakeRewardedVideo& video = ads.first->video;
    // Both events are raised while the first manager is still alive, so their handlers are already
    // waiting when the scene changes. Run late, they would unlock a sound and add a third load.
    ads.first->OnNetworkThread([&] {
        video.onAdRewarded.Raise(video, Reward{"coins", 1.0});
        video.onAdClosed.Raise(video, {});
    });
    engine->LoadSceneNow("Other");  // the posted calls wait for the next frame
    Step();
    EXPECT_TRUE(Mixer()->unlocked.empty());
    EXPECT_EQ(video.loadedUnits.size(), 2u) << "the two start-ups; the old manager's close did nothing";
    EXPECT_EQ(ads.analytics->events, (Events{"ShowReward_Vantor"}));
}

TEST_F(AdManagerTest, TheSecondNetworksResultForADestroyedManagerDoesNothing) {
    Open("Menu").ShowRewardedVideo(3, RewardType::Sound);
    Open("Other");
    // The result belongs to a request of the "Menu" manager. The manager of "Other" must not take
    // over the pending reward, so its mixer stays untouched.
    ads.second->Finish(ShowResult::Finished);
    Step();
    EXPECT_TRUE(Mixer()->unlocked.empty());
}

// ---- the banner -------------------------------------------------------------------------------

TEST_F(AdManagerTest, BannerShowsAndHidesAndIsReleasedWithItsManager) {
    AdManager& manager = Open("Menu");
    // The reference stays usable after the scene change: the record is separate from the ad, and
    // growing the banners vector does not move it because the vector holds pointers.
    const test::AdRecord& banner = *ads.first->banners[0];
    manager.HideBanner();
    manager.ShowBanner();
    manager.HideBanner();
    EXPECT_EQ(banner.hides, 2);
    // One show from start-up plus the ShowBanner call above.
    EXPECT_EQ(banner.shows, 2);
    EXPECT_FALSE(banner.destroyed);

    Open("Other");
    EXPECT_TRUE(banner.destroyed);
    EXPECT_TRUE(banner.deleted);
    EXPECT_TRUE(ads.first->interstitials[0]->deleted) << "the interstitial goes with it";
    ASSERT_EQ(ads.first->banners.size(), 2u);
    EXPECT_FALSE(ads.first->banners[1]->destroyed) << "the new scene's banner";
}

}  // namespace
}  // namespace squish
