// The jelly-slime scene as a player meets it: the built-in slimes differ in feel, look and sound;
// the list shows each with its picture and no badge; a card, a mode button, the full-screen
// button and the settings panel do what they show.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "content/build.h"
#include "content/jelly_slimes.h"
#include "content/meshes.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/mesh.h"
#include "platform/ui.h"
#include "shell/slime_game_controller.h"
#include "shell/slime_manager.h"
#include "simulation/jellyfier.h"
#include "simulation/raycaster.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

// Checks the built-in jelly slimes from the inside out: first the records and sounds as data, then
// the pixels of their portraits, then the way a small jelly body moves, and last the whole
// "SampleScene". The feel test steps a bare body built on the spot, with one case for each slime.
// The scene tests share a fixture that loads the scene, finds its manager and controller, and
// reads back the analytics log, so that a button's effect can be checked on the objects and in the
// logged events.
float Rms(const AudioClip& clip) {
    double sum = 0.0;
    for (float s : clip.samples) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(clip.samples.size())));
}

// Distinctness is counted with sets. The feel is a tuple of five numbers, so two slimes clash only
// when all five are equal. Textures and clips go in by address, so an asset shared by two slimes
// counts once, while equal contents in two objects would still count as two.
TEST(JellySlimes, EachFeelsLooksAndSoundsItsOwnWay) {
    const std::vector<Slime> slimes = MakeJellySlimes();
    ASSERT_EQ(slimes.size(), static_cast<size_t>(kJellySlimeCount));
    ASSERT_GE(slimes.size(), 6u);
    std::set<std::tuple<float, float, float, float, float>> feels;
    std::set<const Texture2D*> bodies;
    std::set<const AudioClip*> clips;
    std::set<std::string> names;
    for (const Slime& s : slimes) {
        SCOPED_TRACE(s.name);
        names.insert(s.name);
        feels.insert({s.bounceSpeed, s.stiffness, s.pressure, s.targetElevation, s.sum});
        // An ASSERT, because the lines below dereference the material, the texture and both clips.
        ASSERT_TRUE(s.material && s.material->mainTexture && s.icon && s.loop && s.release);
        bodies.insert(s.material->mainTexture.get());
        clips.insert(s.loop.get());
        clips.insert(s.release.get());
        EXPECT_GT(s.bounceSpeed, 0.0f);
        EXPECT_GT(s.stiffness, 0.0f);
        // In numbers, the stiffness has to stay below about 60.
        EXPECT_LT(s.stiffness * (1.0f / 60.0f), 1.0f) << "damping must not flip the velocity at 60 fps";
        EXPECT_GT(s.pressure, 0.0f);
        EXPECT_GT(s.sum, 0.0f) << "the press stays finite under the finger";
        EXPECT_TRUE(s.aoe == 1.0f || s.aoe == 2.0f) << "the press's fast paths";
        EXPECT_FALSE(s.requiresVIP);
        // Sounds: audible, the loop long enough to loop, the release short; both start and end
        // near silence or run on, so neither clicks.
        EXPECT_GT(Rms(*s.loop), 0.05f);
        EXPECT_GT(Rms(*s.release), 0.02f);
        EXPECT_GE(s.loop->length(), 1.0f);
        EXPECT_LT(s.release->length(), 1.0f);
        const std::span<const float> r = s.release->samples;
        EXPECT_LT(std::fabs(r.front()), 0.01f);
        EXPECT_LT(std::fabs(r.back()), 0.01f);
        const std::span<const float> l = s.loop->samples;
        // When the clip loops, its first sample follows its last, so the jump between these two is
        // what would be heard as a click.
        EXPECT_LT(std::fabs(l.front() - l.back()), 0.1f) << "the loop's seam";
    }
    EXPECT_EQ(names.size(), slimes.size());
    EXPECT_EQ(feels.size(), slimes.size()) << "no two slimes feel the same";
    EXPECT_EQ(bodies.size(), slimes.size()) << "nor look the same";
    // Loops and releases share one set, so six slimes need twelve different clips; a slime that
    // used one clip for both would fail too.
    EXPECT_EQ(clips.size(), slimes.size() * 2) << "nor sound the same";
    // Made once: a second call hands out new records over the same assets.
    EXPECT_EQ(MakeJellySlimes()[3].loop, slimes[3].loop);
}

