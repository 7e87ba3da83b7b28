/*
 * Exercises the interface layer as a whole: events, layout, hit testing, buttons, sliders and
 * scroll views. Tests build a small tree of elements under a canvas with the fixture's helpers,
 * queue mouse or touch input, and call Step so that the event system handles it. Results are then
 * read from the elements or from counters filled by listeners. Layout tests read rectangles
 * straight after changing a property, with no Step between, so those getters have to reflect the
 * current state.
 */
#include "platform/ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/render.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Settings for one RectTransform. The tests fill it with bare braces, so the field order matters:
// anchors, pivot, position, size. Left empty it describes a 100 by 100 box in the middle of its
// parent. Between spread anchors, size is added to the distance between them, so it may be 0 or
// negative.
struct Layout {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 position{0.0f, 0.0f};
    Vector2 size{100.0f, 100.0f};
};

// Fixes a rectangle at the lower-left anchor: position is its lower-left corner in canvas units.
Layout At(float x, float y, float w, float h) { return {{0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h}}; }

// Builds elements and plays input for the tests below. The helpers return references to components
// that belong to the engine's objects, so a test must not use one after destroying its object.
class UiTest : public test::EngineTest {
protected:
    Canvas& MakeCanvas(const char* name = "Canvas", int sortingOrder = 0) {
        Canvas& c = engine->CreateObject(name).AddComponent<Canvas>();
        c.sortingOrder = sortingOrder;
        return c;
    }
    // Creates a child object and sets up its rectangle before adding T, so T finds a RectTransform
    // already in place. T defaults to Image; a Button or Slider made this way has no graphic of
    // its own, which is why tests that use the pointer add an Image afterwards.
    template <class T = Image>
    T& Make(const char* name, Component& parent, Layout layout) {
        GameObject& o = engine->CreateObject(name, &parent.transform());
        RectTransform& r = o.AddComponent<RectTransform>();
        r.anchorMin = layout.anchorMin;
        r.anchorMax = layout.anchorMax;
        r.pivot = layout.pivot;
        r.anchoredPosition = layout.position;
        r.sizeDelta = layout.size;
        return o.AddComponent<T>();
    }
    UiEventSystem& ui() { return engine->GetSystem<UiEventSystem>(); }
    // Press and release each get their own Step, so that they are handled in separate frames.
    void Click(float x, float y) {
        MouseDown(x, y);
        Step();
        MouseUp(x, y);
        Step();
    }
};

// Compares with a tolerance of 0.001, since positions come out of float arithmetic. A failure is
// reported at these lines, so callers that loop over cases set a SCOPED_TRACE to tell which case
// failed.
void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3f);
    EXPECT_NEAR(r.y, y, 1e-3f);
    EXPECT_NEAR(r.width, w, 1e-3f);
    EXPECT_NEAR(r.height, h, 1e-3f);
}

// =============================================================================================
// Event
// =============================================================================================

TEST(UiEvent, ListenersMayRemoveThemselvesAndAddOthersWhileInvoked) {
    Event<int> e;
    std::vector<std::string> calls;
    // Captured by reference because the id is known only once AddListener has returned, which is
    // before the listener first runs.
    int self = 0;
    self = e.AddListener([&](int v) {
        calls.push_back("once" + std::to_string(v));
        // The listener goes on using its captures after removing itself, so the event has to keep
        // the running callable intact until it returns.
        e.RemoveListener(self);
        e.AddListener([&](int w) { calls.push_back("late" + std::to_string(w)); });
    });
    const int keep = e.AddListener([&](int v) { calls.push_back("keep" + std::to_string(v)); });
    EXPECT_NE(self, keep);

    e.Invoke(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"once1", "keep1"})) << "added listeners wait for the next Invoke";
    // The first listener is gone by now, and the one it added runs after "keep" because it was
    // registered later.
    e.Invoke(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"once1", "keep1", "keep2", "late2"}));
    EXPECT_EQ(e.listenerCount(), 2);

    e.RemoveListener(keep);
    e.RemoveListener(12345);  // unknown ids are ignored
    calls.clear();
    e.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"late3"}));
    e.RemoveAllListeners();
    e.Invoke(4);
    EXPECT_EQ(calls, (std::vector<std::string>{"late3"}));
    EXPECT_EQ(e.listenerCount(), 0);
}

