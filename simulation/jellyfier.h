// The jelly soft body: every vertex of the object's mesh is a damped spring anchored at its rest
// position. Presses push vertices away from the pressed point and along the mesh's local +z;
// the springs pull them back, and the mesh is rewritten from the simulated positions every
// frame (positions, then bounds, normals and tangents).
//
// The vertex state lives in flat float columns (rest positions, positions, velocities; see
// vector3_columns.h) that the kernels of simulation/kernels/jelly_kernels.h sweep;
// `jellyVertices` is a view of them, one JellyVertex per mesh vertex, for code that wants to
// look at or nudge a single vertex. The step and a press give the same bits as the plain
// per-vertex formula of JellyVertex.
//
// Names: the components, fields and operations of simulation/ are the game's own and are kept
// exactly as the game names them, spelling and case included (Jellyfier, bounceSpeed,
// ApplyPressureToPoint, AllignVertex in allign_vertex.h, MeshDeformer's deformingMesh,
// MeldDynamicRipple's processRipples and InputForce).
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "platform/engine.h"
#include "platform/mesh.h"
#include "platform/physics.h"
#include "simulation/kernels/jelly_kernels.h"
#include "simulation/vector3_columns.h"

namespace squish {

// One mesh vertex as a damped spring: a view of that vertex's slots in its Jellyfier's arrays
// (valid while the Jellyfier keeps its vertex set). Positions and velocities are mesh-local;
// Δt is the engine's frame time, read when an operation runs.
class JellyVertex {
public:
    const int vertexIndex;
    const ConstVector3Ref initialVertexPosition;  // rest position, never changes
    Vector3Ref currentVertexPosition;
    Vector3Ref currentVelocity;  // units per second

    JellyVertex(int _vertexIndex, ConstVector3Ref _initialVertexPosition, Vector3Ref _currentVertexPosition,
                Vector3Ref _currentVelocity)
        : vertexIndex(_vertexIndex),
          initialVertexPosition(_initialVertexPosition),
          currentVertexPosition(_currentVertexPosition),
          currentVelocity(_currentVelocity) {}

    // currentVertexPosition - initialVertexPosition.
    [[nodiscard]] Vector3 GetCurrentDisplacement() const {
        return static_cast<Vector3>(currentVertexPosition) - static_cast<Vector3>(initialVertexPosition);
    }
    // velocity -= (displacement * _bounceSpeed) * Δt.
    void UpdateVelocity(float _bounceSpeed);
    // velocity *= 1 - Δt * _stiffness (not clamped: a factor below 0 is applied as it is).
    void Settle(float _stiffness);
    // The press of one point P (world) on this vertex; see Jellyfier::ApplyPressureToPoint.
    void ApplyPressureToVertex(const Transform& _transform, Vector3 _position, float _pressure, float _targetElevation,
                               float _follow, float _maxFollow, float _aoe, float _sum);
};

class Jellyfier;

// The vertex set of a Jellyfier as an array of JellyVertex views: jellyVertices[i], size(),
// and a range for loop.
class JellyVertexArray {
public:
    class Iterator {
    public:
        Iterator(const JellyVertexArray* array, int index) : array_(array), index_(index) {}
        JellyVertex operator*() const { return (*array_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        bool operator==(const Iterator& o) const { return index_ == o.index_; }

    private:
        const JellyVertexArray* array_;
        int index_;
    };

    [[nodiscard]] int size() const { return rest_ ? static_cast<int>(rest_->size()) : 0; }
    [[nodiscard]] bool empty() const { return size() == 0; }
    JellyVertex operator[](int i) const;
    [[nodiscard]] Iterator begin() const { return {this, 0}; }
    [[nodiscard]] Iterator end() const { return {this, size()}; }

private:
    friend class Jellyfier;
    Jellyfier* owner_ = nullptr;  // its presses still waiting are applied before a vertex is read
    const Vector3Columns* rest_ = nullptr;
    Vector3Columns* position_ = nullptr;
    Vector3Columns* velocity_ = nullptr;
};

class Jellyfier : public Component {
public:
    // Spring constant towards the rest position, 1/s^2. Editor value; the slime switcher
    // overwrites it from the chosen slime record.
    float bounceSpeed = 60.0f;
    // Damping rate, 1/s: each step scales the velocity by (1 - Δt * stiffness).
    float stiffness = 6.0f;
    // The pointer may pick up and drag the object, and a physical contact presses it.
    bool controllable = false;
    Ref<MeshFilter> filter;          // looked up at start-up
    std::shared_ptr<Mesh> mesh;      // this object's own mesh instance, taken at start-up
    JellyVertexArray jellyVertices;  // one view per mesh vertex, in mesh order
    // The positions the last step wrote into the mesh: a view of the mesh's own vertices (the
    // step writes each position once, straight into the mesh).
    std::span<const Vector3> currentMeshVertices;

    void Start() override;
    void Update() override { UpdateVertices(); }
    void OnCollisionEnter(const Collision& collision) override;

    // Captures the rest shape from `mesh` and sizes every array (the only allocation).
    void GetVertices();
    // One step of every vertex (spring, damping, motion), then the mesh's positions, bounds,
    // normals and tangents. Runs every frame, pressed or not.
    void UpdateVertices();
    // Presses every vertex at world point `_point` (see the kernel for the formula). Changes
    // velocities only; several presses in one frame add up. The press point and the frame time
    // are taken now; the vertices take the press with the frame's other presses in one pass, at
    // the next step or when jellyVertices is read, whichever comes first (nothing else reads the
    // velocities, so the result is that of pressing at once).
    void ApplyPressureToPoint(Vector3 _point, float _pressure, float _targetElevation, float _follow, float _maxFollow,
                              float _aoe, float _sum);
    // Applies the presses still waiting now (the step and jellyVertices do it on their own).
    void ApplyPendingPresses();

    // The press of a contact that begins on a controllable slime.
    static constexpr float kContactPressure = 5.0f;
    static constexpr float kContactTargetElevation = 0.05f;
    static constexpr float kContactFollow = 0.0f;
    static constexpr float kContactMaxFollow = 0.0f;
    static constexpr float kContactAoe = 1.0f;
    static constexpr float kContactSum = 0.005f;

    // The longest step the springs take, s: a longer frame (a slow phone, a stall) steps this
    // long, so the slime wobbles slower for that frame instead of its explicit springs growing
    // without bound (they do from about 0.14 s at the game's stiffest settings). Every frame of
    // 60 or 30 per second is shorter and keeps its own time, to the bit.
    static constexpr float kLongestStep = 0.1f;
    [[nodiscard]] static float StepTime(float deltaTime) { return deltaTime < kLongestStep ? deltaTime : kLongestStep; }

private:
    [[nodiscard]] kernels::JellyState State();

    Vector3Columns rest_;               // initialVertexPosition
    Vector3Columns position_;           // currentVertexPosition
    Vector3Columns velocity_;           // currentVelocity
    kernels::JellyPressBatch pending_;  // presses since the last step, not yet applied
};

}  // namespace squish
