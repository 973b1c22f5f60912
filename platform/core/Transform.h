#pragma once
#include "platform/core/Math.h"

namespace eng {

class GameObject;

// Position, rotation and scale of a game object relative to its parent.
class Transform {
  public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    Vec3 localPosition{};
    Quat localRotation{};
    Vec3 localScale{1, 1, 1};

    Vec3 position() const;  // world
    void SetPosition(Vec3 world);
    Quat rotation() const;  // world
    void SetRotation(Quat world);
    Vec3 lossyScale() const;
    Vec3 localEulerAngles() const;  // yaw only is exact; x/z are recovered for simple rotations
    void SetLocalEulerAngles(Vec3 deg) { localRotation = Quat::Euler(deg); }

    Mat4 LocalToWorld() const;
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const;

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

  private:
    GameObject* owner_;
};

}  // namespace eng
