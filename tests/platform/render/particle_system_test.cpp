#include <gtest/gtest.h>

#include "platform/physics.h"
#include "platform/render.h"
#include "tests/support/harness.h"

namespace squish {
namespace {

class Particles : public test::EngineTest {
protected:
    ParticleSystem& Make() {
        GameObject& object = engine->CreateObject("Burst");
        auto& ps = object.AddComponent<ParticleSystem>();
        return ps;
    }
};

TEST_F(Particles, PlaysOnAwakeAndEmitsAtTheRate) {
    ParticleSystem& ps = Make();
    ps.rateOverTime = 30.0f;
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
    ps.Simulate(0.3f);
    EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(Particles, MaximumCountCapsEmission) {
    ParticleSystem& ps = Make();
    ps.maxParticles = 5;
    ps.Emit(20);
    EXPECT_EQ(ps.particleCount(), 5);
}

TEST_F(Particles, OneShotSystemStopsAfterItsDuration) {
    ParticleSystem& ps = Make();
    ps.loop = false;
    ps.duration = 0.5f;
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
    ps.Simulate(0.2f);  // crosses z = 0.95
    EXPECT_EQ(counter.hits, (std::vector<std::string>{"Wall", "Wall"}));
    EXPECT_EQ(ps.particleCount(), 0);
}

}  // namespace
}  // namespace squish