// The picture of a slime is the slime in its own material: a blob over a transparent ground whose
// colour is the body texture's, with a highlight.
TEST(JellySlimes, PortraitsShowTheSlimeInItsMaterial) {
    const std::vector<Slime> slimes = MakeJellySlimes();
    for (const Slime& s : slimes) {
        SCOPED_TRACE(s.name);
        const Texture2D& picture = *s.icon->texture;
        // The width serves for rows as well, so the picture is taken to be square. Row 0 is the
        // bottom one.
        const int n = picture.width();
        EXPECT_EQ(picture.GetPixel(1, n - 2).a, 0.0f) << "clear above the blob";
        EXPECT_GT(picture.GetPixel(n / 2, n / 2).a, 0.99f) << "solid in the middle";
        // Mean colour of the blob's middle against the body texture's mean.
        Color blob{}, body{};
        int count = 0;
        // Integer bounds: at a width of 96 this covers rows 32 to 47 and columns 32 to 63. It
        // stays below the middle because the highlight is looked for above it and would wash out
        // the colour.
        for (int y = n / 3; y < n / 2; ++y)
            for (int x = n / 3; x < 2 * n / 3; ++x, ++count) {
                const Color c = picture.GetPixel(x, y);
                blob = {blob.r + c.r, blob.g + c.g, blob.b + c.b, 1.0f};
            }
        const Texture2D& texture = *s.material->mainTexture;
        // Every fourth texel in both directions is enough for an average colour.
        for (int y = 0; y < texture.height(); y += 4)
            for (int x = 0; x < texture.width(); x += 4) {
                const Color c = texture.GetPixel(x, y);
                body = {body.r + c.r, body.g + c.g, body.b + c.b, 1.0f};
            }
        // Hue as an angle: pure red gives 0, green 2.09 and blue -2.09 radians. Scaling a colour
        // scales both arguments alike and leaves the angle as it was, so the plain sums above
        // serve as well as means.
        const auto hue = [](Color c) { return std::atan2(std::sqrt(3.0f) * (c.g - c.b), 2.0f * c.r - c.g - c.b); };
        float d = std::fabs(hue(blob) - hue(body));
        // Angles wrap around, so the shorter way counts: hues of 3.0 and -3.0 are 6.0 apart by
        // subtraction but only about 0.28 on the circle.
        d = std::min(d, 2.0f * 3.14159265f - d);
        EXPECT_LT(d, 0.6f) << "the blob wears the body's hue";
        int highlight = 0;
        for (int y = n / 2; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                const Color c = picture.GetPixel(x, y);
                highlight += c.a > 0.9f && c.r > 0.9f && c.g > 0.9f && c.b > 0.9f;
            }
        EXPECT_GT(highlight, 8) << "a wet highlight on the upper half";
    }
}

// Every slime's feel on a small stand-in body at the scene's scale: a held finger dents it
// visibly but not wildly, and after letting go it wobbles back towards rest.
class JellySlimeFeel : public test::EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(JellySlimeFeel, AHeldPressDentsAndTheSlimeSettlesBack) {
    // Copied out of the list, so the record does not depend on the list from this call living on.
    const Slime slime = MakeJellySlimes()[static_cast<size_t>(GetParam())];
    SCOPED_TRACE(slime.name);
    Jellyfier* jelly = nullptr;
    // Only the two spring values are set on the body; the slime's other numbers are handed over
    // with each press below.
    Build([&](Engine& e) {
        GameObject& body = e.CreateObject("Body");
        body.transform().localScale = {2.0f, 2.0f, 2.0f};
        body.AddComponent<MeshFilter>().sharedMesh = MakeSphereMesh(10);
        jelly = &body.AddComponent<Jellyfier>();
        jelly->bounceSpeed = slime.bounceSpeed;
        jelly->stiffness = slime.stiffness;
    });
    Step();
    // The largest displacement at this moment; the press loop keeps the peak over time in `dent`.
    const auto largest = [&] {
        float m = 0.0f;
        for (JellyVertex v : jelly->jellyVertices) m = std::max(m, v.GetCurrentDisplacement().Magnitude());
        return m;
    };
    // The local point lies about 0.52 from the centre, just outside a surface of radius 0.5. It is
    // turned into a world position once, before the body is dented.
    const Vector3 front = jelly->transform().TransformPoint({0.1f, 0.1f, -0.5f});  // where the camera looks
    float dent = 0.0f;
    // A held finger is a new press in every frame, here for 30 frames or half a second.
    for (int i = 0; i < 30; ++i) {
        jelly->ApplyPressureToPoint(front, slime.pressure, slime.targetElevation, slime.follow, slime.maxFollow,
                                    slime.aoe, slime.sum);
        Step();
        dent = std::max(dent, largest());
    }
    EXPECT_GT(dent, 0.01f) << "a press shows (mesh units; the body is 1 across)";
    EXPECT_LT(dent, 0.35f) << "and does not tear the slime apart";
    // The limit is relative to the slime's own peak: a dent of 0.2 must have shrunk below 0.02.
    Step(8 * 60);
    EXPECT_LT(largest(), dent * 0.1f) << "back near rest 8 s after letting go";
}

