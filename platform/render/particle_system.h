// Particle systems as data: emission, a simple simulation and particle positions the renderer
// draws as camera-facing quads. Simulated in the component's own Update with the engine's frame
// time and random source, so a replay gives the same particles.
#pragma once

#include <span>
#include <vector>

#include "platform/base/math.h"
#include "platform/core/engine.h"
#include "platform/render/material.h"

namespace squish {

struct Particle {
    Vector3 position;  // world space, or local to the system's object (see simulationSpace)
    Vector3 velocity;  // units per second
    Color color = Color::White();
    float size = 1.0f;               // world units
    float remainingLifetime = 0.0f;  // s
    float startLifetime = 0.0f;      // s
    float startSize = 1.0f;          // world units, at emission (size follows sizeOverLifetimeEnd)
    float startAlpha = 1.0f;         // at emission (alpha follows alphaOverLifetimeEnd)
};

enum class ParticleSimulationSpace { Local, World };
enum class ParticleShape {
    Cone,    // from the object's origin, inside a cone of `shapeAngle` about its forward (+z)
    Sphere,  // from the object's origin, in any direction
    Point,   // from the origin along forward
};

// A component on an object that handles OnParticleCollision: a particle of the system on the
// same object hit a collider (only when `collisionEnabled`).
class ParticleCollisionReceiver {
public:
    virtual ~ParticleCollisionReceiver() = default;
    virtual void OnParticleCollision(GameObject& other) = 0;
};

class ParticleSystem : public Component {
public:
    SQUISH_COMPONENT_KIND(ParticleSystem, Component, kind::kParticleSystem);
    // Main module.
    float duration = 5.0f;       // s of one emission cycle
    bool loop = true;            // restart the cycle when it ends
    bool playOnAwake = true;     // Play() when first enabled
    float startLifetime = 5.0f;  // s
    float startSpeed = 5.0f;     // units per second
    float startSize = 1.0f;      // world units
    Color startColor = Color::White();
    // Per-particle spread at emission, each a fraction of the value above (0 = none): speed,
    // size and lifetime are drawn from value * [1 - spread, 1 + spread].
    float startSpeedSpread = 0.0f;
    float startSizeSpread = 0.0f;
    float startLifetimeSpread = 0.0f;
    // When set, each particle's colour is drawn between startColor and startColor2.
    bool randomBetweenColors = false;
    Color startColor2 = Color::White();
    float gravityModifier = 0.0f;  // times 9.81 units/s^2 down (-y)
    int maxParticles = 1000;       // emission stops while this many are alive
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    float drag = 0.0f;  // 1/s: velocity loses drag * dt of itself each step
    // Over each particle's life, linearly from its start value to the start value times these.
    float sizeOverLifetimeEnd = 1.0f;
    float alphaOverLifetimeEnd = 1.0f;
    // Emission.
    float rateOverTime = 10.0f;  // particles per second while playing
    int burstCount = 0;          // particles emitted at once when Play() starts a cycle
    // Shape.
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25.0f;  // degrees, cone half angle
    float shapeRadius = 1.0f;  // world units: spawn offset radius around the origin (0 = at it)
    // Collision: each particle's step is ray cast against the 3-D colliders (layer mask below);
    // a hit kills the particle and notifies the receivers on this object.
    bool collisionEnabled = false;
    int collisionLayers = ~0;
    // Rendering.
    std::shared_ptr<Material> material;

    // Starts a cycle when not playing (emitting burstCount at once); resumes a paused one.
    void Play();
    // Stops emitting; live particles play out unless `clear`.
    void Stop(bool clear = false);
    void Pause();
    void Clear();
    // Emits `count` particles now (also while stopped).
    void Emit(int count);
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] bool isPaused() const { return paused_; }
    [[nodiscard]] bool isEmitting() const { return playing_ && !paused_; }
    // Live particles, in simulationSpace.
    [[nodiscard]] std::span<const Particle> particles() const { return particles_; }
    [[nodiscard]] int particleCount() const { return static_cast<int>(particles_.size()); }
    [[nodiscard]] float time() const { return time_; }  // s into the current cycle

    // Advances the particles by `dt` seconds and emits what the rate asks for.
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void EmitOne();
    std::vector<Particle> particles_;
    std::vector<GameObject*> hits_;  // scratch: objects hit this step, notified after it
    float time_ = 0.0f;
    float emitDebt_ = 0.0f;  // fraction of a particle owed by the rate
    bool playing_ = false;
    bool paused_ = false;
};

}  // namespace squish
