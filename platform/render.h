// Rendering data, one include for the game: meshes, textures, cubemaps, sprites, materials,
// renderers, cameras, lights, particle systems and animators. No GL here: the front end reads
// these and draws.
#pragma once

#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/geometry.h"
#include "platform/light.h"
#include "platform/material.h"
#include "platform/mesh.h"
#include "platform/particle_system.h"
#include "platform/renderer.h"
#include "platform/texture.h"