// Range leaves out its end, so the parameters are the valid indices 0 to kJellySlimeCount - 1.
INSTANTIATE_TEST_SUITE_P(EverySlime, JellySlimeFeel, ::testing::Range(0, kJellySlimeCount));

class SampleSceneTest : public test::EngineTest {
protected:
    void SetUp() override {
        // The scene list has to be set before a scene can be loaded from it by name.
        engine->SetBuildScenes(BuildScenes());
        engine->LoadSceneNow("SampleScene");
        Step(2);
        manager = engine->FindObjectOfType<SlimeManager>();
        controller = engine->FindObjectOfType<SlimeGameController>();
        // A fatal failure here keeps the test body from running with null pointers.
        ASSERT_TRUE(manager && controller);
    }
    // The names of all events logged so far, in the log's order. The marker is 9 characters long,
    // and the name runs from there to the last quote of the line, so the event has to be the
    // line's last quoted text. Lines without the marker are passed over.
    [[nodiscard]] std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const std::string& line : engine->GetSystem<Analytics>().fileLogger()->lines()) {
            const size_t at = line.find("\"event\":\"");
            if (at != std::string::npos) names.push_back(line.substr(at + 9, line.rfind('"') - at - 9));
        }
        return names;
    }
    // Uses EXPECT because ASSERT cannot leave a function that returns a value.
    Button& ButtonNamed(const char* name) {
        GameObject* object = engine->Find(name);
        EXPECT_NE(object, nullptr) << name;
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }
    // Goes through the object list itself, since inactive objects must be found too. An unknown
    // name fails the test instead of just giving false; otherwise a misspelt name would satisfy an
    // EXPECT_FALSE. The first object of that name decides.
    [[nodiscard]] bool Active(const char* name) const {
        for (GameObject* o : engine->Objects())
            if (o->name == name) return o->activeInHierarchy();
        ADD_FAILURE() << "no object " << name;
        return false;
    }

    SlimeManager* manager = nullptr;
    SlimeGameController* controller = nullptr;
};

TEST_F(SampleSceneTest, TheListShowsEverySlimeWithItsPictureAndNoBadge) {
    ASSERT_EQ(manager->buttons.size(), static_cast<size_t>(kJellySlimeCount));
    // Holds the lower edge of the card before, as y grows upwards; the huge start lets the first
    // card pass. If one card starts at y = 400, the next may reach up to 400.5 at most.
    float lastTop = 1e9f;
    for (size_t i = 0; i < manager->buttons.size(); ++i) {
        ASSERT_TRUE(manager->buttons[i]);
        const SlimeButton* button = manager->buttons[i]->GetComponent<SlimeButton>();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->slimeImage->sprite, manager->slimes[i].icon);
        EXPECT_FALSE(button->vipButton->gameObject().activeSelf());
        // Cards stack downwards without overlapping.
        const Rect r = manager->buttons[i]->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_LE(r.y + r.height, lastTop + 0.5f) << "card " << i;
        lastTop = r.y;
    }
    ASSERT_FALSE(Events().empty());
    // The whole log is compared, so one more event at the start, or another order, fails here.
    EXPECT_EQ(Events(), (std::vector<std::string>{"GameStart", "ShowInt", "Slime_0", "ActivateApp"}))
        << "the controller's start, the first slime's pick, then the logger, ready a frame later, is told the app "
           "is active";
    // The first slime is on the jelly slime.
    EXPECT_EQ(manager->slime->bounceSpeed, manager->slimes[0].bounceSpeed);
}

TEST_F(SampleSceneTest, PickingTheThirdCardChangesTheSlimesFeelLookAndSound) {
    Jellyfier& jelly = *manager->slime;
    Raycaster& raycaster = *manager->raycaster;
    const Slime& third = manager->slimes[2];
    // No frame is stepped after the press, so the pick has to take effect at once.
    manager->buttons[2]->GetComponent<Button>()->Press();
    EXPECT_EQ(jelly.bounceSpeed, third.bounceSpeed);
    EXPECT_EQ(jelly.stiffness, third.stiffness);
    EXPECT_EQ(raycaster.pressure, third.pressure);
    EXPECT_EQ(raycaster.sum, third.sum);
    // Slot 0 holds the loop and slot 1 the release.
    EXPECT_EQ(raycaster.loopReleaseSounds[0]->clip, third.loop);
    EXPECT_EQ(raycaster.loopReleaseSounds[1]->clip, third.release);
    EXPECT_EQ(manager->slimeRenderer->material()->mainTexture, third.material->mainTexture);
    EXPECT_EQ(Events().back(), "Slime_2");
}

