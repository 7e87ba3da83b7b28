// The play controller: which toys each switch shows, the events it logs and the interstitial
// steps it counts (in their order), the full-screen toggle, the NextGame cycle, the analytics
// start-up and its time freeze; and the three components that call it from buttons.
#include "shell/slime_game_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "platform/analytics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "shell/bottom_scroll.h"
#include "shell/game_mode_button.h"
#include "shell/slime_game_mode_settings_button.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

using Lines = std::vector<std::string>;

// An analytics client that records each event with the ad manager's interstitial count at that
// moment ("ShowInt@3"), so a test sees the order of events and counts together. Whether it is
// initialised, and its two callbacks, are the test's to steer.
class RecordingLogger : public AnalyticsLogger {
public:
    bool initialized = false;
    // The value FinishInitialising gives `initialized`. Set it to false to play a client that
    // calls back without having come up.
    bool initializesOnRequest = true;
    int initializeCalls = 0;
    int activations = 0;
    // Both callbacks are stored, not run, so a test picks the moment they fire, even after the
    // scene that registered them is gone.
    std::function<void()> onInitialized;
    std::function<void(bool)> onHideGame;
    std::function<int()> count;  // the ad manager's counter, or -1
    Lines events;

    [[nodiscard]] bool IsInitialized() const override { return initialized; }
    // The request stays pending: `done` is not run here, so the controller is seen waiting until
    // the test calls FinishInitialising.
    void Initialize(const AnalyticsSettings&, std::function<void()> done, std::function<void(bool)> hide) override {
        ++initializeCalls;
        onInitialized = std::move(done);
        onHideGame = std::move(hide);
    }
    void ActivateApp() override { ++activations; }
    void LogEvent(std::string_view name) override {
        // The counter is read during the call, which is what exposes the order. With the counter
        // at 0, a toy switch logs "SoapBubbles@0", the step raises the counter, and its own event
        // follows as "ShowInt@1". An event logged while the scene is still being built would carry
        // "@-1", since BuildScene sets `count` afterwards.
        events.push_back(std::string(name) + "@" + std::to_string(count ? count() : -1));
    }
    // The client finishes its start-up and calls back.
    void FinishInitialising() {
        // The flag must change before the callback runs, because the callback carries no result
        // and the controller can learn the outcome only by asking IsInitialized.
        initialized = initializesOnRequest;
        if (onInitialized) onInitialized();
    }
};

// Animator states that record each entry by name.
std::vector<AnimatorState> RecordingStates(std::vector<std::string>& plays, std::initializer_list<const char*> names) {
    std::vector<AnimatorState> states;
    for (const char* name : names) {
        AnimatorState s;
        s.name = name;
        // The vector is captured by reference and the name as a bare pointer, so callers pass a
        // vector that stays in place, such as a fixture member, and string literals.
        s.pose = [&plays, name](GameObject&, float t) {
            // Time 0 marks the entry into a state. Later poses of the same state add nothing, so
            // one play gives one line.
            if (t == 0.0f) plays.emplace_back(name);
        };
        states.push_back(std::move(s));
    }
    return states;
}

// SetUp installs the logger before there is any scene, as the controller uses it while being
// created. A test then calls BuildScene, and usually Step, which runs start-up and logs
// "GameStart". Tests that look at creation alone leave out the Step.
class ControllerTest : public test::EngineTest {
protected:
    void SetUp() override {
        auto logger = std::make_unique<RecordingLogger>();
        // The raw pointer is taken before ownership moves to the Analytics system, and is how
        // tests reach the recorder from then on.
        log = logger.get();
        log->initialized = loggerReady;
        engine->GetSystem<Analytics>().Install(std::move(logger));
    }

