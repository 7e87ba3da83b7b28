#include "toys/soap_bubbles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/render.h"
#include "tests/toys/toy_fixture.h"

namespace squish {
namespace {

// An emitter whose bubble template records when each copy is made; the copy is a bubble with a
// sprite renderer, a tap circle of radius 0.5 and a burst.
class SoapBubbles : public test::ToyTest {
protected:
    SoapBubblesGun& MakeGun(float rate, Transform* parent = nullptr, Vector3 at = {0, -2, 0}) {
        SoapBubblesGun* made = nullptr;
        Build([&](Engine& e) {
            GameObject& o = e.CreateObject("Gun", parent);
            o.transform().localPosition = at;
            made = &o.AddComponent<SoapBubblesGun>();
            made->rate = rate;
            made->popSounds.emplace_back(AddSource(o));
            sources.push_back(made->popSounds.back().get());
            made->soapBubblePrefab = [this](Engine& en, Transform* p) -> GameObject& {
                spawnTimes.push_back(en.time.time);
                GameObject& b = en.CreateObject("Soap Bubble", p);
                SpriteRenderer& r = b.AddComponent<SpriteRenderer>();
                CircleCollider2D& c = b.AddComponent<CircleCollider2D>();
                SoapBubble& s = b.AddComponent<SoapBubble>();
                s.upSpeed = 1.0f;
                s.upSpeedFork = 0.2f;
                s.sideMagnitude = 0.4f;
                s.sideFrequency = 2.0f;
                s.lifetime = lifetime;
                s.renderer = &r;
                s.collider = &c;
                GameObject& burst = en.CreateObject("Burst", &b.transform());
                ParticleSystem& ps = burst.AddComponent<ParticleSystem>();
                ps.playOnAwake = false;
                ps.rateOverTime = 0.0f;
                ps.burstCount = 12;
                s.explodeParticles = &ps;
                return b;
            };
        });
        return *made;
    }
    [[nodiscard]] std::vector<SoapBubble*> Bubbles() const { return engine->FindObjectsOfType<SoapBubble>(); }
    // Out of the scene: destroyed, or hidden and kept by its emitter for a later bubble.
    [[nodiscard]] static bool Gone(const Ref<SoapBubble>& b) { return !b || !b->gameObject().activeSelf(); }

