/*
 * Derives world poses from local ones by recursing up the parent chain on each call. Nothing is
 * cached, so a changed local value shows in the next query on any descendant. The world setters
 * convert through the parent's current pose and store only local values, so place a parent before
 * its children.
 */
#include "platform/core/transform.h"

#include <algorithm>

namespace squish {

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    std::erase(list, this);
    // Clamped after the removal, against the shortened list: with children A, B, C, moving A to 2
    // or to 5 gives B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    return parent_ ? parent_->localToWorldMatrix() * local : local;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }

Vector3 Transform::TransformPoint(Vector3 p) const {
    Vector3 q = localPosition + localRotation.Rotate(Scale(p, localScale));
    return parent_ ? parent_->TransformPoint(q) : q;
}

Vector3 Transform::InverseTransformPoint(Vector3 worldPoint) const {
    // Undo the parents first, then this transform's translation, rotation and scale.
    Vector3 p = parent_ ? parent_->InverseTransformPoint(worldPoint) : worldPoint;
    Vector3 r = localRotation.Inverse().Rotate(p - localPosition);
    return {r.x / localScale.x, r.y / localScale.y, r.z / localScale.z};
}

// Applies rotations only, so position and scale have no effect.
Vector3 Transform::TransformDirection(Vector3 d) const { return rotation().Rotate(d); }

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition) : localPosition; }

void Transform::SetPosition(Vector3 world) { localPosition = parent_ ? parent_->InverseTransformPoint(world) : world; }

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation : localRotation; }

void Transform::SetRotation(Quaternion world) {
    // Solves world = parent * local; quaternion products don't commute, so the inverse must stay
    // on the left.
    localRotation = parent_ ? parent_->rotation().Inverse() * world : world;
}

// Multiplies scales axis by axis, ignoring the rotations between levels.
Vector3 Transform::lossyScale() const { return parent_ ? Scale(parent_->lossyScale(), localScale) : localScale; }

}  // namespace squish