    // The play scene's objects, the controller wired to them, and `extra` to add to the scene.
    void BuildScene(const std::function<void(Engine&)>& extra = {}) {
        // `extra` runs last, when `controller` and the five objects are already set, so its lambda
        // can wire further components to them.
        Build([&](Engine& e) {
            ads = &e.CreateObject("Ad Manager").AddComponent<AdManager>();
            ads->interstitialFrequency = 1000;  // steps are only counted here, no ad is shown
            slime = &e.CreateObject("Slime");
            list = &e.CreateObject("Slime Scroll View");
            soap = &e.CreateObject("Soap Bubbles");
            wrap = &e.CreateObject("Wrap Bubbles");
            reset = &e.CreateObject("Reset Wrap Button");
            // All five begin hidden, so whatever is shown after the build was switched on by the
            // controller.
            for (GameObject* o : {slime, list, soap, wrap, reset}) o->SetActive(false);
            Animator& game = e.CreateObject("Game View").AddComponent<Animator>();
            game.states = RecordingStates(gamePlays, {"Idle", "Fullscreen", "Windowed"});
            Animator& menu = e.CreateObject("Menu").AddComponent<Animator>();
            menu.states = RecordingStates(menuPlays, {"Idle", "Close"});
            controller = &e.CreateObject("Game Controller").AddComponent<SlimeGameController>();
            controller->adManager = ads;
            controller->GAME = &game;
            controller->MENU = &menu;
            controller->slimeObject = slime;
            controller->slimeScrollView = list;
            controller->soapBubblesParent = soap;
            controller->wrapBubblesParent = wrap;
            controller->resetWrapButton = reset;
            if (extra) extra(e);
        });
        log->count = [this] { return ads ? ads->counter : -1; };
        // Entries recorded while the scene was built are dropped, so the lists hold what the test
        // itself causes.
        gamePlays.clear();
        menuPlays.clear();
    }

    // Which of slime, list, soap bubbles, bubble wrap and reset button are shown.
    [[nodiscard]] std::vector<bool> Shown() const {
        // The order must match SwitchCase::shown and the expected vectors in the tests below,
        // which are compared position by position. activeSelf reads an object's own flag, not
        // whether its parents are shown.
        return {slime->activeSelf(), list->activeSelf(), soap->activeSelf(), wrap->activeSelf(), reset->activeSelf()};
    }

    // SetUp copies this into the logger, so a fixture that wants a cold logger must clear it in
    // its constructor. By the time a test body runs it is too late.
    bool loggerReady = true;
    RecordingLogger* log = nullptr;
    AdManager* ads = nullptr;
    SlimeGameController* controller = nullptr;
    GameObject *slime = nullptr, *list = nullptr, *soap = nullptr, *wrap = nullptr, *reset = nullptr;
    std::vector<std::string> gamePlays, menuPlays;
};

// ---- the visibility switches -----------------------------------------------------------------

struct SwitchCase {
    const char* name;         // the operation, called by its published name as a button would
    std::vector<bool> shown;  // slime, list, soap bubbles, bubble wrap, reset button
    Lines events;             // with the interstitial count when each was logged
};

// Joins the controller fixture with one row of the table, so every row gets a freshly built scene.
class Switches : public ControllerTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(Switches, SetTheFiveObjectsAndLogThenCount) {
    BuildScene();
    Step();
    // The Step has already logged "GameStart". Dropping it leaves just the events of the switch
    // under test.
    log->events.clear();
    // Start from the opposite of what the switch shows, so every object must be set.
    const SwitchCase& c = GetParam();
    slime->SetActive(!c.shown[0]);
    list->SetActive(!c.shown[1]);
    soap->SetActive(!c.shown[2]);
    wrap->SetActive(!c.shown[3]);
    reset->SetActive(!c.shown[4]);
    // An assertion that stops the test: if no operation answers to the name, the checks below
    // would only compare the inverted start position.
    ASSERT_TRUE(controller->Call(c.name));
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(log->events, c.events) << "the event first, then the step and its \"ShowInt\"";
    // A switch that logs its toy also counts one step, and a silent one counts none. The soap row
    // has two events but ends at 1, because "ShowInt" reports the step and is not a second one.
    EXPECT_EQ(ads->counter, c.events.empty() ? 0 : 1);
}

// The last two rows hide all five objects and log nothing. The lambda at the end turns the
// operation name into the test name, so names must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    SlimeGameController, Switches,
    ::testing::Values(SwitchCase{"BackToSlime", {true, true, false, false, false}, {}},
                      SwitchCase{"SetSoapBubbles", {false, false, true, false, false}, {"SoapBubbles@0", "ShowInt@1"}},
                      SwitchCase{"SetBubblePop", {false, false, false, true, true}, {"WrapBubbles@0", "ShowInt@1"}},
                      SwitchCase{"SetShapesGame", {false, false, false, false, false}, {}},
                      SwitchCase{"SetSoapCutting", {false, false, false, false, false}, {}}),
    [](const ::testing::TestParamInfo<SwitchCase>& param) { return std::string(param.param.name); });

