/*
 * Drives a ParticleSystem either through engine frames, where it emits by itself, or through Emit
 * and Simulate, where the count and the elapsed time are exact. Tests of the second kind that
 * follow particles in detail first call Stop(true), which ends playback and removes live
 * particles. They then set the start values before Emit, as a particle takes them when it is
 * created. The point shape removes spawn offsets, so position follows from speed and time alone.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics.h"
#include "platform/render.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

class Particles : public test::EngineTest {
protected:
    // The system is already playing when this returns, so a test that wants no emission of its own
    // has to stop it.
    ParticleSystem& Make() {
        GameObject& object = engine->CreateObject("Burst");
        auto& ps = object.AddComponent<ParticleSystem>();
        return ps;
    }
};

TEST_F(Particles, PlaysOnAwakeAndEmitsAtTheRate) {
    ParticleSystem& ps = Make();
    ps.rateOverTime = 30.0f;
    // Far longer than the test runs, so no particle dies and the live count equals the number
    // emitted.
    ps.startLifetime = 10.0f;
    EXPECT_TRUE(ps.isPlaying());
    Step(60);  // one second
    EXPECT_NEAR(ps.particleCount(), 30, 1);
    ps.Stop();
    Step(10);
    EXPECT_FALSE(ps.isPlaying());
    EXPECT_NEAR(ps.particleCount(), 30, 1);  // live ones play out
    ps.Stop(true);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, ParticlesMoveAndDieAfterTheirLifetime) {
    ParticleSystem& ps = Make();
    ps.playOnAwake = false;
    ps.Stop(true);
    ps.shape = ParticleShape::Point;
    ps.startSpeed = 2.0f;
    ps.startLifetime = 0.5f;
    ps.transform().localPosition = {5, 0, 0};
    ps.simulationSpace = ParticleSimulationSpace::World;
    ps.Emit(3);
    ASSERT_EQ(ps.particleCount(), 3);
    ps.Simulate(0.25f);
    EXPECT_NEAR(ps.particles()[0].position.x, 5.0f, 1e-6f);
    EXPECT_NEAR(ps.particles()[0].position.z, 0.5f, 1e-6f);  // along forward
    // The total age is now 0.55 s, past the 0.5 s lifetime.
    ps.Simulate(0.3f);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, MaximumCountCapsEmission) {
    ParticleSystem& ps = Make();
    ps.maxParticles = 5;
    // The 15 particles above the cap are dropped.
    ps.Emit(20);
    EXPECT_EQ(ps.particleCount(), 5);
}

TEST_F(Particles, OneShotSystemStopsAfterItsDuration) {
    ParticleSystem& ps = Make();
    ps.loop = false;
    ps.duration = 0.5f;
    // Forty frames at sixty per second are about 0.67 s, beyond the 0.5 s duration.
    Step(40);
    EXPECT_FALSE(ps.isPlaying());
}

class HitCounter : public Component, public ParticleCollisionReceiver {
public:
    void OnParticleCollision(GameObject& other) override { hits.push_back(other.name); }
    std::vector<std::string> hits;
};

TEST_F(Particles, CollidingParticlesDieAndNotifyTheirObject) {
    GameObject& wall = engine->CreateObject("Wall");
    wall.transform().localPosition = {0, 0, 1};
    // The box is centred on z = 1 and 0.1 thick, so its near face is at 0.95 and its far face at
    // 1.05.
    wall.AddComponent<BoxCollider>().size = {10, 10, 0.1f};
    ParticleSystem& ps = Make();
    auto& counter = ps.gameObject().AddComponent<HitCounter>();
    ps.Stop(true);
    ps.shape = ParticleShape::Point;
    ps.startSpeed = 3.0f;
    ps.collisionEnabled = true;
    ps.Emit(2);
    ps.Simulate(0.2f);  // 0.6 along: short of the wall
    EXPECT_TRUE(counter.hits.empty());
    // The step runs from 0.6 to 1.2, which ends behind the wall. Testing only the end point would
    // miss the hit; the path between has to be checked.
    ps.Simulate(0.2f);  // crosses z = 0.95
    EXPECT_EQ(counter.hits, (std::vector<std::string>{"Wall", "Wall"}));
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, PlayStartsACycleWithItsBurstOnlyOnce) {
    ParticleSystem& ps = Make();
    ps.Stop(true);
    // With no steady emission, every particle counted comes from a burst.
    ps.rateOverTime = 0.0f;
    ps.burstCount = 7;
    ps.Play();
    EXPECT_EQ(ps.particleCount(), 7);
    ps.Play();  // already playing: no second burst
    ps.Pause();
    ps.Play();  // resumes
    EXPECT_EQ(ps.particleCount(), 7);
    // Stop without the clear flag leaves the first seven alive, so the new cycle's burst brings
    // the count to 14.
    ps.Stop();
    ps.Play();
    EXPECT_EQ(ps.particleCount(), 14);
}

TEST_F(Particles, SpreadsAndColoursStayInTheirRanges) {
    ParticleSystem& ps = Make();
    ps.Stop(true);
    ps.startSpeed = 2.0f;
    // Spreads are fractions of the base value: speed 2 * (1 ± 0.5) gives 1 to 3, size 0.2 * (1 ±
    // 0.25) gives 0.15 to 0.25, and lifetime 4 * (1 ± 0.5) gives 2 to 6.
    ps.startSpeedSpread = 0.5f;
    ps.startSize = 0.2f;
    ps.startSizeSpread = 0.25f;
    ps.startLifetime = 4.0f;
    ps.startLifetimeSpread = 0.5f;
    ps.randomBetweenColors = true;
    ps.startColor = {1, 0, 0, 1};
    ps.startColor2 = {0, 0, 1, 0.5f};
    ps.Emit(200);
    float minSpeed = 10, maxSpeed = 0, minLife = 10, maxLife = 0;
    for (const Particle& p : ps.particles()) {
        const float speed = p.velocity.Magnitude();
        minSpeed = std::min(minSpeed, speed), maxSpeed = std::max(maxSpeed, speed);
        minLife = std::min(minLife, p.startLifetime), maxLife = std::max(maxLife, p.startLifetime);
        EXPECT_GE(p.size, 0.15f - 1e-6f);
        EXPECT_LE(p.size, 0.25f + 1e-6f);
        // On the line from red to half-clear blue.
        EXPECT_NEAR(p.color.r + p.color.b, 1.0f, 1e-5f);
        // One random factor must blend all channels: at 0.4, red is 0.6, blue 0.4 and alpha 0.8.
        // Separate factors per channel would leave the line.
        EXPECT_NEAR(p.color.a, 1.0f - 0.5f * p.color.b, 1e-5f);
        EXPECT_EQ(p.remainingLifetime, p.startLifetime);
    }
    EXPECT_GE(minSpeed, 1.0f - 1e-5f);
    EXPECT_LE(maxSpeed, 3.0f + 1e-5f);
    EXPECT_LT(minSpeed, 1.3f);  // the spread is used, not just its centre
    EXPECT_GT(maxSpeed, 2.7f);
    EXPECT_GE(minLife, 2.0f);
    EXPECT_LE(maxLife, 6.0f);
}

TEST_F(Particles, SizeAlphaAndSpeedChangeOverALife) {
    ParticleSystem& ps = Make();
    ps.Stop(true);
    ps.shape = ParticleShape::Point;
    ps.startSpeed = 4.0f;
    ps.startLifetime = 1.0f;
    ps.startSize = 0.5f;
    ps.startColor = {1, 1, 1, 0.8f};
    // The end values are multipliers reached at death. At a quarter of the life, size is scaled by
    // 1.25 and alpha by 0.75.
    ps.sizeOverLifetimeEnd = 2.0f;
    ps.alphaOverLifetimeEnd = 0.0f;
    ps.drag = 1.0f;
    ps.Emit(1);
    ps.Simulate(0.25f);
    ASSERT_EQ(ps.particleCount(), 1);
    EXPECT_NEAR(ps.particles()[0].size, 0.5f * 1.25f, 1e-5f);
    EXPECT_NEAR(ps.particles()[0].color.a, 0.8f * 0.75f, 1e-5f);
    // A drag of 1 over 0.25 s takes away a quarter of the speed, from 4 to 3.
    EXPECT_NEAR(ps.particles()[0].velocity.z, 4.0f * 0.75f, 1e-5f);
    ps.Simulate(0.5f);
    // At 0.75 s the factor applies to the start size, not to the size left by the previous step.
    EXPECT_NEAR(ps.particles()[0].size, 0.5f * 1.75f, 1e-5f);
    EXPECT_NEAR(ps.particles()[0].color.a, 0.8f * 0.25f, 1e-5f);
}

}  // namespace
}  // namespace squish
