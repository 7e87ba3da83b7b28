/*
 * Checks buying of list items against the "coins" preference, and the static slot in which a
 * StaticScript registers itself. Each purchase test sets a balance, calls buyItem and then
 * compares the result with the coins, the purchased list and the dialog. The registration tests
 * share that one static slot, so the fixture empties it after each test.
 */
#include "slimes/static_script.h"

#include <gtest/gtest.h>

#include <vector>

#include "slimes/player_prefs.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

using List = std::vector<int>;

// A collection scene's holder with its low-balance dialog (hidden) and the list [0].
class StaticScriptTest : public test::EngineTest {
protected:
    void SetUp() override {
        Build([&](Engine& e) {
            dialog = &e.CreateObject("Dialogue");
            dialog->SetActive(false);
            script = &e.CreateObject("StaticScript").AddComponent<StaticScript>();
            script->Dialogue = dialog;
        });
        script->SetPurchasedItemList(List{0});
    }
    void TearDown() override {
        // The slot is static and outlasts the engine of one test. Left filled, it would carry this
        // test's script into the next one.
        StaticScript::_instance = nullptr;
        EngineTest::TearDown();
    }

    GameObject* dialog = nullptr;
    StaticScript* script = nullptr;
};

TEST_F(StaticScriptTest, BuyingWithExactlyThePriceLeavesNoCoins) {
    PlayerPrefs::SetInt("coins", 1000);
    EXPECT_TRUE(script->buyItem(4, 1000));
    EXPECT_EQ(PlayerPrefs::GetInt("coins", -1), 0);
    EXPECT_EQ(script->GetPurchasedItemList(), (List{0, 4}));
    EXPECT_EQ(PlayerPrefs::GetString("PurchasedItem"), "AQAAAAAEAAAA");
    EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(StaticScriptTest, BuyingWithTooFewCoinsShowsTheDialogAndStoresNothing) {
    PlayerPrefs::SetInt("coins", 999);
    // This frame lets the coins reach the file and leaves the store unmodified, so a dirty store
    // further down could only come from the refused purchase.
    Step();
    const std::string fileBefore = data.Read("preferences.json");

    EXPECT_FALSE(script->buyItem(4, 1000));
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 999);
    EXPECT_EQ(script->GetPurchasedItemList(), List{0});
    EXPECT_FALSE(engine->prefs().dirty());
    Step();
    EXPECT_EQ(data.Read("preferences.json"), fileBefore);
}

TEST_F(StaticScriptTest, NoCoinsAtAllIsTooFew) {
    EXPECT_FALSE(script->buyItem(1, 1));  // "coins" absent reads 0
    EXPECT_TRUE(dialog->activeSelf());
    EXPECT_FALSE(PlayerPrefs::HasKey("coins"));
}

TEST_F(StaticScriptTest, BuyingTheSameIndexTwiceKeepsBoth) {
    PlayerPrefs::SetInt("coins", 2500);
    EXPECT_TRUE(script->buyItem(5, 1000));
    EXPECT_TRUE(script->buyItem(5, 1000));
    EXPECT_EQ(PlayerPrefs::GetInt("coins"), 500);
    EXPECT_EQ(script->GetPurchasedItemList(), (List{0, 5, 5}));
    // 500 coins are left, so 501 is one too many and the list must not grow.
    EXPECT_FALSE(script->buyItem(6, 501));
    EXPECT_EQ(script->GetPurchasedItemList(), (List{0, 5, 5}));
}

TEST_F(StaticScriptTest, FirstLiveInstanceStaysRegisteredUntilDestroyed) {
    EXPECT_EQ(StaticScript::_instance.get(), script);

    StaticScript& second = engine->CreateObject("second").AddComponent<StaticScript>();
    EXPECT_EQ(StaticScript::_instance.get(), script);

    engine->Destroy(script->gameObject());
    Step();
    EXPECT_EQ(StaticScript::_instance.get(), nullptr);  // a destroyed instance reads as none

    // The second script is still alive but did not move up when the first was destroyed. Only a
    // newly added script fills the empty slot.
    StaticScript& third = engine->CreateObject("third").AddComponent<StaticScript>();
    EXPECT_EQ(StaticScript::_instance.get(), &third);
    EXPECT_NE(&second, &third);
}

TEST_F(StaticScriptTest, RegistersBeforeAnyStartUpStepOfItsScene) {
    // A component of the same scene build that looks for the instance at start-up finds it.
    struct Reader : Component {
        StaticScript* seen = nullptr;
        void Start() override { seen = StaticScript::_instance.get(); }
    };
    // The first live instance keeps the slot, so the fixture's script has to be gone before the
    // fresh one can register.
    engine->Destroy(script->gameObject());
    Step();
    Reader* reader = nullptr;
    StaticScript* fresh = nullptr;
    Build([&](Engine& e) {
        reader = &e.CreateObject("reader").AddComponent<Reader>();
        fresh = &e.CreateObject("holder").AddComponent<StaticScript>();
    });
    Step();
    EXPECT_EQ(reader->seen, fresh);
}

}  // namespace
}  // namespace squish
