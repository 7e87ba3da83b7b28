#include "toys/soap_raycast.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics.h"
#include "platform/render.h"
#include "tests/toys/toy_fixture.h"
#include "toys/particle_sound.h"

namespace squish {
namespace {

// A soap box tagged "Soap" on the left (x -3 .. -1), a plain box on the right (x 1 .. 3), nothing
// between; the soap particles and the raycaster under a toy root at the origin.
class SoapSurface : public test::ToyTest {
protected:
    void SetUp() override {
        Build([&](Engine& e) {
            GameObject& root = e.CreateObject("Toy");
            for (auto [name, x, tag] : {std::tuple{"Soap", -2.0f, "Soap"}, std::tuple{"Tile", 2.0f, "Untagged"}}) {
                GameObject& box = e.CreateObject(name, &root.transform());
                box.tag = tag;
                box.transform().localPosition = {x, 0, 0};
                box.AddComponent<BoxCollider>().size = {2, 2, 1};
            }
            GameObject& foam = e.CreateObject("Soap Particles", &root.transform());
            particles = &foam.AddComponent<ParticleSystem>();
            particles->playOnAwake = false;
            particles->rateOverTime = 240.0f;
            particles->simulationSpace = ParticleSimulationSpace::World;
            GameObject& input = e.CreateObject("Soap Raycast", &root.transform());
            raycast = &input.AddComponent<SoapRaycast>();
            raycast->soapParticles = particles;
            raycast->emissionThreshold = 5.0f;  // px
        });
        Step();
    }
    struct Expect {
        bool playing;
        bool emitting;
    };
    void Check(Expect e) {
        EXPECT_EQ(particles->isPlaying(), e.playing);
        EXPECT_EQ(raycast->emitting, e.emitting);
    }
    ParticleSystem* particles = nullptr;
    SoapRaycast* raycast = nullptr;
};

TEST_F(SoapSurface, ParticlesFlowWhileTheFingerMovesOnTheSoapAndFollowIt) {
    // Press far from where the last press left the soap: the first frame already flows.
    FingerDown({-2.5f, 0.2f});
    Step();
    Check({true, true});
    // The box's front face is at z = -0.5; the particles sit at depth -0.5 under the finger.
    EXPECT_NEAR(particles->transform().position().x, -2.5f, 1e-4f);
    EXPECT_NEAR(particles->transform().position().y, 0.2f, 1e-4f);
    EXPECT_NEAR(particles->transform().position().z, SoapRaycast::kParticleDepth, 1e-4f);
    EXPECT_EQ(raycast->previousPos, (Vector3{Screen({-2.5f, 0.2f}).x, Screen({-2.5f, 0.2f}).y, 0.0f}));

    struct Move {
        Vector2 to;
        Expect then;
        const char* what;
    };
    const Move moves[] = {
        {{-2.4f, 0.2f}, {true, true}, "10 px a frame on the soap flows"},
        {{-2.4f, 0.2f}, {false, false}, "holding still stops"},
        {{-2.37f, 0.2f}, {false, false}, "3 px, under the threshold, stays stopped"},
        {{-2.3f, 0.2f}, {true, true}, "moving 7 px again restarts"},
        {{-1.5f, -0.6f}, {true, true}, "still on the soap"},
        {{0.0f, 0.0f}, {false, false}, "off the soap, onto nothing, stops"},
        {{-1.5f, -0.6f}, {false, false}, "back on the soap where it left: no movement since the last soap frame"},
        {{-1.2f, -0.6f}, {true, true}, "moving on the soap again"},
        {{2.0f, 0.0f}, {false, false}, "onto another tag stops"},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        FingerMove(m.to);
        Step();
        Check(m.then);
        if (m.then.playing) {
            EXPECT_NEAR(particles->transform().position().x, m.to.x, 1e-4f);
            EXPECT_NEAR(particles->transform().position().y, m.to.y, 1e-4f);
        }
    }
    // Particles emitted while flowing, none from the rest.
    EXPECT_GT(particles->particleCount(), 0);
}

TEST_F(SoapSurface, ReleasingStopsAndTheNextPressComparesWithTheLastSoapPosition) {
    FingerDown({-2.5f, 0.0f});
    Step();
    FingerMove({-2.3f, 0.0f});
    Step();
    Check({true, true});
    FingerUp({-2.3f, 0.0f});
    Step();
    Check({false, false});
    // Without a press nothing happens over the soap.
    MouseMove(Screen({-2.0f, 0.0f}).x, Screen({-2.0f, 0.0f}).y);
    Step();
    Check({false, false});
    // A new press where the last one left the soap: no movement, no flow.
    FingerDown({-2.3f, 0.0f});
    Step();
    Check({false, false});
}

// A burst aimed at a wall: each droplet that lands plays one of the collision sounds.
class ParticleSounds : public test::ToyTest {};

TEST_F(ParticleSounds, EachCollisionPlaysOneSound) {
    ParticleSystem* system = nullptr;
    ParticleSound* receiver = nullptr;
    AudioSource* played = nullptr;
    Build([&](Engine& e) {
        GameObject& wall = e.CreateObject("Wall");
        wall.transform().localPosition = {0, 0, 2};
        wall.AddComponent<BoxCollider>().size = {4, 4, 0.2f};
        GameObject& jet = e.CreateObject("Jet");
        system = &jet.AddComponent<ParticleSystem>();
        system->playOnAwake = false;
        system->shape = ParticleShape::Point;
        system->startSpeed = 10.0f;
        system->collisionEnabled = true;
        receiver = &jet.AddComponent<ParticleSound>();
        played = &AddSource(jet);
        receiver->collisionSounds.emplace_back(played);
    });
    ParticleSystem& ps = *system;
    ParticleSound& sound = *receiver;
    const std::vector<AudioSource*> sources{played};

    ps.Emit(1);
    int plays = 0;
    for (int frame = 0; frame < 30; ++frame) plays += StepAndCountPlays(sources);
    EXPECT_EQ(plays, 1);
    EXPECT_EQ(ps.particleCount(), 0);  // it died on the wall
    // Without sounds, a collision logs and plays nothing.
    sound.collisionSounds.clear();
    ps.Emit(1);
    for (int frame = 0; frame < 30; ++frame) plays += StepAndCountPlays(sources);
    EXPECT_EQ(plays, 1);
}

}  // namespace
}  // namespace squish
