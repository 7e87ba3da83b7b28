// The coin earner pays for rubbing, and the wallet keeps the balance.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "content/sounds.h"
#include "platform/audio.h"
#include "slimes/player_prefs.h"
#include "tests/support/harness.h"
#include "toys/coins_generator.h"
#include "toys/data.h"

namespace squish {
namespace {

// Each TEST_P below runs once for each of these, and Press, Rub and Release pick the matching
// input calls.
enum class Pointer { Mouse, Touch };

// An earner with totalTime 2 and speed 1 (a payment after about ln 2 = 0.69 s of rubbing), its
// chime, and a pointer that presses, rubs sideways and lifts.
class CoinsGeneratorTest : public test::EngineTest, public ::testing::WithParamInterface<Pointer> {
protected:
    void SetUp() override {
        Build([&](Engine& e) {
            GameObject& object = e.CreateObject("Coins Generator");
            chime = &object.AddComponent<AudioSource>();
            chime->clip = MakeCoinSound();
            chime->playOnAwake = false;
            earner = &object.AddComponent<CoinsGenerator>();
            earner->audio = chime;
            earner->totalTime = 2.0f;
            earner->speed = 1.0f;
        });
        MouseMove(x_, 300);  // where the presses will be: pressing is no sideways move
        Step();
    }
    void Press() {
        if (GetParam() == Pointer::Mouse)
            MouseDown(x_, 300);
        else
            TouchDown(1, x_, 300);
        Step();
    }
    // `frames` frames in which the held pointer moves 6 px sideways.
    void Rub(int frames) {
        for (int i = 0; i < frames; ++i) {
            // i starts at 0 in each call: 20 frames go right and 20 back, so Rub(40) ends where it
            // began, while repeated Rub(1) calls only go right.
            x_ += (i % 40 < 20) ? 6.0f : -6.0f;
            if (GetParam() == Pointer::Mouse)
                MouseMove(x_, 300);
            else
                TouchMove(1, x_, 300);
            Step();
        }
    }
    void Release() {
        if (GetParam() == Pointer::Mouse)
            MouseUp(x_, 300);
        else
            TouchUp(1, x_, 300);
        Step();
    }
    // The default of -1 marks a balance never stored, which a default of 0 could not tell from an
    // empty wallet.
    [[nodiscard]] static int Balance() { return PlayerPrefs::GetInt("coins", -1); }