TEST_F(ControllerTest, OpensOnTheSlimeBeforeAnyStartAndLogsGameStart) {
    bool slimeShownAtFirstStart = false;
    // Samples the slime's flag from inside a Start call, a moment the test body cannot reach
    // because Step runs the whole frame.
    struct Probe : Component {
        GameObject* slime = nullptr;
        bool* seen = nullptr;
        void Start() override { *seen = slime->activeSelf(); }
    };
    BuildScene([&](Engine& e) {
        Probe& probe = e.CreateObject("Probe").AddComponent<Probe>();
        probe.slime = slime;
        probe.seen = &slimeShownAtFirstStart;
    });
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false, false})) << "at creation";
    // Set to the wrong value after creation, so the false expected below can come only from
    // start-up itself.
    controller->windowed = true;
    Step();
    EXPECT_TRUE(slimeShownAtFirstStart);
    EXPECT_FALSE(controller->windowed) << "start-up takes the layout to be full screen";
    EXPECT_EQ(log->events, (Lines{"GameStart@0"}));
    // Opening on the slime is not a switch the player made: it logs the start of the game but
    // counts no step.
    EXPECT_EQ(ads->counter, 0);
}

TEST_F(ControllerTest, ASessionLogsAndCountsInOrder) {
    BuildScene();
    Step();
    controller->SetSoapBubbles();
    controller->BackToSlime();
    controller->SetBubblePop();
    controller->ShowInterstitial();
    controller->FullscreenButton();
    // The counter goes 0, 1 with the soap bubbles, stays at 1 for the return to the slime, then 2
    // with the wrap and 3 with ShowInterstitial, which has no event besides "ShowInt". The
    // full-screen click is logged at 3 and does not raise it.
    EXPECT_EQ(log->events, (Lines{"GameStart@0", "SoapBubbles@0", "ShowInt@1", "WrapBubbles@1", "ShowInt@2",
                                  "ShowInt@3", "ClickFullScreen@3"}));
}

TEST_F(ControllerTest, CreateSlimeCountsAStepThenLoadsTheDesignerAtTheFrameEnd) {
    // The "CreateSlime" scene holds a single marker object, so finding "Designer" tells whether
    // the scene has been loaded.
    engine->SetBuildScenes(
        {{"Play", [this](Engine&) {}}, {"CreateSlime", [](Engine& e) { e.CreateObject("Designer"); }}});
    BuildScene();
    Step();
    controller->ClickCreateSlimeButton();
    // Checked before the next Step, which shows the step is counted at the click and not when the
    // new scene arrives.
    EXPECT_EQ(log->events, (Lines{"GameStart@0", "ShowInt@1"}));
    EXPECT_EQ(engine->Find("Designer"), nullptr) << "not before the frame ends";
    Step();
    EXPECT_NE(engine->Find("Designer"), nullptr);
}

TEST_F(ControllerTest, ShowMenuLoadsTheCatalogueWithoutCounting) {
    engine->SetBuildScenes({{"UIScene", [](Engine& e) { e.CreateObject("Catalogue"); }}});
    BuildScene();
    Step();
    controller->ShowMenu();
    Step();
    EXPECT_EQ(engine->activeScene().name, "UIScene");
    // A counted step would have added "ShowInt@1" after the start event.
    EXPECT_EQ(log->events, (Lines{"GameStart@0"}));
}

TEST_F(ControllerTest, WithoutAnAdManagerStepsAreReportedOnceAndEventsStillLogged) {
    BuildScene();
    // Removed before the first Step, so start-up also runs without it.
    controller->adManager = nullptr;
    Step();
    // Cleared after start-up, so the single error expected below comes from the two switches.
    Log::Clear();
    controller->SetSoapBubbles();
    controller->SetBubblePop();
    // Two steps, one message: the second switch must not repeat the report.
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("adManager"), std::string::npos) << Log::Errors()[0];
    // The counts read 0, not -1, because the recorder looks at the fixture's own `ads`, which
    // still exists but is no longer raised by the controller. "ShowInt" is logged all the same.
    EXPECT_EQ(log->events, (Lines{"GameStart@0", "SoapBubbles@0", "ShowInt@0", "WrapBubbles@0", "ShowInt@0"}));
}