TEST(UiEvent, ListenerRemovingAllDuringInvokeStopsTheRest) {
    Event<> e;
    int later = 0;
    // The second listener was registered when Invoke began, yet it must not run: a removal during
    // the call counts at once for listeners still to come.
    e.AddListener([&] { e.RemoveAllListeners(); });
    e.AddListener([&] { ++later; });
    e.Invoke();
    EXPECT_EQ(later, 0);
}

// =============================================================================================
// Layout
// =============================================================================================

struct ScaleCase {
    // Screen size in pixels. The expected factor is the number of pixels one canvas unit covers.
    int width, height;
    CanvasScaleMode mode;
    float match;
    float expected;
};

TEST_F(UiTest, CanvasScaleFactorFollowsTheScreen) {
    Canvas& canvas = MakeCanvas();
    // Set for the whole test, although only the ConstantPixelSize case may use it. The first case
    // expects 1.0, which shows that the other mode ignores it.
    canvas.constantScaleFactor = 1.5f;
    // The factors compare the screen with 1280 x 720. Match 0 uses the width alone (640 / 1280 =
    // 0.5) and match 1 the height alone (2340 / 720 = 3.25). Halfway, ratios 1 and 2 blend to the
    // square root of 1 * 2, about 1.414, where a plain average would give 1.5.
    const ScaleCase cases[] = {
        {1280, 720, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 1.0f},
        {2560, 1440, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 2.0f},
        {640, 720, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 0.5f},
        {1280, 1440, CanvasScaleMode::ScaleWithScreenSize, 0.0f, 1.0f},
        {1280, 1440, CanvasScaleMode::ScaleWithScreenSize, 1.0f, 2.0f},
        {1280, 1440, CanvasScaleMode::ScaleWithScreenSize, 0.5f, std::sqrt(2.0f)},  // geometric blend
        {1080, 2340, CanvasScaleMode::ScaleWithScreenSize, 1.0f, 3.25f},            // a tall phone
        {1280, 720, CanvasScaleMode::ConstantPixelSize, 0.0f, 1.5f},
    };
    for (const ScaleCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match);
        engine->screen.width = c.width;
        engine->screen.height = c.height;
        canvas.scaleMode = c.mode;
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-5f);
        // The canvas measures itself in units, so a screen 2560 wide at factor 2 is 1280 units
        // wide. The root's ScreenRect still covers the full screen in pixels.
        EXPECT_NEAR(canvas.size().x, static_cast<float>(c.width) / c.expected, 1e-2f);
        ExpectRect(canvas.gameObject().GetComponent<RectTransform>()->ScreenRect(), 0, 0, static_cast<float>(c.width),
                   static_cast<float>(c.height));
    }
}

// One layout and the rectangle it should give directly under the canvas, with y growing upwards
// from the bottom of the screen.
struct LayoutCase {
    const char* what;
    Layout layout;
    Rect expected;  // screen px at scale factor 1 (1280 x 720)
};

TEST_F(UiTest, RectanglesFollowAnchorsPivotPositionAndSize) {
    Canvas& canvas = MakeCanvas();
    // The margin case adds -20 to the full 1280 x 720, giving 1260 x 700 with 10 left on each
    // side. The corner case puts the box's own top-right corner at (1275, 715), so it begins at
    // 1275 - 40 = 1235 and 715 - 30 = 685. The last case centres on (740, 310), so its left edge
    // is at 740 - 10 = 730.
    const LayoutCase cases[] = {
        {"centred", {}, {590, 310, 100, 100}},
        {"lower-left corner", At(10, 20, 100, 50), {10, 20, 100, 50}},
        {"stretched with a margin", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}}, {10, 10, 1260, 700}},
        {"top-right corner", {{1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 30}}, {1235, 685, 40, 30}},
        {"bottom bar", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 80}}, {0, 0, 1280, 80}},
        {"offset from the centre",
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {20, 10}},
         {730, 305, 20, 10}},
    };
    // Doubling both screen sides doubles the scale factor, so pixel rectangles double while rect()
    // keeps its values in units.
    for (int scale : {1, 2}) {
        engine->screen.width = 1280 * scale;
        engine->screen.height = 720 * scale;
        for (const LayoutCase& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.what << " at scale " << scale);
            Image& image = Make(c.what, canvas, c.layout);
            const RectTransform& r = *image.rectTransform();
            const float s = static_cast<float>(scale);
            ExpectRect(r.ScreenRect(), c.expected.x * s, c.expected.y * s, c.expected.width * s, c.expected.height * s);
            // rect() is in canvas units about the pivot, whatever the screen.
            ExpectRect(r.rect(), -c.layout.pivot.x * c.expected.width, -c.layout.pivot.y * c.expected.height,
                       c.expected.width, c.expected.height);
        }
    }
}

