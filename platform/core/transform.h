// Transform: an object's place in the hierarchy (parent, ordered children) and its local pose
// (position, rotation, scale), with the world pose and the point and direction conversions.
//
// transform.cpp holds what needs only the transform; SetParent and Find reach the object (and
// the engine, for the activation a new parent may change), so they are in engine.cpp.
#pragma once

#include <string_view>
#include <vector>

#include "platform/base/math.h"

namespace squish {

class Engine;
class GameObject;

class Transform {
public:
    Vector3 localPosition;
    Quaternion localRotation;
    Vector3 localScale = Vector3::One();

    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    [[nodiscard]] Transform* parent() const { return parent_; }
    // Keeps the local values (not the world pose). Appends to the new parent's children.
    void SetParent(Transform* newParent);
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform& GetChild(int index) const { return *children_.at(static_cast<size_t>(index)); }
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    [[nodiscard]] Transform* Find(std::string_view childName) const;  // direct children only

    [[nodiscard]] Matrix4x4 localToWorldMatrix() const;
    [[nodiscard]] Matrix4x4 worldToLocalMatrix() const;
    [[nodiscard]] Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    [[nodiscard]] Quaternion rotation() const;
    void SetRotation(Quaternion worldRotation);
    [[nodiscard]] Vector3 lossyScale() const;

    [[nodiscard]] Vector3 TransformPoint(Vector3 localPoint) const;
    // World point into this transform's local frame: inverse translation, rotation, scale.
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 worldPoint) const;
    [[nodiscard]] Vector3 TransformDirection(Vector3 localDirection) const;
    [[nodiscard]] Vector3 forward() const { return TransformDirection(Vector3::Forward()); }

private:
    friend class GameObject;
    friend class Engine;
    GameObject* owner_ = nullptr;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace squish