// ---- layout, menu, cycle -------------------------------------------------------------------

TEST_F(ControllerTest, FullScreenButtonPlaysWindowedThenFullscreen) {
    BuildScene();
    Step();
    // Start-up leaves `windowed` false, so the first press goes to the windowed layout and the
    // second comes back.
    controller->FullscreenButton();
    EXPECT_TRUE(controller->windowed);
    controller->FullscreenButton();
    EXPECT_FALSE(controller->windowed);
    controller->FullscreenButton();
    EXPECT_EQ(gamePlays, (std::vector<std::string>{"Windowed", "Fullscreen", "Windowed"}));
    EXPECT_EQ(log->events, (Lines{"GameStart@0", "ClickFullScreen@0", "ClickFullScreen@0", "ClickFullScreen@0"}));
    // The two direct switches play their state and nothing else.
    controller->Fullscreen();
    controller->Windowed();
    EXPECT_EQ(gamePlays.back(), "Windowed");
    EXPECT_TRUE(controller->windowed);
    // Still four lines: "GameStart" and the three presses. The click event belongs to
    // FullscreenButton, not to the layout switches it chooses between.
    EXPECT_EQ(log->events.size(), 4u);
}

TEST_F(ControllerTest, ShowGameFromMenuPlaysCloseEvenInGameAndSetsGame) {
    BuildScene();
    Step();
    // gameState is static and so not tied to one scene or test. It is asserted here because the
    // first call is meant to cover the case where the game is already showing.
    ASSERT_EQ(SlimeGameController::gameState, GameState::GAME);
    controller->ShowGameFromMenu();
    EXPECT_EQ(menuPlays, (std::vector<std::string>{"Close"}));
    SlimeGameController::gameState = GameState::MENU;
    controller->ShowGameFromMenu();
    // One more "Close", so the animation plays from either state.
    EXPECT_EQ(menuPlays.size(), 2u);
    EXPECT_EQ(SlimeGameController::gameState, GameState::GAME);
    // Comparing addresses and not values: two separate variables could hold GAME at the same time
    // and still drift apart later.
    EXPECT_EQ(&SlimeGameController::gameState, &game::gameState) << "one copy, the one the touch input reads";
}

TEST_F(ControllerTest, NextGameHidesTwiceThenShowsAndLeavesTheOtherToysAlone) {
    BuildScene();
    Step();
    log->events.clear();
    // Turned on by hand, which gives the soap bubbles a different flag from the wrap and reset
    // button. Setting all three alike would fail one of the checks in the loop.
    soap->SetActive(true);
    struct Row {
        int stateAfter;
        bool shown;
    };
    // The slime is hidden on entering 1 and 2 and shown on entering 0. The fourth row proves that
    // the cycle starts over after 0.
    const Row rows[] = {{1, false}, {2, false}, {0, true}, {1, false}};
    for (const Row& row : rows) {
        controller->NextGame();
        EXPECT_EQ(controller->state, row.stateAfter);
        EXPECT_EQ(slime->activeSelf(), row.shown) << "after state " << row.stateAfter;
        EXPECT_EQ(list->activeSelf(), row.shown);
        EXPECT_TRUE(soap->activeSelf());
        EXPECT_FALSE(wrap->activeSelf());
        EXPECT_FALSE(reset->activeSelf());
    }
    EXPECT_TRUE(log->events.empty());
    // Unlike the toy switches, going round the cycle neither logs nor counts.
    EXPECT_EQ(ads->counter, 0);
}

// ---- analytics start-up and the time freeze -------------------------------------------------

TEST_F(ControllerTest, AnInitialisedLoggerIsToldTheAppIsActive) {
    BuildScene();
    // No Step has run, so the activation seen here happened while the controller was being
    // created.
    EXPECT_EQ(log->initializeCalls, 0);
    EXPECT_EQ(log->activations, 1);
}

class ControllerColdLoggerTest : public ControllerTest {
protected:
    // Done in the constructor because SetUp reads the flag before the test body begins.
    ControllerColdLoggerTest() { loggerReady = false; }
};

