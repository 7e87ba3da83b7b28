#include "simulation/jellyfier.h"

#include <cassert>
#include <cmath>
#include <utility>

#include "platform/engine.h"
#include "simulation/kernels/jelly_kernels.h"
#include "simulation/kernels/press_power.h"
#include "simulation/spring_body.h"

namespace squish {

// =============================================================================================
// JellyVertex: the plain formula, one vertex at a time
// =============================================================================================

namespace {
float FrameTime() { return Jellyfier::StepTime(Engine::Current().time.deltaTime); }
}  // namespace

void JellyVertex::UpdateVelocity(float _bounceSpeed) {
    currentVelocity = static_cast<Vector3>(currentVelocity) - (GetCurrentDisplacement() * _bounceSpeed) * FrameTime();
}

void JellyVertex::Settle(float _stiffness) {
    currentVelocity = static_cast<Vector3>(currentVelocity) * (1.0f - FrameTime() * _stiffness);
}

void JellyVertex::ApplyPressureToVertex(const Transform& _transform, Vector3 _position, float _pressure,
                                        float _targetElevation, float _follow, float _maxFollow, float _aoe,
                                        float _sum) {
    const float dt = FrameTime();
    const Vector3 local = _transform.InverseTransformPoint(_position);
    const Vector3 d = static_cast<Vector3>(currentVertexPosition) - local;
    const float r = d.Magnitude();
    const float f = _pressure / (kernels::PressPower(r, _aoe) + _sum);
    currentVelocity =
        static_cast<Vector3>(currentVelocity) + (d * (f * dt) + (Vector3::Forward() * _targetElevation) * f);
    const Vector3 displacement = GetCurrentDisplacement();
    const Vector3 follow = (Vector3(displacement.x, displacement.y, 0.0f) * _follow) / r;
    if (follow.Magnitude() < _maxFollow) currentVelocity = static_cast<Vector3>(currentVelocity) + follow;
}

JellyVertex JellyVertexArray::operator[](int i) const {
    if (owner_) owner_->ApplyPendingPresses();
    const size_t k = static_cast<size_t>(i);
    return JellyVertex(i, (*rest_)[k], (*position_)[k], (*velocity_)[k]);
}

// =============================================================================================
// Jellyfier
// =============================================================================================

void Jellyfier::Start() {
    filter = gameObject().GetComponent<MeshFilter>();
    mesh = spring_body::TakeMesh(filter.get(), gameObject(), "Jellyfier");
    GetVertices();
}

void Jellyfier::GetVertices() {
    pending_.Clear();
    if (!mesh) return;
    spring_body::CaptureRestShape(*mesh, rest_, position_, velocity_);
    currentMeshVertices = mesh->vertices;  // a view (see jellyfier.h)
    jellyVertices.rest_ = &rest_;
    jellyVertices.position_ = &position_;
    jellyVertices.velocity_ = &velocity_;
    jellyVertices.owner_ = this;
}

kernels::JellyState Jellyfier::State() {
    return {position_.columns(), velocity_.columns(), std::as_const(rest_).columns(), static_cast<int>(rest_.size())};
}

void Jellyfier::UpdateVertices() {
    if (!mesh) return;
    const kernels::JellyState state = State();
    const float dt = StepTime(engine().time.deltaTime);
    const Mesh::VertexWrite what{.tangents = true, .bounds = true, .columns = state.position};
    // Each piece of vertices takes the frame's presses and is stepped just before the normals and
    // tangents read it (and the bounds take it in), and they read the position columns in place:
    // one pass over the vertices for presses, step and mesh. Above the mesh shading's threshold the
    // pieces run on the job pool; each vertex goes through the same operations in any piece.
    spring_body::WriteIntoMesh(
        *mesh, state.count,
        [&](int begin, int end, Vector3* out) {
            pending_.ApplyAndStep(state.Slice(begin, end), out + begin, bounceSpeed, stiffness, dt);
        },
        what);
    pending_.Clear();
    currentMeshVertices = mesh->vertices;
}

void Jellyfier::ApplyPressureToPoint(Vector3 _point, float _pressure, float _targetElevation, float _follow,
                                     float _maxFollow, float _aoe, float _sum) {
    if (rest_.empty()) return;
    kernels::JellyPress press;
    // The same point for every vertex: brought into the mesh's frame once.
    press.localPoint = transform().InverseTransformPoint(_point);
    press.pressure = _pressure;
    press.targetElevation = _targetElevation;
    press.follow = _follow;
    press.maxFollow = _maxFollow;
    press.aoe = _aoe;
    press.sum = _sum;
    press.dt = StepTime(engine().time.deltaTime);
    if (pending_.full()) ApplyPendingPresses();
    pending_.Add(press);
}

void Jellyfier::ApplyPendingPresses() {
    if (pending_.empty()) return;
    pending_.Apply(State());
    pending_.Clear();
}

void Jellyfier::OnCollisionEnter(const Collision& collision) {
    if (!controllable || collision.contactCount() == 0) return;
    ApplyPressureToPoint(collision.GetContact(0).point, kContactPressure, kContactTargetElevation, kContactFollow,
                         kContactMaxFollow, kContactAoe, kContactSum);
}

}  // namespace squish
