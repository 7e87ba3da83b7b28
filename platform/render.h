// Rendering data, one include for the game: meshes, textures, cubemaps, sprites, materials,
// renderers, cameras, lights, particle systems and animators. No GL here: the front end reads
// these and draws.
#pragma once

#include "platform/core/camera.h"
#include "platform/mesh/mesh.h"
#include "platform/render/animator.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/particle_system.h"
#include "platform/render/renderer.h"
#include "platform/render/texture.h"