TEST_F(UiTest, ChildrenLayOutInsideTheirParentIncludingItsScale) {
    Canvas& canvas = MakeCanvas();
    Image& panel = Make("panel", canvas, At(100, 100, 400, 200));
    // Both anchors lie on the parent's right edge and span its height. The pivot is on that edge
    // too, so the 50 units reach inwards: 500 - 50 = 450.
    Image& child = Make("child", panel, {{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {50, 0}});  // right strip
    ExpectRect(child.rectTransform()->ScreenRect(), 450, 100, 50, 200);

    panel.transform().localScale = {2, 2, 1};  // about the panel's lower-left pivot
    ExpectRect(panel.rectTransform()->ScreenRect(), 100, 100, 800, 400);
    // The panel now ends at 100 + 800 = 900, and the child's 50 units cover 100 px, so it starts
    // at 800.
    ExpectRect(child.rectTransform()->ScreenRect(), 800, 100, 100, 400);
    EXPECT_EQ(child.rectTransform()->parentRect(), panel.rectTransform());
    EXPECT_EQ(child.rectTransform()->canvas(), &canvas);

    RectTransform& r = *child.rectTransform();
    // Local coordinates start at the child's pivot, the middle of its right edge, at (900, 300) on
    // screen. The point is 50 px to the left, which is 25 units at scale 2.
    const Vector2 local = r.ScreenToLocal({850, 300});
    EXPECT_NEAR(local.x, -25.0f, 1e-3f);
    EXPECT_NEAR(local.y, 0.0f, 1e-3f);
    // Axis 1 is the vertical one. The anchors span the parent's 200 units, so a height of 60 needs
    // a size delta of 60 - 200 = -140.
    r.SetSizeWithCurrentAnchors(1, 60.0f);
    EXPECT_NEAR(r.rect().height, 60.0f, 1e-3f);
}

TEST_F(UiTest, ElementsGetARectangleWhenTheyHaveNone) {
    Canvas& canvas = MakeCanvas();
    // Built by hand and not with Make, which would have added the rectangle itself.
    GameObject& o = engine->CreateObject("label", &canvas.transform());
    Text& text = o.AddComponent<Text>();
    // ASSERT ends the test here on null, before the pointer is used below.
    ASSERT_NE(text.rectTransform(), nullptr);
    EXPECT_EQ(&RectTransform::Of(o), text.rectTransform()) << "Of returns the one it has";
    EXPECT_EQ(o.GetComponents<RectTransform>().size(), 1u);
    // The rectangle it was given has the default layout: 100 by 100, centred at (640, 360).
    ExpectRect(text.rectTransform()->ScreenRect(), 590, 310, 100, 100);
}

TEST_F(UiTest, ImagePreserveAspectLetterboxesTheSprite) {
    Canvas& canvas = MakeCanvas();
    Image& image = Make("image", canvas, At(0, 0, 200, 100));
    auto sprite = std::make_shared<Sprite>();
    // A square sprite. In the 200 by 100 box the height limits it to 100 by 100, and the 100 px
    // left over are split evenly, so it starts at x 50.
    sprite->rect = {0, 0, 50, 50};
    image.sprite = sprite;
    ExpectRect(image.DrawRect(), 0, 0, 200, 100);
    image.preserveAspect = true;
    ExpectRect(image.DrawRect(), 50, 0, 100, 100);
}

// =============================================================================================
// Hit testing and drawing order
// =============================================================================================

TEST_F(UiTest, TopmostElementIsHitFirst) {
    Canvas& back = MakeCanvas("back", 0);
    Canvas& front = MakeCanvas("front", 5);  // drawn over `back` although created later...
    Canvas& top = MakeCanvas("top", 9);      // ...and this one over both
    // The boxes overlap in steps so that each probe point tests one rule: (10, 10) lies in a and
    // its child, (150, 150) in a and b, (260, 260) in b and f, (330, 330) in f and e.
    Image& a = Make("a", back, At(0, 0, 200, 200));
    Image& aChild = Make("aChild", a, At(0, 0, 50, 50));
    Image& b = Make("b", back, At(100, 100, 200, 200));  // later sibling: over `a` and its child
    Image& f = Make("f", front, At(250, 250, 100, 100));
    Image& e = Make("e", top, At(320, 320, 100, 100));

    EXPECT_EQ(ui().Raycast({10, 10}), &aChild) << "a child lies over its parent";
    EXPECT_EQ(ui().Raycast({60, 60}), &a);
    EXPECT_EQ(ui().Raycast({150, 150}), &b) << "a later sibling lies over an earlier one";
    EXPECT_EQ(ui().Raycast({260, 260}), &f) << "a higher sorting order lies over a lower";
    EXPECT_EQ(ui().Raycast({330, 330}), &e);
    EXPECT_EQ(ui().Raycast({900, 600}), nullptr);

    b.raycastTarget = false;
    EXPECT_EQ(ui().Raycast({150, 150}), &a) << "not a raycast target: the pointer passes through";
    b.raycastTarget = true;
    // A group can let the pointer through as well, even though the graphic is a raycast target
    // again. This setting stays on for the rest of the test.
    b.gameObject().AddComponent<CanvasGroup>().blocksRaycasts = false;
    EXPECT_EQ(ui().Raycast({150, 150}), &a);
    // Switching off a takes its child along: the probe at (10, 10) lies in both and hits neither.
    a.gameObject().SetActive(false);
    EXPECT_EQ(ui().Raycast({10, 10}), nullptr) << "inactive elements are not hit";
    front.SetEnabled(false);
    // b also covers this point, and the result is null only because its group no longer blocks
    // raycasts.
    EXPECT_EQ(ui().Raycast({260, 260}), nullptr) << "a disabled canvas is not hit";

    std::vector<Graphic*> drawn;
    ui().CollectGraphics(drawn);
    // Letting the pointer through does not hide b; it is still drawn.
    EXPECT_EQ(drawn, (std::vector<Graphic*>{&b, &e})) << "inactive elements and disabled canvases draw nothing";
    a.gameObject().SetActive(true);
    front.SetEnabled(true);
    // The vector still holds the two earlier entries, and the expected five show that the call
    // replaces them. The order is from back to front, the reverse of the order in which hits are
    // decided.
    ui().CollectGraphics(drawn);
    EXPECT_EQ(drawn, (std::vector<Graphic*>{&a, &aChild, &b, &f, &e}));
}

TEST_F(UiTest, GroupsMultiplyAlphaAndSwitchOffInteraction) {
    Canvas& canvas = MakeCanvas();
    Image& panel = Make("panel", canvas, At(0, 0, 400, 400));
    Button& button = Make<Button>("button", panel, At(0, 0, 100, 100));
    Image& face = button.gameObject().AddComponent<Image>();
    // The image's own alpha counts too: 0.5 * 0.5 * 0.5 = 0.125 with both groups. When the inner
    // group ignores its parents, the outer factor drops out and 0.25 remains.
    face.color.a = 0.5f;
    CanvasGroup& outer = panel.gameObject().AddComponent<CanvasGroup>();
    CanvasGroup& inner = button.gameObject().AddComponent<CanvasGroup>();
    outer.alpha = 0.5f;
    inner.alpha = 0.5f;
    EXPECT_FLOAT_EQ(face.EffectiveAlpha(), 0.125f);
    inner.ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(face.EffectiveAlpha(), 0.25f);
    // Has to be undone before the next part, which relies on the outer group's settings reaching
    // the button.
    inner.ignoreParentGroups = false;

    EXPECT_TRUE(button.IsInteractable());
    outer.interactable = false;
    EXPECT_FALSE(button.IsInteractable());
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    // The pointer goes through the same steps as in the later click, so the difference in count
    // comes from the outer group alone.
    Click(50, 50);
    EXPECT_EQ(clicks, 0);
    outer.interactable = true;
    Click(50, 50);
    EXPECT_EQ(clicks, 1);
}

// =============================================================================================
// Buttons
// =============================================================================================

// Records what the game sees of raw input while the interface handles the same pointer.
class InputWatcher : public Component {
public:
    // Sums over frames. Each press, release or touch should be reported in one frame, so the
    // totals equal the number of gestures.
    int downs = 0, ups = 0, touchBegins = 0;
    void Update() override {
        downs += engine().input.GetMouseButtonDown(0) ? 1 : 0;
        ups += engine().input.GetMouseButtonUp(0) ? 1 : 0;
        for (const Touch& t : engine().input.touches()) touchBegins += t.phase == TouchPhase::Began ? 1 : 0;
    }
};

TEST_F(UiTest, ButtonClicksOnlyWhenPressedAndReleasedOnIt) {
    Canvas& canvas = MakeCanvas();
    Button& button = Make<Button>("button", canvas, At(100, 100, 100, 50));
    button.gameObject().AddComponent<Image>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    InputWatcher& watcher = engine->CreateObject("watcher").AddComponent<InputWatcher>();

    // A press point, a release point and the clicks expected from them, on a button that covers x
    // 100 to 200 and y 100 to 150.
    struct Case {
        const char* what;
        Vector2 down, up;
        int clicks;
    };
    for (const Case& c :
         {Case{"down and up on it", {120, 120}, {180, 140}, 1}, Case{"up outside", {120, 120}, {300, 300}, 0},
          Case{"down outside, up on it", {300, 300}, {120, 120}, 0}}) {
        SCOPED_TRACE(c.what);
        clicks = 0;
        MouseDown(c.down.x, c.down.y);
        Step();
        // Works for these cases because the presses are at x 120, on the button, or at x 300, off
        // it.
        EXPECT_TRUE(button.isPressed() == (c.down.x < 200));
        // Carries the held pointer to the release point in a frame of its own. The button must not
        // click just because the pointer enters or leaves it.
        MouseMove(c.up.x, c.up.y);
        Step();
        EXPECT_EQ(clicks, 0) << "no click before the release";
        MouseUp(c.up.x, c.up.y);
        Step();
        EXPECT_EQ(clicks, c.clicks);
        EXPECT_FALSE(button.isPressed());
    }
    // One press and one release per case. Checked before the touch part, since a touch also shows
    // up as a mouse button.
    EXPECT_EQ(watcher.downs, 3) << "the interface swallows no press";
    EXPECT_EQ(watcher.ups, 3);

    clicks = 0;
    // Press and lift go into separate frames, like a mouse click. The finger id is arbitrary but
    // must be the same in both calls.
    TouchDown(3, 150, 120);
    Step();
    TouchUp(3, 150, 120);
    Step();
    EXPECT_EQ(clicks, 1) << "a tap clicks";
    EXPECT_EQ(watcher.touchBegins, 1);
    // Steps once more so that a mirrored mouse release that arrives a frame late would be noticed.
    Step();
    EXPECT_EQ(clicks, 1) << "the mouse button that mirrors the touch does not click again";

    button.interactable = false;
    Click(150, 120);
    EXPECT_EQ(clicks, 1);
    button.interactable = true;
    // Called directly, with no pointer involved, it runs the same listeners: 1 + 1 = 2.
    button.Press();
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiTest, ButtonUnderAnotherElementIsNotClicked) {
    Canvas& canvas = MakeCanvas();
    Button& button = Make<Button>("button", canvas, At(100, 100, 100, 50));
    button.gameObject().AddComponent<Image>();
    // An Image with no behaviour of its own still stops the pointer, because the topmost raycast
    // target takes it.
    Make("cover", canvas, At(0, 0, 500, 500));  // a later sibling over the button
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    Click(150, 120);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(ui().IsPointerOverUi());
    // The free function, which needs just the engine, has to agree with the event system's own
    // answer.
    EXPECT_TRUE(IsPointerOverUi(*engine));
    MouseMove(900, 600);
    // The answer is refreshed when a frame runs, so the move needs a Step before it is asked
    // again.
    Step();
    EXPECT_FALSE(ui().IsPointerOverUi());
}

TEST_F(UiTest, TwoFingersPressTwoButtonsAtOnce) {
    Canvas& canvas = MakeCanvas();
    Button& left = Make<Button>("left", canvas, At(0, 0, 100, 100));
    Button& right = Make<Button>("right", canvas, At(200, 0, 100, 100));
    left.gameObject().AddComponent<Image>();
    right.gameObject().AddComponent<Image>();
    int l = 0, r = 0;
    left.onClick.AddListener([&] { ++l; });
    right.onClick.AddListener([&] { ++r; });
    // Both touches are queued before one Step, so they begin in the same frame and each needs its
    // own pressed element.
    TouchDown(1, 50, 50);
    TouchDown(2, 250, 50);
    Step();
    EXPECT_TRUE(left.isPressed());
    EXPECT_TRUE(right.isPressed());
    // The argument is the finger id, so each pointer can be asked about separately.
    EXPECT_TRUE(ui().IsPointerOverUi(2));
    // Lifting finger 2 clicks the right button only. The left one waits for its own finger.
    TouchUp(2, 250, 50);
    Step();
    EXPECT_EQ(r, 1);
    EXPECT_EQ(l, 0);
    TouchUp(1, 50, 50);
    Step();
    EXPECT_EQ(l, 1);
}

// A component that publishes one method by name, so that OperationCall can look it up from a
// string.
struct Counter : Component {
    int count = 0;
    void Bump() { ++count; }
    std::span<const Operation> Operations() const override {
        // Static storage keeps the array alive after the return; the span only points to it.
        static constexpr Operation kOps[] = {SQUISH_OP(Counter, Bump)};
        return kOps;
    }
};

TEST_F(UiTest, OperationCallRunsAPublishedOperationWhileItsTargetLives) {
    Counter& counter = engine->CreateObject("counter").AddComponent<Counter>();
    Button& button = Make<Button>("button", MakeCanvas(), At(0, 0, 10, 10));
    button.onClick.AddListener(OperationCall(counter, "Bump"));
    // An unknown name is no hard error: the listener does nothing, the log names the operation,
    // and the other listener still runs.
    button.onClick.AddListener(OperationCall(counter, "Missing"));
    button.Press();
    EXPECT_EQ(counter.count, 1);
    EXPECT_TRUE(Log::Contains("publishes no operation 'Missing'"));
    // The counter reference is not used again from here on, as its object goes away.
    engine->Destroy(counter.gameObject());
    Step();
    button.Press();  // the target is gone: nothing happens, nothing crashes
}

// =============================================================================================
// Sliders and scroll bars
// =============================================================================================

class SliderTest : public UiTest {
protected:
    void SetUp() override {
        Canvas& canvas = MakeCanvas();
        // 200 px stand for values 0 to 10, so 20 px make one unit. With no handle or fill set, a
        // press maps straight to a value.
        slider = &Make<Slider>("slider", canvas, At(100, 100, 200, 20));
        slider->gameObject().AddComponent<Image>();
        slider->maxValue = 10.0f;
        slider->onValueChanged.AddListener([this](float v) { changes.push_back(v); });
    }
    Slider* slider = nullptr;
    std::vector<float> changes;
};

TEST_F(SliderTest, DragSetsTheValueAndFiresWithIt) {
    MouseDown(150, 110);  // a quarter along
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    // Only the coordinate along the slider counts: (250 - 100) / 200 * 10 = 7.5, whatever the y.
    MouseMove(250, 140);  // off the slider vertically still drags
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    MouseMove(900, 110);
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 10.0f) << "clamped at the end";
    // The pointer moves but the value stays at 10, so this frame must not add an event.
    MouseMove(900, 300);
    Step();
    MouseUp(900, 300);
    Step();
    MouseMove(100, 110);
    Step();
    EXPECT_EQ(changes, (std::vector<float>{2.5f, 7.5f, 10.0f})) << "one event per change, none after release";
}

