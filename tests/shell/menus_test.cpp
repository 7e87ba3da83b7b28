// The menu scene (build index 1), the home screen (index 2), the consent dialog and the rating
// prompt, on the build's own scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "ads/clicked_detactor_ads.h"
#include "content/build.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "shell/gdpr.h"
#include "shell/main_menu_button.h"
#include "shell/main_menu_script.h"
#include "shell/rate_us.h"
#include "tests/ads/fake_networks.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Runs on the real build scenes with fake ad networks. The rating counter and the global volume
// are static and outlive a test, so both are reset before and after each one to keep the tests
// independent of their order.
class Menus : public test::EngineTest {
protected:
    void SetUp() override {
        engine->SetBuildScenes(BuildScenes());
        RateUs::counter = 1;
        AudioListener::volume = 1.0f;
    }
    void TearDown() override {
        AudioListener::volume = 1.0f;
        RateUs::counter = 1;
        // The base goes last, after this class has restored the shared values.
        test::EngineTest::TearDown();
    }
    // Consent is stored before the scene loads, since the dialog decides at its start whether to
    // show. Pass false to have it open over the menu. EXPECT is used because ASSERT cannot appear
    // in a function that returns a value.
    MainMenuButton& OpenMenu(bool consented = true) {
        if (consented) engine->prefs().SetInt("GDPR", 1);
        engine->LoadSceneNow("Scene1");
        Step(2);
        MainMenuButton* menu = engine->FindObjectOfType<MainMenuButton>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    // A one-finger tap on the world tap button `name`.
    void TapWorld(const char* name) {
        GameObject* button = engine->Find(name);
        ASSERT_NE(button, nullptr) << name;
        const Vector3 at = button->transform().position();
        // Turns world units into pixels: 100 pixels to a unit, with the world's origin at (640,
        // 360). A button at (1, -2) is touched at (740, 160). This holds only while the camera
        // keeps that scale and centre.
        TouchDown(0, 640.0f + at.x * 100.0f, 360.0f + at.y * 100.0f);
        Step();
        TouchUp(0, 0, 0);
        Step();
    }
    // Only the release of the key is sent, as that is what the menu reacts to.
    void Back() {
        KeyUp(Key::Escape);
        Step();
    }
    // True only if every button has both its detector and its collider enabled, so one disabled
    // part on one button is enough for false.
    [[nodiscard]] bool ButtonsLive(const MainMenuButton& menu) const {
        for (const auto& b : menu.Buttons)
            if (!b->GetComponent<ClickedDetactorAds>()->enabled() || !b->GetComponent<BoxCollider2D>()->enabled())
                return false;
        return true;
    }

    test::FakeAds ads{*engine};
};

// The stored escbtn value alternates with each press: 0 to 1 opens a panel, 1 to 0 closes it.
// Which panel opens depends on the RateUs preference, which GoingToStore sets to 1.
TEST_F(Menus, BackKeyOffersRatingUntilThePlayerWentToRateThenExit) {
    MainMenuButton& menu = OpenMenu();
    ASSERT_EQ(engine->activeScene().buildIndex, 1);
    Back();
    EXPECT_TRUE(menu.DialgouOpen);
    EXPECT_TRUE(menu.RateUs->activeSelf());
    EXPECT_FALSE(menu.ExistPanel->activeSelf());
    EXPECT_FALSE(ButtonsLive(menu)) << "the menu is inert under a panel";
    EXPECT_EQ(engine->prefs().GetInt("escbtn"), 1);
    Back();
    EXPECT_FALSE(menu.DialgouOpen);
    EXPECT_FALSE(menu.RateUs->activeSelf());
    EXPECT_TRUE(ButtonsLive(menu));
    EXPECT_EQ(engine->prefs().GetInt("escbtn"), 0);
    Back();
    EXPECT_TRUE(menu.RateUs->activeSelf()) << "the third press offers rating again";
    // Closes the panel again, so that the next press after rating is an opening one.
    Back();

    menu.GoingToStore();
    EXPECT_EQ(engine->prefs().GetInt("RateUs"), 1);
    Back();
    EXPECT_TRUE(menu.ExistPanel->activeSelf());
    EXPECT_FALSE(menu.RateUs->activeSelf());
}

// A stored 1 means that a panel was open. The first press therefore takes the closing path, finds
// no panel to close and only brings the value back to 0; the second one opens.
TEST_F(Menus, AStoredBackKeyFromAnEarlierRunIsOnlyResetByTheFirstPress) {
    engine->prefs().SetInt("escbtn", 1);
    MainMenuButton& menu = OpenMenu();
    Back();
    EXPECT_FALSE(menu.DialgouOpen);
    EXPECT_EQ(engine->prefs().GetInt("escbtn"), 0);
    Back();
    EXPECT_TRUE(menu.DialgouOpen);
}

TEST_F(Menus, BackKeyDoesNothingOutsideTheMenuSceneUnlessAPanelIsOpen) {
    std::vector<SceneEntry> scenes = BuildScenes();
    // Appended at the end, so the real scenes keep their indices and this one is not index 1,
    // where the back key opens panels.
    scenes.push_back({"Elsewhere", [](Engine&) {}});
    engine->SetBuildScenes(std::move(scenes));
    engine->LoadSceneNow("Elsewhere");
    GameObject& object = engine->CreateObject("Stray menu");
    MainMenuButton& stray = object.AddComponent<MainMenuButton>();
    GameObject& panel = engine->CreateObject("Panel");
    panel.SetActive(false);
    // The stray menu gets just the panel this test needs; it is wired by hand because no scene
    // builder does it here.
    stray.RateUs = &panel;
    Step();
    Back();
    EXPECT_FALSE(stray.DialgouOpen);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_EQ(engine->prefs().GetInt("escbtn"), 0);
    // Opened directly rather than by the key, which shows that closing depends on the open panel
    // and not on the scene.
    stray.RateUsShow();
    Back();
    EXPECT_FALSE(stray.DialgouOpen) << "an open panel still closes";
    EXPECT_FALSE(panel.activeSelf());
}

// The button carries the name of the message its next tap will send. Muting swaps Disable_Sound
// for Enable_Sound, so the same button undoes itself, and two taps bring volume, sprite, message
// and stored value back to where they began.
TEST_F(Menus, TheSoundButtonTogglesItselfAndTwoTapsLeaveTheStoredValue) {
    engine->prefs().SetInt("sounds", 1);
    MainMenuButton& menu = OpenMenu();
    auto* sprite = menu.soundBtn->GetComponent<SpriteRenderer>();
    auto* detector = menu.soundBtn->GetComponent<ClickedDetactorAds>();
    EXPECT_EQ(sprite->sprite, menu.soundOn);
    TapWorld("Sound");
    EXPECT_EQ(AudioListener::volume.load(), 0.0f);
    EXPECT_EQ(sprite->sprite, menu.soundOff);
    EXPECT_EQ(detector->SendMessageToTraget, "Enable_Sound");
    EXPECT_EQ(engine->prefs().GetInt("sounds"), 0);
    TapWorld("Sound");
    EXPECT_EQ(AudioListener::volume.load(), 1.0f);
    EXPECT_EQ(sprite->sprite, menu.soundOn);
    EXPECT_EQ(detector->SendMessageToTraget, "Disable_Sound");
    EXPECT_EQ(engine->prefs().GetInt("sounds"), 1);
}

// One row for each stored value: the preference, the volume expected after loading and the message
// the button should then hold.
struct SoundCase {
    const char* name;
    int stored;
    float volume;  // global volume after the menu is created (it starts at 0.5 here)
    const char* message;
};
class StoredSound : public Menus, public ::testing::WithParamInterface<SoundCase> {};

TEST_P(StoredSound, TheMenuShowsTheStoredSoundWhenCreated) {
    engine->prefs().SetInt("sounds", GetParam().stored);
    // Half volume is neither on nor off, so a menu that leaves the volume alone can be told from
    // one that sets it.
    AudioListener::volume = 0.5f;
    MainMenuButton& menu = OpenMenu();
    EXPECT_EQ(AudioListener::volume.load(), GetParam().volume);
    EXPECT_EQ(menu.soundBtn->GetComponent<ClickedDetactorAds>()->SendMessageToTraget, GetParam().message);
}

// A value other than 0 or 1 leaves the volume at 0.5, yet the button still offers to switch the
// sound off.
INSTANTIATE_TEST_SUITE_P(Values, StoredSound,
                         ::testing::Values(SoundCase{"off", 0, 0.0f, "Enable_Sound"},
                                           SoundCase{"on", 1, 1.0f, "Disable_Sound"},
                                           SoundCase{"other", 7, 0.5f, "Disable_Sound"}),
                         [](const auto& c) { return std::string(c.param.name); });

// The tap itself runs two frames, so 2 + 56 = 58 have passed at the first scene check and 62 at
// the second, on either side of the 60 that make a second. The buttons go inert at once, so a
// second tap cannot start anything during the wait.
TEST_F(Menus, PlayMakesTheButtonsInertAtOnceAndOpensIndexTwoASecondLater) {
    MainMenuButton& menu = OpenMenu();
    TapWorld("Play");
    EXPECT_FALSE(ButtonsLive(menu));
    Step(60 - 4);
    EXPECT_EQ(engine->activeScene().buildIndex, 1);
    Step(4);
    EXPECT_EQ(engine->activeScene().buildIndex, 2);
    EXPECT_EQ(engine->activeScene().name, "mainScene");
}

TEST_F(Menus, TheLinksOpenTheirPagesAndOnlyHttpsPages) {
    MainMenuButton& menu = OpenMenu();
    TapWorld("Privacy");
    TapWorld("More toys");
    menu.OpenStorePage();
    // The whole list is compared, so the order of the calls counts as well as the addresses.
    EXPECT_EQ(engine->openedUrls(), (std::vector<std::string>{menu.links.privacyPolicyUrl, menu.links.moreGamesUrl,
                                                              menu.links.storePageUrl}));
    // A link with another scheme is refused with a log line, and the list of opened pages stays at
    // three.
    menu.links.moreGamesUrl = "file:///etc/passwd";
    menu.MoreGames();
    EXPECT_EQ(engine->openedUrls().size(), 3u);
    EXPECT_TRUE(Log::Contains("only https: links are opened"));
}

// ---- the consent dialog

TEST_F(Menus, ConsentNamesTheGameAndOnceConfirmedNeverShowsAgain) {
    MainMenuButton& menu = OpenMenu(false);
    GDPR* gdpr = engine->FindObjectOfType<GDPR>();
    ASSERT_NE(gdpr, nullptr);
    EXPECT_EQ(gdpr->titleText->text, "Squish GDPR");
    const std::string& body = gdpr->consentText->text;
    // The phrase is 20 characters long with its trailing space, so the first mention of the game
    // must follow it directly.
    EXPECT_EQ(body.find("Squish"), body.find("I hereby consent to ") + 20);
    // The search starts at the second phrase, so the name has to appear again after it. If the
    // phrase were absent, the search would start at npos and find nothing.
    EXPECT_NE(body.find("Squish", body.find("agreed with ")), std::string::npos);

    TapWorld("Play");  // the dialog's guard takes the tap
    EXPECT_TRUE(ButtonsLive(menu));
    // Longer than the one second that play waits before it changes the scene, so a load that had
    // been started would show here.
    Step(70);
    EXPECT_EQ(engine->activeScene().buildIndex, 1) << "play did not start under the consent dialog";

    // Confirming counts one interstitial step and stores the consent within the call, before any
    // frame runs.
    const int steps = engine->FindObjectOfType<AdManager>()->counter;
    gdpr->ClosePanel();
    EXPECT_EQ(engine->FindObjectOfType<AdManager>()->counter, steps + 1);
    EXPECT_EQ(engine->prefs().GetInt("GDPR"), 1);
    Step();
    // Passing true includes inactive objects, so null means that the dialog is gone and not merely
    // hidden.
    EXPECT_EQ(engine->FindObjectOfType<GDPR>(true), nullptr);

    engine->LoadSceneNow("Scene1");  // a later start: the dialog removes itself unseen
    Step();
    EXPECT_EQ(engine->FindObjectOfType<GDPR>(true), nullptr);
}

// ---- the rating prompt

TEST_F(Menus, TheRatingPromptOpensAtTheThirdAndFifthStartUntilThePlayerRates) {
    // Each load of the home scene counts as one start, with the counter set to 1 by SetUp. Six
    // loads show that the prompt opens at exactly the third and the fifth and stays closed at the
    // others.
    std::vector<int> opened;
    for (int start = 1; start <= 6; ++start) {
        engine->LoadSceneNow("mainScene");
        Step();
        if (engine->FindObjectOfType<RateUs>()->oth->activeSelf()) opened.push_back(start);
    }
    EXPECT_EQ(opened, (std::vector<int>{3, 5}));

    engine->FindObjectOfType<RateUs>()->GoingToStore();
    // The counter is kept after rating so that four more starts can show it standing still, not
    // just the prompt staying closed.
    const int counter = RateUs::counter;
    for (int start = 0; start < 4; ++start) {
        engine->LoadSceneNow("mainScene");
        Step();
        EXPECT_FALSE(engine->FindObjectOfType<RateUs>()->oth->activeSelf());
    }
    EXPECT_EQ(RateUs::counter, counter) << "no longer counts";
}

// ---- the home screen

TEST_F(Menus, HomeShowsTheSlimeListAFifthOfASecondAfterItStarts) {
    // Set to true first, so that the false checked below must come from the home screen itself.
    mainMenuScript::dataLoaded = true;
    engine->LoadSceneNow("mainScene");
    mainMenuScript* home = engine->FindObjectOfType<mainMenuScript>();
    ASSERT_NE(home, nullptr);
    Step(1);
    EXPECT_FALSE(home->SlimeListPanel->activeSelf());
    EXPECT_FALSE(mainMenuScript::dataLoaded);
    EXPECT_FALSE(engine->input.multiTouchEnabled);
    EXPECT_EQ(engine->screen.sleepTimeout, -1);
    // Eleven frames in all are about 0.18 s and fourteen about 0.23 s, on either side of the 0.2 s
    // delay, which is twelve frames.
    Step(10);
    EXPECT_FALSE(home->SlimeListPanel->activeSelf());
    Step(3);
    EXPECT_TRUE(home->SlimeListPanel->activeSelf());

    // No step is needed between a click and its check: the panels swap inside the call.
    home->ClickOnMoreFunButton();
    EXPECT_FALSE(home->SlimeListPanel->activeSelf());
    EXPECT_TRUE(home->MoreFunPanel->activeSelf());
    EXPECT_FALSE(home->slimeObj->activeSelf());
    home->ClickOnHomeButton();
    EXPECT_TRUE(home->SlimeListPanel->activeSelf());
    EXPECT_FALSE(home->MoreFunPanel->activeSelf());

    // Multi-touch is an engine-wide setting that outlives the home scene, so it has to be switched
    // on again as the next scene loads.
    engine->LoadSceneNow("SampleScene");
    EXPECT_TRUE(engine->input.multiTouchEnabled) << "the play scenes get their fingers back";
}

TEST_F(Menus, AddingASlimeCountsAStepAndLogsInOrderBeforeTheSceneChanges) {
    engine->LoadSceneNow("mainScene");
    Step(2);
    mainMenuScript* home = engine->FindObjectOfType<mainMenuScript>();
    // Drops what was logged while the scene was loading, so the exact comparison below sees only
    // the events of the click.
    ads.analytics->events.clear();
    const int steps = home->adManager->counter;
    home->ClickOnAddSlimeButton();
    EXPECT_EQ(home->adManager->counter, steps + 1);
    EXPECT_EQ(ads.analytics->events, (std::vector<std::string>{"ChooseCustomizeSlime_ShowInt", "CreateSlime"}));
    home->ClickOnBackToHomeButton();
    // The event and the scene change are checked after this frame. The home pointer belongs to the
    // scene just left and must not be used from here on.
    Step();
    EXPECT_EQ(ads.analytics->events.back(), "GoBackHomeFromCreateSlime");
    EXPECT_EQ(engine->activeScene().name, "SampleScene");
}

TEST_F(Menus, HomeLinksAndPanelsStoreWhatTheyShould) {
    engine->LoadSceneNow("mainScene");
    Step(2);
    mainMenuScript* home = engine->FindObjectOfType<mainMenuScript>();
    home->rateUsPanel->SetActive(true);
    home->OnRateUsLink();
    EXPECT_FALSE(home->rateUsPanel->activeSelf());
    // This panel stores its answer under rate, a different key from the RateUs one that the menu's
    // back key goes by.
    EXPECT_EQ(engine->prefs().GetInt("rate"), 1);
    home->PrivayPolicy->SetActive(true);
    home->VisitSiteBtnClick();
    home->AcceptBtnClick();
    EXPECT_FALSE(home->PrivayPolicy->activeSelf());
    EXPECT_EQ(engine->prefs().GetInt("policy"), 1);
    home->OnMoreGamesLink();
    EXPECT_EQ(engine->openedUrls(), (std::vector<std::string>{home->links.storePageUrl, home->links.privacyPolicyUrl,
                                                              home->links.moreGamesUrl}));
    // Each row names an opening method, its closing method and the panel they share. The methods
    // are called by name, and a name that did not resolve would show as a panel in the wrong
    // state.
    for (auto [open, close, panel] :
         {std::tuple{"OnInformationButtonClick", "OnInformationCloseButtonClick", home->InfoPanel.get()},
          std::tuple{"OnStoreButtonClick", "OnStoreHomeButtonClick", home->StorePanel.get()}}) {
        home->Call(open);
        EXPECT_TRUE(panel->activeSelf()) << open;
        home->Call(close);
        EXPECT_FALSE(panel->activeSelf()) << close;
    }
}

}  // namespace
}  // namespace squish
