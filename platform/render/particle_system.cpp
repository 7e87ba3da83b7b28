/*
 * Emits, moves and retires particles on the CPU. Update passes the frame time to Simulate, which
 * ages and moves the live particles, reports collisions, and only then emits new ones, so a new
 * particle is first moved in the next step. Play, Stop and Pause just set the flags that steer
 * this, apart from the burst when a cycle starts and the optional clear. All emission ends in
 * EmitOne, which enforces the particle limit.
 */
#include "platform/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/physics3d.h"

namespace squish {

namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr float kGravity = 9.81f;  // units/s^2, times gravityModifier
}  // namespace

void ParticleSystem::Awake() {
    // A negative limit is clamped first, because as a size_t it would become a huge reservation.
    particles_.reserve(static_cast<size_t>(maxParticles > 0 ? maxParticles : 0));
    hits_.reserve(16);
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) Play();
}

void ParticleSystem::Play() {
    // Read before playing_ changes: resuming from a pause must keep the cycle time and not emit
    // the burst again.
    const bool starting = !playing_;
    if (starting) {
        time_ = 0.0f;
        emitDebt_ = 0.0f;
    }
    playing_ = true;
    paused_ = false;
    if (starting && burstCount > 0) Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    // Clearing the pause lets the remaining particles play out, since Update does nothing while
    // paused.
    paused_ = false;
    if (clear) Clear();
}

void ParticleSystem::Pause() { paused_ = true; }

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Particles over the limit are dropped, not postponed: Emit(50) with 990 of 1000 alive adds
    // 10.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Random& random = engine().random;
    Vector3 dir = Vector3::Forward();
    Vector3 offset;
    switch (shape) {
        case ParticleShape::Cone: {
            // theta tilts away from +z and phi turns around it. The offset uses the same phi, so a
            // particle that starts off centre leans outward on its own side.
            const float theta = random.Range(0.0f, shapeAngle) * kDegToRad;
            const float phi = random.Range(0.0f, 360.0f) * kDegToRad;
            const float radius = random.Range(0.0f, shapeRadius);
            dir = {std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta)};
            offset = {std::cos(phi) * radius, std::sin(phi) * radius, 0.0f};
            break;
        }
        case ParticleShape::Sphere: {
            // Uniform z and phi spread directions evenly over the sphere. The ring radius keeps
            // the length at 1: z = 0.6 gives 0.8.
            const float z = random.Range(-1.0f, 1.0f);
            const float phi = random.Range(0.0f, 360.0f) * kDegToRad;
            const float ring = std::sqrt(1.0f - z * z);
            dir = {ring * std::cos(phi), ring * std::sin(phi), z};
            offset = dir * random.Range(0.0f, shapeRadius);
            break;
        }
        case ParticleShape::Point: break;
    }
    // Spreads are drawn only when set, so a system without them draws as many numbers as before.
    const auto spread = [&random](float value, float fraction) {
        return fraction > 0.0f ? value * random.Range(1.0f - fraction, 1.0f + fraction) : value;
    };
    // The order of the random draws (shape, speed, colour, size, lifetime) is part of what a
    // replay reproduces; reordering them changes the particles.
    const float speed = spread(startSpeed, startSpeedSpread);
    Particle p;
    if (simulationSpace == ParticleSimulationSpace::World) {
        const Transform& t = transform();
        // Placed in the world once, at emission, so later movement of the object does not carry
        // the particle along.
        p.position = t.TransformPoint(offset);
        p.velocity = t.TransformDirection(dir) * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    p.color = startColor;
    if (randomBetweenColors) {
        // One k for all four channels keeps the colour on the straight line between the two.
        const float k = random.Range(0.0f, 1.0f);
        p.color = {startColor.r + (startColor2.r - startColor.r) * k, startColor.g + (startColor2.g - startColor.g) * k,
                   startColor.b + (startColor2.b - startColor.b) * k,
                   startColor.a + (startColor2.a - startColor.a) * k};
    }
    p.startAlpha = p.color.a;
    p.size = spread(startSize, startSizeSpread);
    p.startSize = p.size;
    p.startLifetime = spread(startLifetime, startLifetimeSpread);
    p.remainingLifetime = p.startLifetime;
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    if (paused_) return;
    if (playing_ || !particles_.empty()) Simulate(engine().time.deltaTime);
}

void ParticleSystem::Simulate(float dt) {
    const Vector3 gravity{0.0f, -kGravity * gravityModifier, 0.0f};
    const bool local = simulationSpace == ParticleSimulationSpace::Local;
    const Transform& t = transform();
    // Survivors are packed to the front in order. keep never passes i, so no unread particle is
    // overwritten.
    size_t keep = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.remainingLifetime -= dt;
        if (p.remainingLifetime <= 0.0f) continue;
        p.velocity += gravity * dt;
        // The clamp makes a long step stop the particle instead of reversing it: drag 5 over 0.3 s
        // would give a factor of -0.5.
        if (drag > 0.0f) p.velocity = p.velocity * std::max(0.0f, 1.0f - drag * dt);
        const float age = p.startLifetime > 0.0f ? 1.0f - p.remainingLifetime / p.startLifetime : 1.0f;
        // age runs from 0 to 1: a start size of 2 with an end factor of 0.5 is 1.5 at half life.
        p.size = p.startSize * (1.0f + (sizeOverLifetimeEnd - 1.0f) * age);
        p.color.a = p.startAlpha * (1.0f + (alphaOverLifetimeEnd - 1.0f) * age);
        const Vector3 next = p.position + p.velocity * dt;
        if (collisionEnabled) {
            const Vector3 from = local ? t.TransformPoint(p.position) : p.position;
            const Vector3 to = local ? t.TransformPoint(next) : next;
            const Vector3 step = to - from;
            const float length = step.Magnitude();
            RaycastHit hit;
            // The length test comes first, as it guards the division. The ray is cut to this
            // step's world distance.
            if (length > 0.0f && Physics::Raycast(engine(), Ray{from, step / length}, hit, length, collisionLayers)) {
                // The particle dies at the collider; receivers hear of it once the array is whole
                // again (a receiver may emit).
                hits_.push_back(&hit.collider->gameObject());
                continue;
            }
        }
        p.position = next;
        particles_[keep++] = p;
    }
    particles_.resize(keep);
    // One call per hit and receiver: two particles striking the same object in one step notify
    // twice.
    for (size_t h = 0; h < hits_.size(); ++h)
        for (const auto& c : gameObject().components())
            if (auto* r = dynamic_cast<ParticleCollisionReceiver*>(c.get()); r && c->enabled())
                r->OnParticleCollision(*hits_[h]);
    hits_.clear();

    // Tested after the receivers have run, as they may have stopped or paused the system.
    if (!playing_ || paused_) return;
    // The fraction carries over: 50 per second over 0.05 s owes 2.5, so 2 are emitted now and 3 in
    // the next equal step.
    emitDebt_ += rateOverTime * dt;
    const float whole = std::floor(emitDebt_);
    emitDebt_ -= whole;
    Emit(static_cast<int>(whole));
    time_ += dt;
    if (time_ >= duration) {
        // The wrap keeps the overrun, so 5.5 s of a 5 s cycle continues at 0.5 s. It does not
        // repeat the burst.
        if (loop && duration > 0.0f)
            time_ = std::fmod(time_, duration);
        else
            playing_ = false;
    }
}

}  // namespace squish