    float lifetime = 100.0f;
    std::vector<float> spawnTimes;
    std::vector<AudioSource*> sources;
};

TEST_F(SoapBubbles, ANewBubbleEveryOneOverRateSeconds) {
    struct Case {
        float rate;
        float seconds;   // how long to run
        float dt;        // frame time
        float interval;  // expected time between bubbles, give or take two frames
    };
    for (const Case c : {Case{2.0f, 3.0f, 1.0f / 60.0f, 0.5f}, Case{0.0f, 205.0f, 1.0f / 3.0f, 100.0f}}) {
        SCOPED_TRACE("rate " + std::to_string(c.rate));
        spawnTimes.clear();
        lifetime = 1000.0f;  // every bubble a new copy, so the template sees each one
        SoapBubblesGun& gun = MakeGun(c.rate);
        Step(static_cast<int>(c.seconds / c.dt), c.dt);
        ASSERT_GE(spawnTimes.size(), 2u);
        for (size_t i = 1; i < spawnTimes.size(); ++i) {
            const float gap = spawnTimes[i] - spawnTimes[i - 1];
            EXPECT_GE(gap, c.interval) << "bubble " << i;
            EXPECT_LE(gap, c.interval + 2.5f * c.dt) << "bubble " << i;
        }
        EXPECT_EQ(static_cast<int>(spawnTimes.size()), static_cast<int>(c.seconds / (c.interval + c.dt)));
        engine->Destroy(gun.gameObject());
        Step();
    }
}

TEST_F(SoapBubbles, SpawnsAtWholeXFromMinusFourToThreeInTheToysFrame) {
    // Alone in the world, and under a toy root that is moved and scaled: the same positions in
    // the root's frame.
    GameObject& root = engine->CreateObject("Toy");
    root.transform().localPosition = {10.0f, 5.0f, 2.0f};
    root.transform().localScale = {0.5f, 0.5f, 0.5f};
    for (Transform* parent : {static_cast<Transform*>(nullptr), &root.transform()}) {
        SCOPED_TRACE(parent ? "under a root" : "in the world");
        SoapBubblesGun& gun = MakeGun(0.01f, parent, {0.5f, -2.0f, 0.0f});
        std::set<int> xs;
        for (int i = 0; i < 400; ++i) gun.ShootBubble();
        for (int i = 0; i < gun.transform().childCount(); ++i) {
            const Vector3 world = gun.transform().GetChild(i).position();
            const Vector3 p = parent ? parent->InverseTransformPoint(world) : world;
            EXPECT_NEAR(p.x, std::round(p.x), 1e-4f);
            EXPECT_NEAR(p.y, -2.0f, 1e-4f);
            EXPECT_NEAR(p.z, 0.0f, 1e-4f);
            xs.insert(static_cast<int>(std::lround(p.x)));
        }
        EXPECT_EQ(xs, (std::set<int>{-4, -3, -2, -1, 0, 1, 2, 3}));
        engine->Destroy(gun.gameObject());
        Step();
    }
}

TEST_F(SoapBubbles, ABubbleVariesItsSettingsThenRisesAndSwaysAtDepthZero) {
    SoapBubblesGun& gun = MakeGun(0.01f);
    gun.ShootBubble();
    Step();  // start-up
    ASSERT_EQ(Bubbles().size(), 1u);
    SoapBubble& b = *Bubbles()[0];
    EXPECT_GE(b.upSpeed, 0.8f);
    EXPECT_LE(b.upSpeed, 1.2f);
    EXPECT_GE(b.sideMagnitude, 0.2f);
    EXPECT_LE(b.sideMagnitude, 0.6f);
    EXPECT_GE(b.sideFrequency, 1.0f);
    EXPECT_LE(b.sideFrequency, 3.0f);
    const float s = b.transform().localScale.x;
    EXPECT_GE(s, 0.3f);
    EXPECT_LE(s, 1.0f);
    EXPECT_EQ(b.transform().localScale, (Vector3{s, s, s}));
    EXPECT_NEAR(b.initialPos.y, -2.0f, 1e-5f);

    float y = b.transform().position().y;
    for (int frame = 0; frame < 90; ++frame) {
        Step();
        const Vector3 p = b.transform().position();
        EXPECT_NEAR(p.y - y, b.upSpeed * kFrameTime, 1e-5f);
        EXPECT_NEAR(p.x, b.initialPos.x + b.sideMagnitude * std::sin(engine->time.time * b.sideFrequency), 1e-5f);
        EXPECT_EQ(p.z, 0.0f);
        y = p.y;
    }
    EXPECT_GT(y, -2.0f + 1.2f);  // it rose over a second and a half
}

TEST_F(SoapBubbles, ATapPopsOnceWithABurstAndOneSoundAndTheBubbleGoesThreeSecondsLater) {
    SoapBubblesGun& gun = MakeGun(0.01f);
    gun.ShootBubble();
    Step();
    SoapBubble& b = *Bubbles()[0];
    b.sideMagnitude = 0.0f;  // it stays where the finger taps
    b.upSpeed = 0.0f;
    Step();
    const Vector3 at = b.transform().position();
    FingerDown({at.x, at.y});
    EXPECT_EQ(StepAndCountPlays(sources), 1);
    EXPECT_TRUE(b.popped());
    EXPECT_FALSE(b.renderer->enabled());
    EXPECT_FALSE(b.collider->enabled());
    EXPECT_TRUE(b.explodeParticles->isPlaying());
    EXPECT_EQ(b.explodeParticles->particleCount(), 12);
    FingerUp({at.x, at.y});
    EXPECT_EQ(StepAndCountPlays(sources), 0);
    // A second tap at the same place, and a stray call: still the one pop.
    FingerDown({at.x, at.y});
    EXPECT_EQ(StepAndCountPlays(sources), 0);
    b.Explode();
    EXPECT_EQ(StepAndCountPlays(sources), 0);
    FingerUp({at.x, at.y});
    Step();

    Ref<SoapBubble> alive(b);
    const float poppedAt = engine->time.time - 4.0f * kFrameTime;
    while (engine->time.time < poppedAt + SoapBubble::kRemoveAfterPop - 0.05f) Step();
    EXPECT_FALSE(Gone(alive));
    Step(6);
    EXPECT_TRUE(Gone(alive));
}

TEST_F(SoapBubbles, ALifetimeThatEndsAfterThePopRemovesTheBubbleAtOnce) {
    lifetime = 2.0f;
    SoapBubblesGun& gun = MakeGun(0.01f);
    gun.ShootBubble();
    Step();
    Ref<SoapBubble> b(Bubbles()[0]);
    // Pop it one second into its life: its lifetime ends one second later, two seconds before
    // the removal the pop asked for.
    while (b->life < 1.0f) Step();
    b->Explode();
    while (b->life < 2.0f - 1.5f * kFrameTime) Step();
    ASSERT_FALSE(Gone(b));
    Step(2);
    EXPECT_TRUE(Gone(b));
}

TEST_F(SoapBubbles, HidingTheEmitterFreezesItAndItsBubbles) {
    SoapBubblesGun& gun = MakeGun(2.0f);
    Step(40);
    ASSERT_EQ(spawnTimes.size(), 1u);
    SoapBubble& b = *Bubbles().at(0);
    const Vector3 before = b.transform().position();
    gun.gameObject().SetActive(false);
    Step(120);
    EXPECT_EQ(spawnTimes.size(), 1u);
    EXPECT_EQ(b.transform().position(), before);
}

TEST_F(SoapBubbles, ABubbleThatLeftComesBackAsTheNextOneWithTheTemplatesSettings) {
    lifetime = 0.5f;
    SoapBubblesGun& gun = MakeGun(0.01f);
    gun.ShootBubble();
    Step();
    Ref<SoapBubble> first(Bubbles().at(0));
    first->Explode();  // popped, then its lifetime ends first
    Step(40);
    ASSERT_TRUE(Gone(first));
    ASSERT_TRUE(first);  // kept by the emitter
    EXPECT_EQ(Bubbles().size(), 0u);
    // Many lives in a row: each starts from the template, never from the last life's values.
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const size_t made = spawnTimes.size();
        gun.ShootBubble();
        EXPECT_EQ(spawnTimes.size(), made) << "no new copy";
        ASSERT_FALSE(Gone(first));
        EXPECT_FALSE(first->popped());
        EXPECT_TRUE(first->renderer->enabled());
        EXPECT_TRUE(first->collider->enabled());
        EXPECT_EQ(first->explodeParticles->particleCount(), 0);
        EXPECT_EQ(first->life, 0.0f);
        Step();  // its start-up, then its first frame, as a new copy's
        EXPECT_GE(first->upSpeed, 0.8f);
        EXPECT_LE(first->upSpeed, 1.2f);
        EXPECT_GE(first->sideMagnitude, 0.2f);
        EXPECT_LE(first->sideMagnitude, 0.6f);
        EXPECT_NEAR(first->initialPos.y, -2.0f, 0.05f);
        EXPECT_NEAR(first->life, kFrameTime, 1e-6f);
        Step(40);
        EXPECT_TRUE(Gone(first));
    }
    // Two at once: the spare one and a new copy.
    gun.ShootBubble();
    gun.ShootBubble();
    EXPECT_EQ(spawnTimes.size(), 2u);
}

}  // namespace
}  // namespace squish
