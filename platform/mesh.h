// Meshes, one include for the game: vertex data and bounds, the recomputation of normals and
// tangents, and the mesh-modifier framework that displaces an object's mesh every frame.
#pragma once

#include "platform/mesh/mesh.h"
#include "platform/mesh/mesh_modifier.h"