TEST_F(SliderTest, SetValueNotifiesOnChangeAndWithoutNotifyDoesNot) {
    slider->SetValue(4.0f);
    slider->SetValue(4.0f);  // unchanged: no event
    // Beyond the maximum, so both the value and the event become 10.
    slider->SetValue(40.0f);
    slider->SetValueWithoutNotify(6.0f);
    EXPECT_FLOAT_EQ(slider->value(), 6.0f);
    EXPECT_EQ(changes, (std::vector<float>{4.0f, 10.0f}));
    // Comes after the event list has been compared, so the event it may fire does not matter
    // there. Half of 0 to 10 is 5.
    slider->SetNormalizedValue(0.5f);
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
}

TEST_F(SliderTest, DirectionsAndWholeNumbers) {
    struct Case {
        SliderDirection direction;
        Vector2 size;
        Vector2 press;
        bool whole;
        float expected;
    };
    // Along the horizontal slider x 160 is 60 / 200 = 0.3, so 3 from the left and 7 from the
    // right. 163 would be 3.15 and is rounded to 3. Upright, y 150 is 50 / 200 = 0.25, so 2.5 from
    // below and 7.5 from above.
    for (const Case& c : {Case{SliderDirection::LeftToRight, {200, 20}, {160, 110}, false, 3.0f},
                          Case{SliderDirection::RightToLeft, {200, 20}, {160, 110}, false, 7.0f},
                          Case{SliderDirection::LeftToRight, {200, 20}, {163, 110}, true, 3.0f},
                          Case{SliderDirection::BottomToTop, {20, 200}, {110, 150}, false, 2.5f},
                          Case{SliderDirection::TopToBottom, {20, 200}, {110, 150}, false, 7.5f}}) {
        SCOPED_TRACE(static_cast<int>(c.direction));
        slider->direction = c.direction;
        slider->wholeNumbers = c.whole;
        slider->rectTransform()->sizeDelta = c.size;
        // Each case starts from 0, so a press that did nothing would not pass on the value left by
        // the case before.
        slider->SetValueWithoutNotify(0.0f);
        Click(c.press.x, c.press.y);
        EXPECT_FLOAT_EQ(slider->value(), c.expected);
    }
}

