// The shapes of the play scene's deformer slimes, each a reshaped cube-sphere (content/meshes.h)
// so it keeps the sphere's seamless topology, planar uv and smooth recomputed normals.
#pragma once

#include <memory>

#include "platform/mesh.h"

namespace squish {

// An upright egg (a pod): `radius` at the widest, 1.3 times as tall, narrower at the top.
[[nodiscard]] std::shared_ptr<Mesh> MakePodMesh(int segmentsPerEdge, float radius);

// A ball with twelve round knobs (the corners of an icosahedron), each rising `knob` times the
// radius: a virus capsid.
[[nodiscard]] std::shared_ptr<Mesh> MakeKnobbedMesh(int segmentsPerEdge, float radius, float knob);

}  // namespace squish
