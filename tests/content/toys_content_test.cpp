// The two bubble toys as their builders make them, headless: in a scene with the jelly scene's
// camera, a finger pops the sheet with its own pop sounds and the refill button restores it; the
// soap toy sends bubbles up through the view and foams under a finger on its soap.
#include "content/toys_content.h"

#include <gtest/gtest.h>

#include <vector>

#include "content/scene_kit.h"
#include "platform/audio.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "tests/support/harness.h"
#include "toys/bubble_wrap.h"
#include "toys/soap_bubbles.h"
#include "toys/soap_raycast.h"

namespace squish {
namespace {

class ToysContent : public test::EngineTest {
protected:
    Canvas& Stage(Engine& e) {
        e.screen.width = 1280;
        e.screen.height = 720;
        CreateCamera(e, "Main Camera", {0.0f, 0.62f, -3.6f}, Quaternion::Euler(10.0f, 0.0f, 0.0f), 38.0f,
                     Color::White());
        return CreateCanvas(e, "Canvas");
    }
    [[nodiscard]] static Vector2 Screen(Vector3 world) {
        const Vector3 s = Camera::main()->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    [[nodiscard]] bool InView(Vector3 world) const {
        const Vector2 s = Screen(world);
        return s.x >= 0 && s.x <= static_cast<float>(engine->screen.width) && s.y >= 0 &&
               s.y <= static_cast<float>(engine->screen.height);
    }
};

TEST_F(ToysContent, TheSheetFitsTheViewPopsUnderAFingerAndTheButtonRefillsIt) {
    BubbleWrapToy toy;
    Build([&](Engine& e) { toy = BuildBubbleWrapToy(e, Stage(e)); });
    ASSERT_NE(toy.root, nullptr);
    ASSERT_NE(toy.resetButton, nullptr);
    BubbleWrapParent* sheet = toy.root->GetComponentInChildren<BubbleWrapParent>();
    ASSERT_NE(sheet, nullptr);
    // Every direct child of the sheet is a bubble, each in view, each with a picture for both looks.
    const Transform& t = sheet->transform();
    ASSERT_GE(t.childCount(), 40);
    std::vector<BubbleWrap*> bubbles;
    for (int i = 0; i < t.childCount(); ++i) {
        BubbleWrap* b = t.GetChild(i).gameObject().GetComponent<BubbleWrap>();
        ASSERT_NE(b, nullptr) << "child " << i;
        EXPECT_TRUE(InView(b->transform().position())) << "child " << i;
        EXPECT_TRUE(b->renderer && b->renderer->sprite && b->explodedBubble && b->collider);
        bubbles.push_back(b);
    }
    ASSERT_GE(sheet->popSounds.size(), 2u);
    for (const auto& s : sheet->popSounds) EXPECT_TRUE(s && s->clip);
    Step();

    // A finger slides from the first bubble to the last of the top row.
    const int row = [&] {
        int n = 1;
        while (n < static_cast<int>(bubbles.size()) &&
               bubbles[static_cast<size_t>(n)]->transform().localPosition.y == bubbles[0]->transform().localPosition.y)
            ++n;
        return n;
    }();
    const Vector3 from = bubbles[0]->transform().position();
    const Vector3 to = bubbles[static_cast<size_t>(row - 1)]->transform().position();
    for (int i = 0; i <= 40; ++i) {
        const Vector2 s = Screen(from + (to - from) * (static_cast<float>(i) / 40.0f));
        if (i == 0)
            engine->input.PushTouchDown(0, s);
        else
            engine->input.PushTouchMove(0, s);
        Step();
    }
    engine->input.PushTouchUp(0, Screen(to));
    Step();
    int popped = 0;
    for (const BubbleWrap* b : bubbles) popped += b->popped();
    EXPECT_EQ(popped, row);
    bool sounding = false;
    for (const auto& s : sheet->popSounds) sounding = sounding || s->isPlaying();
    EXPECT_TRUE(sounding);

    toy.resetButton->GetComponent<Button>()->Press();
    for (const BubbleWrap* b : bubbles) EXPECT_FALSE(b->popped());
}

TEST_F(ToysContent, SoapBubblesRiseThroughTheViewAndTheSoapFoamsUnderAFinger) {
    GameObject* root = nullptr;
    Build([&](Engine& e) { root = &BuildSoapBubblesToy(e, Stage(e)); });
    GameObject* soap = engine->Find("Soap");
    ASSERT_NE(soap, nullptr);
    EXPECT_TRUE(soap->CompareTag("Soap"));
    SoapBubblesGun* gun = root->GetComponentInChildren<SoapBubblesGun>();
    ASSERT_NE(gun, nullptr);
    EXPECT_FALSE(gun->popSounds.empty());
    Step(60 * 6);
    std::vector<SoapBubble*> bubbles;
    engine->FindObjectsOfType(bubbles);
    ASSERT_GE(bubbles.size(), 3u);
    int inView = 0;
    for (const SoapBubble* b : bubbles) inView += InView(b->transform().position());
    EXPECT_GE(inView, 3);

    SoapRaycast* raycast = root->GetComponentInChildren<SoapRaycast>();
    ASSERT_NE(raycast, nullptr);
    const Vector3 centre = soap->transform().position();
    engine->input.PushTouchDown(0, Screen(centre));
    Step();
    for (int i = 1; i <= 10; ++i) {
        engine->input.PushTouchMove(0, Screen(centre) + Vector2{8.0f * static_cast<float>(i), 0.0f});
        Step();
    }
    EXPECT_TRUE(raycast->emitting);
    EXPECT_GT(raycast->soapParticles->particleCount(), 0);
}

}  // namespace
}  // namespace squish