TEST_F(SliderTest, HandleKeepsItsGrabOffsetAndFillFollows) {
    // The usual build: fill area and handle slide area as children, each with one child.
    Image& fillArea = Make("fillArea", *slider, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Image& fill = Make("fill", fillArea, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    Image& area = Make("handleArea", *slider, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    // The slider places the handle through its anchors, so its width of 20 is added around the
    // point for the current value.
    Image& handle = Make("handle", area, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {20, 0}});
    slider->fillRect = fill.rectTransform();
    slider->handleRect = handle.rectTransform();
    // At half the range the handle centres on x 200 and covers 190 to 210, while the fill
    // stretches from 100 to 200.
    slider->SetValue(5.0f);
    ExpectRect(handle.rectTransform()->ScreenRect(), 190, 100, 20, 20);
    ExpectRect(fill.rectTransform()->ScreenRect(), 100, 100, 100, 20);

    MouseDown(195, 110);  // on the handle, 5 px left of its centre: no jump
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 5.0f);
    // The grab point stays 5 px left of the centre, so the centre moves to 240: (240 - 100) / 200
    // * 10 = 7. Without the offset the result would be 6.75.
    MouseMove(235, 110);  // 40 px on
    Step();
    EXPECT_FLOAT_EQ(slider->value(), 7.0f);
    ExpectRect(fill.rectTransform()->ScreenRect(), 100, 100, 140, 20);
    MouseUp(235, 110);
    Step();
    EXPECT_EQ(changes, (std::vector<float>{5.0f, 7.0f}));
}

TEST_F(SliderTest, NotInteractableIgnoresThePointer) {
    slider->interactable = false;
    // A quarter along, which would set 2.5 if the slider reacted.
    Click(150, 110);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    EXPECT_TRUE(changes.empty());
}

TEST_F(UiTest, ScrollbarDragMovesItsHandleAndFires) {
    Canvas& canvas = MakeCanvas();
    Scrollbar& bar = Make<Scrollbar>("bar", canvas, At(0, 0, 200, 20));
    bar.gameObject().AddComponent<Image>();
    // Width 0 at first: the bar stretches the handle through its anchors, so size 0.25 makes it
    // 0.25 * 200 = 50 px wide.
    Image& handle = Make("handle", bar, {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    bar.handleRect = handle.rectTransform();
    bar.SetSize(0.25f);
    std::vector<float> changes;
    bar.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    ExpectRect(handle.rectTransform()->ScreenRect(), 0, 0, 50, 20);

    // The value is taken over the handle's free travel of 150 px, not over the whole track: (75 -
    // 0) / 150 = 0.5.
    MouseDown(100, 10);  // the track's middle: the handle centres there
    Step();
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
    ExpectRect(handle.rectTransform()->ScreenRect(), 75, 0, 50, 20);
    // Far past the end of the track, so the value stops at 1.
    MouseMove(500, 10);
    Step();
    EXPECT_FLOAT_EQ(bar.value(), 1.0f);
    MouseUp(500, 10);
    Step();
    EXPECT_EQ(changes, (std::vector<float>{0.5f, 1.0f}));

    bar.numberOfSteps = 3;
    // With three steps the choices are 0, 0.5 and 1; 0.3 snaps to the nearest, 0.5.
    bar.SetValue(0.3f);
    EXPECT_FLOAT_EQ(bar.value(), 0.5f);
}

// =============================================================================================
// Scroll views
// =============================================================================================

class ScrollTest : public UiTest {
protected:
    void SetUp() override {
        Canvas& canvas = MakeCanvas();
        // The view covers 100 to 300 on both axes. Inertia is turned off below so that the content
        // stays where a drag leaves it and offsets can be checked exactly.
        scroll = &Make<ScrollRect>("scroll", canvas, At(100, 100, 200, 200));
        scroll->gameObject().AddComponent<Image>();
        // A list 600 units tall, its top at the view's top.
        scroll->gameObject().AddComponent<RectMask2D>();
        content = &Make("content", *scroll, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 600}}).gameObject();
        scroll->content = content->GetComponent<RectTransform>();
        scroll->horizontal = false;
        scroll->movementType = MovementType::Clamped;
        scroll->inertia = false;
        // Make takes a component as parent, so the content's Image stands in for its object. The
        // row fills y 250 to 300 while the list is at its top.
        button = &Make<Button>("row", *content->GetComponent<Image>(), {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50}});
        button->gameObject().AddComponent<Image>();
        button->onClick.AddListener([this] { ++clicks; });
        Step();
    }
    ScrollRect* scroll = nullptr;
    GameObject* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollTest, DragScrollsTheContentAndCancelsTheClick) {
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-5f) << "at the top";
    MouseDown(200, 280);  // on the first row
    Step();
    MouseMove(200, 285);  // under the drag threshold: still a press
    Step();
    MouseMove(200, 380);  // 100 px up: the list follows
    Step();
    // The 5 px of the first small move are not lost: the offset is the full distance from the
    // press, 380 - 280.
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition.y, 100.0f, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-5f);  // 100 of 400 hidden units
    MouseUp(200, 380);
    Step();
    EXPECT_EQ(clicks, 0) << "a finger that scrolled the list does not click the row";

    // The pointer is inside the row's rectangle but outside the view, which ends at y 300. The
    // mask has to limit hits as well as drawing.
    Click(200, 375);  // the row now lies at 350..400, above the view: masked
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(ui().IsPointerOverUi());
    scroll->SetVerticalNormalizedPosition(1.0f);
    Click(200, 280);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, ClampedContentStaysInsideAndNormalizedPositionMovesIt) {
    MouseDown(200, 150);
    Step();
    MouseMove(200, 100);  // pull down past the top
    Step();
    // A second move in the same direction checks that the limit holds while the drag goes on, not
    // just at its first frame.
    MouseMove(200, 50);
    Step();
    MouseUp(200, 50);
    Step();
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition.y, 0.0f, 1e-3f);

    std::vector<Vector2> changes;
    scroll->onValueChanged.AddListener([&](Vector2 p) { changes.push_back(p); });
    scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition.y, 400.0f, 1e-3f) << "bottom in view";
    // ASSERT stops the test if nothing was recorded, before the first entry is read.
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes[0].y, 0.0f, 1e-5f);
}