TEST_F(ControllerColdLoggerTest, InitialisesTheLoggerAndActivatesWhenItIsReady) {
    BuildScene();
    ASSERT_EQ(log->initializeCalls, 1);
    // Asking for initialisation is not enough: activation has to wait for the client's callback.
    EXPECT_EQ(log->activations, 0);
    log->FinishInitialising();
    EXPECT_EQ(log->activations, 1);
}

TEST_F(ControllerColdLoggerTest, AFailedInitialisationLeavesOneLineAndEventsStillGo) {
    BuildScene();
    Log::Clear();
    // The callback will now run with IsInitialized still false, so the controller must check the
    // logger and not take the call itself as success.
    log->initializesOnRequest = false;
    log->FinishInitialising();
    EXPECT_EQ(log->activations, 0);
    ASSERT_EQ(Log::Errors().size(), 1u);
    EXPECT_NE(Log::Errors()[0].find("analytics"), std::string::npos) << Log::Errors()[0];
    Step();
    // The start event is sent even though the client never came up. Logging does not depend on
    // activation.
    EXPECT_EQ(log->events, (Lines{"GameStart@0"}));
}

TEST_F(ControllerColdLoggerTest, TheHideCallbackFreezesAndRestoresTime) {
    BuildScene();
    Step();
    ASSERT_TRUE(log->onHideGame);
    // The argument says whether the game is visible, despite the callback's name: false freezes
    // time and true restores it.
    log->onHideGame(false);
    EXPECT_EQ(engine->time.timeScale, 0.0f);
    const float before = engine->time.time;
    Step(3);
    // Exact equality is right here: at scale 0 three frames add nothing, so not even rounding may
    // differ.
    EXPECT_EQ(engine->time.time, before) << "game time stands still";
    log->onHideGame(true);
    EXPECT_EQ(engine->time.timeScale, 1.0f);
    Step();
    EXPECT_GT(engine->time.time, before);
}

TEST_F(ControllerColdLoggerTest, CallbacksAfterTheSceneIsGoneDoNothing) {
    engine->SetBuildScenes({{"Empty", [](Engine&) {}}});
    BuildScene();
    Step();
    // The controller goes with its scene, while the logger belongs to the engine's Analytics
    // system and still holds both callbacks.
    engine->LoadSceneNow("Empty");
    log->onHideGame(false);
    // This sets `initialized` to true first, so a callback that still acted would raise
    // `activations`. Likewise the false above would have set the time scale to 0.
    log->FinishInitialising();
    EXPECT_EQ(engine->time.timeScale, 1.0f);
    EXPECT_EQ(log->activations, 0);
}

// ---- the buttons that call the controller -----------------------------------------------------

TEST_F(ControllerTest, GameModeButtonCallsTheThreeToys) {
    GameModeButton* button = nullptr;
    BuildScene([&](Engine& e) {
        button = &e.CreateObject("Mode").AddComponent<GameModeButton>();
        button->gameController = controller;
    });
    Step();
    log->events.clear();
    button->SetBubblePop();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true, true}));
    button->SetSoapBubbles();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false, false}));
    button->SetSlimeGame();
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false, false}));
    // Going back to the slime adds no line, so three presses leave two pairs, and the count
    // carries on from 1 to 2 across them.
    EXPECT_EQ(log->events, (Lines{"WrapBubbles@0", "ShowInt@1", "SoapBubbles@1", "ShowInt@2"}));
}

