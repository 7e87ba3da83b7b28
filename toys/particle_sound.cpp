/*
 * Answers each particle collision with one random sound, whatever was hit.
 */
#include "toys/particle_sound.h"

#include "toys/toy_kit.h"

namespace squish {

void ParticleSound::OnParticleCollision(GameObject&) {
    toys::PlayRandomSound(*this, collisionSounds, "ParticleSound.collisionSounds");
}

}  // namespace squish
