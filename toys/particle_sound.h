// Plays one of its sounds, picked at random, each time a particle of the particle system on the
// same object hits a collider (the system reports collisions when its collision module is on).
#pragma once

#include <vector>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace squish {

class ParticleSound : public Component, public ParticleCollisionReceiver {
public:
    std::vector<Ref<AudioSource>> collisionSounds;

    void OnParticleCollision(GameObject& other) override;
};

}  // namespace squish