// A strip with buttons in a small tree: "A" (with child "A1"), an inactive "B", "C" with a
// disabled button, and "D"; each button also records its own clicks.
class BottomScrollTest : public ControllerTest {
protected:
    // The scene is built and started here, so tests in this group begin with the buttons bound and
    // the logs empty.
    void SetUp() override {
        ControllerTest::SetUp();
        BuildScene([&](Engine& e) {
            GameObject& strip = e.CreateObject("Bottom Scroll");
            animator = &strip.AddComponent<Animator>();
            animator->states = RecordingStates(stripPlays, {"Open", "Close"});
            GameObject& parent = e.CreateObject("Buttons", &strip.transform());
            auto add = [&](const char* name, Transform& under) -> Button& {
                GameObject& o = e.CreateObject(name, &under);
                Button& b = o.AddComponent<Button>();
                // Added before the strip binds its own listener, so `ownClicks` shows whether
                // binding keeps what a button already does.
                b.onClick.AddListener([this, name] { ownClicks.emplace_back(name); });
                buttons.push_back(&b);
                return b;
            };
            add("A", parent.transform());
            // The last button added is "A", which makes "A1" its child. It checks that buttons are
            // also looked for below other buttons.
            add("A1", buttons.back()->transform());
            // "B" and "C" must be switched off before the Step below, because binding looks at the
            // state at start-up.
            add("B", parent.transform()).gameObject().SetActive(false);
            add("C", parent.transform()).SetEnabled(false);
            add("D", parent.transform());
            scroll = &strip.AddComponent<BottomScroll>();
            scroll->gameController = controller;
            scroll->bottomScrollPanelAnimator = animator;
            scroll->buttonsParent = &parent;
        });
        Step();
        log->events.clear();
        stripPlays.clear();
    }
    Button& Named(const char* name) {
        for (Button* b : buttons)
            if (b->gameObject().name == name) return *b;
        // A reference cannot be null, so a mistyped name throws, which the test framework reports
        // as a failure.
        throw std::runtime_error(name);
    }

    Animator* animator = nullptr;
    BottomScroll* scroll = nullptr;
    // In creation order and including "B" and "C", so positions here differ from the bound
    // indexes: "D" is 4 here but 2 on the strip.
    std::vector<Button*> buttons;
    Lines ownClicks;
    std::vector<std::string> stripPlays;
};

TEST_F(BottomScrollTest, ButtonsActiveAtStartAreBoundInHierarchyOrder) {
    // A, A1, D are the active buttons: indexes 0 (slime), 1 (soap bubbles), 2 (bubble wrap).
    Named("A1").Press();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false, false})) << "A1 is index 1";
    Named("D").Press();
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true, true})) << "D is index 2";
    Named("A").Press();
    // Pressed last on purpose: the slime is shown from the start, so pressing "A" first would
    // prove nothing.
    EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false, false})) << "A is index 0";
    EXPECT_EQ(ownClicks, (Lines{"A1", "D", "A"})) << "added to what the buttons already do";

    // B was inactive at start: shown later, it still has only its own listener.
    Named("B").gameObject().SetActive(true);
    log->events.clear();
    Named("B").Press();
    EXPECT_TRUE(log->events.empty());
    // The one listener is the one added by the fixture.
    EXPECT_EQ(Named("C").onClick.listenerCount(), 1) << "a disabled button is not bound";
}

TEST_F(BottomScrollTest, SetGameOutsideTheThreeChangesNothing) {
    // Just past the end, just below the start, and far outside.
    for (int index : {3, -1, 100}) {
        scroll->SetGame(index);
        EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false, false})) << index;
    }
    EXPECT_TRUE(log->events.empty());
    EXPECT_EQ(ads->counter, 0);
    // A valid index still works afterwards, so the refusals above left the strip usable.
    scroll->SetGame(1);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true, false, false}));
}

TEST_F(BottomScrollTest, OpenAndClosePlayTheStripsStates) {
    // Closing comes first, with no opening before it, and still plays its state.
    scroll->CloseBottomScroll();
    scroll->OpenBottomScroll();
    scroll->CloseBottomScroll();
    EXPECT_EQ(stripPlays, (std::vector<std::string>{"Close", "Open", "Close"}));
}

TEST_F(ControllerTest, SettingsButtonTogglesThePanelByItsOwnFlag) {
    GameObject* panel = nullptr;
    GameObject* holder = nullptr;
    SlimeGameModeSettingsButton* button = nullptr;
    BuildScene([&](Engine& e) {
        holder = &e.CreateObject("Holder");
        panel = &e.CreateObject("Settings Panel", &holder->transform());
        button = &e.CreateObject("Settings Button").AddComponent<SlimeGameModeSettingsButton>();
        button->SettingsPanel = panel;
    });
    // The panel is shown when created, so the first click hides it.
    button->GameSettingButtonClick();
    EXPECT_FALSE(panel->activeSelf());
    button->GameSettingButtonClick();
    EXPECT_TRUE(panel->activeSelf());
    // A hidden parent does not count: the panel's own flag is on, so the click turns it off.
    holder->SetActive(false);
    button->GameSettingButtonClick();
    EXPECT_FALSE(panel->activeSelf());
}

}  // namespace
}  // namespace squish