TEST_F(ScrollTest, ScrollbarFollowsAndDrivesTheView) {
    Canvas* canvas = scroll->rectTransform()->canvas();
    Scrollbar& bar = Make<Scrollbar>("bar", *canvas, At(300, 100, 20, 200));
    bar.direction = ScrollbarDirection::BottomToTop;
    scroll->verticalScrollbar = &bar;
    // The bar then shows the share of the list in view, 200 / 600, and value 1 because the list is
    // at its top.
    Step();  // Start binds them
    EXPECT_NEAR(bar.size(), 200.0f / 600.0f, 1e-5f);
    EXPECT_NEAR(bar.value(), 1.0f, 1e-5f);

    // View to bar first, then bar to view: each side must pass its change on to the other.
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(bar.value(), 0.5f, 1e-5f);
    bar.SetValue(0.0f);
    EXPECT_NEAR(content->GetComponent<RectTransform>()->anchoredPosition.y, 400.0f, 1e-3f);
}

TEST_F(ScrollTest, InertiaCarriesTheContentOnAfterRelease) {
    scroll->inertia = true;
    MouseDown(200, 150);
    Step();
    // Five moves of 20 px end at y 250, the release point. The steady motion gives the view a
    // speed to carry on with, and the drag uses about 100 of the 400 hidden units.
    for (int i = 1; i <= 5; ++i) {
        MouseMove(200, 150 + 20.0f * i);
        Step();
    }
    MouseUp(200, 250);
    Step();
    const float released = content->GetComponent<RectTransform>()->anchoredPosition.y;
    EXPECT_GT(scroll->velocity().y, 0.0f);
    Step(30);
    const float later = content->GetComponent<RectTransform>()->anchoredPosition.y;
    EXPECT_GT(later, released + 5.0f) << "the list glides on";
    // The exact comparison with 0 demands that the motion really ends. The last check allows the
    // list to have reached its bottom at 400 but not to have passed it.
    Step(600);
    EXPECT_EQ(scroll->velocity().y, 0.0f) << "and comes to rest";
    EXPECT_LE(content->GetComponent<RectTransform>()->anchoredPosition.y, 400.0f + 1e-3f);
}

}  // namespace
}  // namespace squish
