/*
 * Checks AppController's screen conversions and its two bulk switches against a live engine. The
 * conversions take only a length and read the screen size from the engine, so each test writes
 * engine->screen before it calls them. The M functions scale from a 1280 x 720 reference to the
 * screen and the R functions go back, each axis by its own factor. The switches accept raw
 * pointers as well as scene Refs, and both forms are tried.
 */
#include "helpers/app_controller.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/physics.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

class AppControllerTest : public test::EngineTest {};

TEST_F(AppControllerTest, ReferenceSizesMapToTheScreen) {
    // The portrait size shows that the axes scale separately: on 720 x 1280, 640 reference px
    // across become 360, while 720 reference px of height become 1280.
    const int sizes[][2] = {{1280, 720}, {1920, 1080}, {2400, 1080}, {1366, 768}, {720, 1280}, {2778, 1284}};
    for (const auto& s : sizes) {
        engine->screen.width = s[0];
        engine->screen.height = s[1];
        EXPECT_FLOAT_EQ(AppController::getMWidth(1280.0f), static_cast<float>(s[0])) << s[0];
        EXPECT_FLOAT_EQ(AppController::getMHeight(720.0f), static_cast<float>(s[1])) << s[1];
        EXPECT_FLOAT_EQ(AppController::getRWidth(static_cast<float>(s[0])), 1280.0f) << s[0];
        EXPECT_FLOAT_EQ(AppController::getRHeight(static_cast<float>(s[1])), 720.0f) << s[1];
        EXPECT_FLOAT_EQ(AppController::getMWidth(640.0f), s[0] / 2.0f);
        EXPECT_FLOAT_EQ(AppController::getRHeight(s[1] / 4.0f), 180.0f);
    }
}

// The conversions go through a percentage in single precision, and their bits are those of
// that order of operations; a plainer formula (p / 1280 * width) gives other bits for some
// inputs, and the table shows it does here.
TEST_F(AppControllerTest, ConversionsKeepThePercentageOrder) {
    // Neither 1366 / 1280 nor 768 / 720 is a finite binary fraction, so each step of the formula
    // rounds and the order of the steps can show in the result.
    engine->screen.width = 1366;
    engine->screen.height = 768;
    int differs = 0;
    for (float p = 0.5f; p < 3000.0f; p += 7.25f) {
        const float w = 1366.0f, h = 768.0f;
        const float mWidth = ((p * 100.0f / 1280.0f) / 100.0f) * w;
        const float mHeight = ((p * 100.0f / 720.0f) / 100.0f) * h;
        const float rWidth = ((p * 100.0f / w) / 100.0f) * 1280.0f;
        const float rHeight = ((p * 100.0f / h) / 100.0f) * 720.0f;
        // These compare with EXPECT_EQ because EXPECT_FLOAT_EQ accepts results up to 4 units in
        // the last place apart, which would let a reordered formula pass.
        EXPECT_EQ(AppController::getMWidth(p), mWidth) << p;
        EXPECT_EQ(AppController::getMHeight(p), mHeight) << p;
        EXPECT_EQ(AppController::getRWidth(p), rWidth) << p;
        EXPECT_EQ(AppController::getRHeight(p), rHeight) << p;
        differs += (p / 1280.0f * w != mWidth) + (p / h * 720.0f != rHeight);
    }
    // A count of zero would mean that these inputs cannot tell the two orders apart, and the exact
    // comparisons above would then say nothing about the order.
    EXPECT_GT(differs, 0);
}

TEST_F(AppControllerTest, ButtonsOffSetsEveryObjectToTheFlag) {
    std::vector<GameObject*> objects;
    for (const char* name : {"a", "b", "c"}) objects.push_back(&engine->CreateObject(name));
    // One object starts inactive, so the call with true has to change something.
    objects[1]->SetActive(false);

    AppController::ButtonsOff(objects, true);
    for (GameObject* o : objects) EXPECT_TRUE(o->activeSelf()) << o->name;
    AppController::ButtonsOff(objects, false);
    for (GameObject* o : objects) EXPECT_FALSE(o->activeSelf()) << o->name;

    // References from a scene: one whose object was destroyed is skipped.
    std::vector<Ref<GameObject>> refs(objects.begin(), objects.end());
    engine->Destroy(*objects[2]);
    Step();
    // The previous call left both living objects inactive, so the true results below can only come
    // from this call.
    AppController::ButtonsOff(refs, true);
    EXPECT_TRUE(refs[0]->activeSelf());
    EXPECT_TRUE(refs[1]->activeSelf());
    EXPECT_FALSE(refs[2]);
}

TEST_F(AppControllerTest, CollidersOffSetsEachColliderToTheFlag) {
    GameObject& a = engine->CreateObject("a");
    GameObject& b = engine->CreateObject("b");
    GameObject& plain = engine->CreateObject("no collider");
    auto& boxA = a.AddComponent<BoxCollider2D>();
    auto& circleB = b.AddComponent<CircleCollider2D>();
    // The object without a collider stands in the middle: a loop that stopped there would leave
    // circleB enabled.
    const std::vector<GameObject*> objects{&a, &plain, &b};

    AppController::CollidersOff(objects, false);
    EXPECT_FALSE(boxA.enabled());
    EXPECT_FALSE(circleB.enabled());
    EXPECT_TRUE(a.activeSelf());
    EXPECT_EQ(Physics2D::OverlapPoint(*engine, {0, 0}), nullptr);

    const std::vector<Ref<GameObject>> refs{&a, &plain, &b};
    AppController::CollidersOff(refs, true);
    EXPECT_TRUE(boxA.enabled());
    EXPECT_TRUE(circleB.enabled());
}

}  // namespace
}  // namespace squish
