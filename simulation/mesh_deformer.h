// The spring mesh deformer: forces pushed in at points on the surface give the vertices a
// velocity away from the point, falling off with distance, and every vertex is a damped spring
// back to its rest position. The damping in use is chosen by whether the mouse button is held
// (`mouseDown`, shared by every deformer). MeshDeformerInput turns the pointer into presses.
//
// The kernels of simulation/kernels/deformer_kernels.h sweep the vertex arrays, kept in float
// columns (vector3_columns.h); the step writes the mesh's positions as it makes them, and the
// mesh reads the position columns in place for its normals. UpdateVertex and AddForceToVertex
// are the plain one-vertex formulas, which the kernels match bit for bit.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine.h"
#include "platform/mesh.h"
#include "simulation/kernels/deformer_kernels.h"
#include "simulation/vector3_columns.h"

namespace squish {

class MeshDeformer : public Component {
public:
    float springForce = 20.0f;  // spring constant towards rest, 1/s^2
    float dampingDown = 5.0f;   // damping rate while mouseDown, 1/s
    float dampingUp = 5.0f;     // damping rate otherwise, 1/s
    // True from the frame mouse button 0 goes down until the frame it goes up (written by
    // MeshDeformerInput); one value for every deformer.
    static inline bool mouseDown = false;
    std::shared_ptr<Mesh> deformingMesh;  // this object's own mesh instance
    Vector3Columns originalVertices;      // rest positions (mesh-local)
    Vector3Columns displacedVertices;     // current positions, uploaded every frame
    Vector3Columns vertexVelocities;      // units per second
    float uniformScale = 1.0f;            // the object's local x scale, refreshed every frame

    void Start() override;
    // uniformScale, UpdateVertex for every vertex, then the mesh's positions and normals.
    // While the x scale is 0 (or not finite) the step would divide by it: the deformer then
    // holds still (no vertex step, no upload, uniformScale keeps its last usable value, so
    // presses stay finite) and says so once in the log.
    void Update() override;

    // Spring and damping of vertex i, then its position by v * (Δt / uniformScale).
    void UpdateVertex(int i);
    // `point` in world coordinates: brought into the mesh's frame once, then every vertex gets
    // AddForceToVertex. A point that does not come out finite (an axis scaled to 0) presses
    // nothing.
    void AddDeformingForce(Vector3 point, float force);
    // `point` in the mesh's frame: q = (displaced - point) * uniformScale,
    // velocity += unit(q) * (Δt * (force / (|q|^2 + 1))).
    void AddForceToVertex(int i, Vector3 point, float force);

private:
    [[nodiscard]] kernels::DeformerState State();

    bool reportedBadScale_ = false;
};

}  // namespace squish
