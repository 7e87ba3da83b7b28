#include "slimes/player_prefs.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace squish {
namespace {

using List = std::vector<int>;

class PlayerPrefsTest : public test::EngineTest {};

TEST_F(PlayerPrefsTest, ListsHaveExactlyTheseTexts) {
    struct Case {
        List list;
        const char* text;
    };
    const Case cases[] = {
        {{}, "AQ=="}, {{0}, "AQAAAAA="}, {{0, 3}, "AQAAAAADAAAA"}, {{-1}, "Af////8="}, {{300}, "ASwBAAA="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PlayerPrefs::SetIntArray("PurchasedItem", c.list);
        EXPECT_EQ(PlayerPrefs::GetString("PurchasedItem"), c.text);

        PlayerPrefs::SetString("other", c.text);
        EXPECT_EQ(PlayerPrefs::GetIntArray("other", 0, 0), c.list);
    }
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(PlayerPrefsTest, ListsRoundTripEveryByteAndTheIntegerExtremes) {
    const List lists[] = {
        {INT_MIN, INT_MAX, 0, -1, 1},
        {0x01020304, static_cast<int>(0x80FF7F00), 255, 256, 65535, 16777216},
        List(1000, 7),
        {1, 2},
        {1, 2, 3},  // 5, 9 and 13 bytes: every padding length
    };
    for (const List& list : lists) {
        PlayerPrefs::SetIntArray("k", list);
        EXPECT_EQ(PlayerPrefs::GetIntArray("k"), list);
    }
    EXPECT_TRUE(Log::Errors().empty());
}

TEST_F(PlayerPrefsTest, AbsentKeyGivesTheDefaultList) {
    EXPECT_EQ(PlayerPrefs::GetIntArray("PurchasedItem", 0, 0), List{});
    EXPECT_EQ(PlayerPrefs::GetIntArray("PurchasedItem", 7, 3), (List{7, 7, 7}));
    EXPECT_FALSE(PlayerPrefs::HasKey("PurchasedItem"));
    EXPECT_TRUE(Log::Lines().empty());
}

// Damaged text reads as the empty list (never the default list), logs one exact line and stays
// stored as it is.
TEST_F(PlayerPrefsTest, DamagedListsLogOneLineAndReadEmpty) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string corrupt = "Corrupt preference file for PurchasedItem";
    const Case cases[] = {
        {"AQAA", corrupt},                                   // 3 bytes
        {"AAAAAAA=", "PurchasedItem is not a Int32 array"},  // 5 bytes, tag 0
        {"AwAAAAA=", "PurchasedItem is not a Int32 array"},  // tag 3 (text list)
        {"AAAA", corrupt},                                   // wrong length and tag: length first
        {"", corrupt},                                       // 0 bytes
        {"AQ", corrupt},                                     // missing padding
        {"AQ=", corrupt},
        {"AQ==AQ==", corrupt},  // padding before the end
        {"A=AA", corrupt},
        {"AQ*A", corrupt},    // outside the alphabet
        {"AQ==\n", corrupt},  // no line breaks
        {"AR==", corrupt},    // padding bits not zero
        {"AQAAAAB=", corrupt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Log::Clear();
        PlayerPrefs::SetString("PurchasedItem", c.text);
        EXPECT_EQ(PlayerPrefs::GetIntArray("PurchasedItem", 5, 2), List{});
        EXPECT_EQ(Log::Errors(), std::vector<std::string>{c.error});
        EXPECT_EQ(Log::Lines().size(), 1u);
        EXPECT_EQ(PlayerPrefs::GetString("PurchasedItem"), c.text);
    }
    // An integer under the key is no list text either.
    Log::Clear();
    PlayerPrefs::SetInt("PurchasedItem", 1);
    EXPECT_EQ(PlayerPrefs::GetIntArray("PurchasedItem"), List{});
    EXPECT_EQ(Log::Errors(), std::vector<std::string>{corrupt});
}

TEST_F(PlayerPrefsTest, ValuesReachTheEngineStoreAndSurviveARestart) {
    PlayerPrefs::SetInt("coins", 40);
    PlayerPrefs::SetString("CanShowPromotionBanner", "YES");
    PlayerPrefs::SetIntArray("PurchasedItem", List{0, 3});
    EXPECT_EQ(engine->prefs().GetInt("coins"), 40);
    EXPECT_EQ(PlayerPrefs::GetInt("missing", -4), -4);
    EXPECT_EQ(PlayerPrefs::GetString("missing"), "");

    Step();  // the store is written at the end of the frame
    engine.reset();
    engine = std::make_unique<Engine>(data.path());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 40);
    EXPECT_EQ(PlayerPrefs::GetString("CanShowPromotionBanner"), "YES");
    EXPECT_EQ(PlayerPrefs::GetIntArray("PurchasedItem"), (List{0, 3}));

    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
    EXPECT_EQ(PlayerPrefs::GetIntArray("PurchasedItem"), List{});
}

}  // namespace
}  // namespace squish