TEST_F(SampleSceneTest, TheStripSwitchesToysAndBackToTheSlime) {
    ButtonNamed("Soap Bubbles Mode").Press();
    EXPECT_FALSE(Active("Slime"));
    EXPECT_FALSE(Active("Slime Scroll View"));
    EXPECT_TRUE(Active("Soap Bubbles"));
    ButtonNamed("Bubble Wrap Mode").Press();
    EXPECT_TRUE(Active("Bubble Wrap"));
    EXPECT_TRUE(Active("Reset Wrap Button"));
    EXPECT_FALSE(Active("Soap Bubbles"));
    ButtonNamed("Slime Mode").Press();
    EXPECT_TRUE(Active("Slime"));
    EXPECT_TRUE(Active("Small Slime"));
    EXPECT_TRUE(Active("Slime Scroll View"));
    EXPECT_FALSE(Active("Bubble Wrap"));
    // Kept in a variable so that both iterators below belong to the same vector.
    const std::vector<std::string> events = Events();
    // These being the last four also shows that going back to the slime logs nothing.
    EXPECT_EQ(std::vector<std::string>(events.end() - 4, events.end()),
              (std::vector<std::string>{"SoapBubbles", "ShowInt", "WrapBubbles", "ShowInt"}));

    // The chevron folds the strip below the screen's edge and brings it back.
    RectTransform& strip = *engine->Find("Bottom Scroll")->GetComponent<RectTransform>();
    const float open = strip.anchoredPosition.y;
    ButtonNamed("Strip Handle").Press();
    Step(30);
    EXPECT_LT(strip.anchoredPosition.y, open - 100.0f);
    ButtonNamed("Strip Handle").Press();
    Step(30);
    EXPECT_FLOAT_EQ(strip.anchoredPosition.y, open);
}

TEST_F(SampleSceneTest, TheFullScreenButtonMovesTheViewAndBack) {
    Transform& camera = Camera::main()->transform();
    // The scene starts in full screen, so the first press leads to the windowed view and the
    // second one back.
    const Vector3 fullscreen = camera.localPosition;
    ButtonNamed("Fullscreen Button").Press();
    Step(30);
    const Vector3 windowed = camera.localPosition;
    EXPECT_GT((windowed - fullscreen).Magnitude(), 0.5f);
    EXPECT_LT(Camera::main()->WorldToScreenPoint(engine->Find("Slime")->transform().position()).x,
              static_cast<float>(engine->screen.width))
        << "the slime stays in view";
    ButtonNamed("Fullscreen Button").Press();
    Step(30);
    EXPECT_EQ(camera.localPosition, fullscreen);
    EXPECT_FALSE(controller->windowed);
}

TEST_F(SampleSceneTest, TheSettingsPanelOpensAndItsCloseButtonPutsItAway) {
    EXPECT_FALSE(Active("Settings Panel"));
    ButtonNamed("Settings Button").Press();
    Step();
    EXPECT_TRUE(Active("Settings Panel"));
    ButtonNamed("Close Button").Press();
    // Closing takes some frames, so the panel is checked only after they have passed.
    Step(20);
    EXPECT_FALSE(Active("Settings Panel"));
    ButtonNamed("Settings Button").Press();
    // Stepping on after reopening would reveal a leftover of the closing that hides the panel
    // late; the scale below shows that it is back at full size.
    Step(20);
    EXPECT_TRUE(Active("Settings Panel")) << "it opens again and stays open";
    EXPECT_EQ(engine->Find("Settings Panel")->transform().localScale, (Vector3{1.0f, 1.0f, 1.0f}));
    // Its volume slider sets both slime sounds.
    Raycaster& raycaster = *manager->raycaster;
    raycaster.slimeSoundSlider->SetValue(0.3f);
    EXPECT_FLOAT_EQ(raycaster.loopReleaseSounds[0]->volume, 0.3f);
    EXPECT_FLOAT_EQ(raycaster.loopReleaseSounds[1]->volume, 0.3f);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Log::Errors().empty()) << Log::Errors().front();
}

}  // namespace
}  // namespace squish
