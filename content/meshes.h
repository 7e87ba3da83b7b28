// Procedural slime meshes, made at start-up. Every mesh follows the engine's conventions
// (platform/mesh.h): clockwise triangles seen from outside, smooth normals, uv and tangents.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/mesh.h"

namespace squish {

// Resolutions of the round slime meshes, by vertex count.
enum class MeshDetail {
    Low,     // ~2.4k vertices: small props, the designer preview
    Medium,  // ~10k vertices: deformer slimes
    High,    // ~40k vertices: the jelly slime up close
};

// Subdivisions per cube edge of a cube-sphere of that detail (6 n^2 + 2 vertices).
[[nodiscard]] int SegmentsFor(MeshDetail detail);

// A sphere of `radius` made from a subdivided cube pushed out onto the sphere, with every vertex
// shared by the triangles around it: no seam and no pole, so normals recomputed after a
// deformation stay smooth everywhere. uv is a planar projection along z (u from x, v from y, 0..1
// over the diameter), which suits slimes seen from the front and tiled body textures.
[[nodiscard]] std::shared_ptr<Mesh> MakeSphereMesh(int segmentsPerEdge, float radius = 0.5f);

// A soft, lumpy blob: the cube-sphere above with a smooth random bulge field (`lumpiness` as a
// fraction of the radius, 0 = sphere), squashed to `heightScale` along y and a little flattened
// underneath, as a slime resting on a table. The same `seed` gives the same blob.
[[nodiscard]] std::shared_ptr<Mesh> MakeBlobMesh(int segmentsPerEdge, float radius, float lumpiness, float heightScale,
                                                 std::uint32_t seed);

// A flat rectangle in the x-z plane (flat along y, facing +y), `width` along x and `depth` along
// z, centred on the origin, with `cols` x `rows` quads. uv runs 0..1 with u along -x and v along
// +z, the layout the ripple surface's pointer input expects: its grid column from a hit's uv is
// (1 - u) x (cols - 1), and from a vertex (x - min.x) / size.x x cols, so both agree.
[[nodiscard]] std::shared_ptr<Mesh> MakeRipplePlaneMesh(int cols, int rows, float width, float depth);

// The same grid of `segments` x `segments` quads bent into a disc of `diameter` (a square-to-disc
// mapping that keeps every vertex and row), flat along y, facing +y. uv is the vertex's place in
// the disc's bounding square, laid out as in MakeRipplePlaneMesh.
[[nodiscard]] std::shared_ptr<Mesh> MakeRipplePoolMesh(int segments, float diameter);

// A ring (torus) around the y axis: `radius` to the tube's centre, `tube` the tube's radius, with
// `segments` around the ring and `sides` around the tube. uv: u around the ring, v around the tube.
[[nodiscard]] std::shared_ptr<Mesh> MakeTorusMesh(float radius, float tube, int segments, int sides);

// A unit quad in the x-y plane facing -z (towards a camera looking along +z), uv 0..1.
[[nodiscard]] std::shared_ptr<Mesh> MakeQuadMesh(float width, float height);

}  // namespace squish