    AudioSource* chime = nullptr;
    CoinsGenerator* earner = nullptr;
    // Shared by Press, Rub and Release, so the pointer goes down and lifts where the last rub left
    // it.
    float x_ = 400.0f;
};

TEST_P(CoinsGeneratorTest, AboutSevenTenthsOfASecondOfRubbingPaysFiveCoins) {
    Press();
    EXPECT_TRUE(earner->startCheck);
    EXPECT_TRUE(chime->isPlaying()) << "the press plays the chime";
    // Silenced here so that a chime heard later can only be the payment's.
    chime->Stop();
    Rub(40);  // 0.67 s: (1 + 1/60)^40 = 1.93
    EXPECT_EQ(Balance(), -1) << "nothing paid yet";
    EXPECT_GT(earner->tempTime, 1.85f);
    EXPECT_FALSE(chime->isPlaying());
    // At that rate 41 frames give 1.97 and 42 give 2.002, so the third frame here is one to spare
    // and tempTime has only just started again.
    Rub(3);  // 0.72 s: past 2
    EXPECT_EQ(Balance(), 5);
    EXPECT_EQ(earner->coins, 5);
    EXPECT_TRUE(chime->isPlaying()) << "the payment plays the chime";
    EXPECT_LT(earner->tempTime, 1.1f) << "the charge starts again at 1";
}

TEST_P(CoinsGeneratorTest, PressingWithoutMovingPaysNothing) {
    Press();
    chime->Stop();
    Step(600);  // ten seconds held still
    EXPECT_EQ(Balance(), -1);
    EXPECT_FLOAT_EQ(earner->tempTime, 1.0f);
    EXPECT_FALSE(earner->changingPosition);
    EXPECT_FALSE(chime->isPlaying()) << "a held press plays the chime once, at the press";
}

TEST_P(CoinsGeneratorTest, ChargeWaitsWhileTheHeldPointerRestsAndResetsOnRelease) {
    Press();
    Rub(30);
    const float charged = earner->tempTime;
    EXPECT_GT(charged, 1.6f);
    Step(60);  // held still
    EXPECT_FLOAT_EQ(earner->tempTime, charged);
    Release();
    EXPECT_FALSE(earner->startCheck);
    EXPECT_FLOAT_EQ(earner->tempTime, 1.0f);
    Press();
    Rub(30);  // 60 frames in all would have paid, but the charge started again
    EXPECT_EQ(Balance(), -1);
}

TEST_P(CoinsGeneratorTest, MovingWithoutPressingPaysNothing) {
    // With the pointer held, 200 frames would be more than four payments' worth.
    Rub(200);
    EXPECT_EQ(Balance(), -1);
    EXPECT_FLOAT_EQ(earner->tempTime, 1.0f);
}

TEST_P(CoinsGeneratorTest, EachEarningAddsExactlyFiveToTheStoredBalance) {
    PlayerPrefs::SetInt("coins", 100);
    Press();
    int payments = 0;
    // A charge takes 42 or 43 frames, so these 172 frames hold four payments and not a fifth,
    // which needs at least 210.
    for (int frame = 0; frame < 43 * 4; ++frame) {
        const int before = Balance();
        Rub(1);
        if (Balance() != before) {
            EXPECT_EQ(Balance(), before + 5);
            ++payments;
        }
    }
    EXPECT_EQ(payments, 4);
    EXPECT_EQ(Balance(), 120);
}

INSTANTIATE_TEST_SUITE_P(Pointers, CoinsGeneratorTest, ::testing::Values(Pointer::Mouse, Pointer::Touch),
                         [](const ::testing::TestParamInfo<Pointer>& p) {
                             // Becomes the end of the test's name, so a failure tells which
                             // pointer it came from.
                             return p.param == Pointer::Mouse ? "Mouse" : "Touch";
                         });

// ---- the wallet ---------------------------------------------------------------------------------

class WalletTest : public test::EngineTest {};

TEST_F(WalletTest, AddsCoinsAndTheRewardedVideoBonusAndSaysSo) {
    Data::CoinsAddition(25);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 25);
    EXPECT_TRUE(Log::Contains("25 : Coins Added. Total Coins : 25"));
    Data::RewardedAdWatched();
    // The bonus is 300: 25 + 300 = 325. The negative amount further down takes coins away: 325 -
    // 25 = 300.
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 325);
    EXPECT_TRUE(Log::Contains("Reward Received"));
    EXPECT_TRUE(Log::Contains("Total Coins : 325"));
    Data::CoinsAddition(-25);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 300);
}

TEST_F(WalletTest, BalanceStopsAtTheTopOfTheRangeInsteadOfTurningNegative) {
    PlayerPrefs::SetInt("coins", INT_MAX - 100);
    // The bonus of 300 would pass INT_MAX by 200; the balance stops at INT_MAX, and 5 more leave
    // it there.
    Data::RewardedAdWatched();
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), INT_MAX);
    Data::CoinsAddition(5);
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), INT_MAX);
}

TEST_F(WalletTest, WalletObjectSurvivesSceneLoads) {
    // The Coins scene builds a new Data object on each load, and the one from the earlier visit is
    // kept, so the second visit makes two.
    engine->SetBuildScenes(
        {{"Coins", [](Engine& e) { e.CreateObject("Data").AddComponent<Data>(); }}, {"Other", [](Engine&) {}}});
    engine->LoadSceneNow("Coins");
    Step();
    engine->LoadScene("Other");
    Step(2);
    EXPECT_EQ(engine->activeScene().name, "Other");
    EXPECT_EQ(engine->FindObjectsOfType<Data>().size(), 1u);
    engine->LoadScene("Coins");
    Step(2);
    EXPECT_EQ(engine->FindObjectsOfType<Data>().size(), 2u) << "each visit adds one more";
}

TEST_F(WalletTest, BalanceSurvivesARestart) {
    Data::CoinsAddition(40);
    Data::RewardedAdWatched();
    Step();
    // The old engine has to be gone before the next one opens the same folder; assigning the new
    // one directly would build it while the old was still alive.
    engine.reset();
    engine = std::make_unique<Engine>(data.path());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 340);
    Data::CoinsAddition(5);
    // No Step has run since the last 5 coins, so destroying the engine must be enough to store
    // them: 340 + 5 = 345.
    engine.reset();  // at exit, without a frame
    engine = std::make_unique<Engine>(data.path());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 345);
}

}  // namespace
}  // namespace squish
