#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace eng {

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

Mat4 Transform::LocalToWorld() const {
    Mat4 local = Mat4::TRS(localPosition, localRotation, localScale);
    const Transform* p = parent();
    return p ? p->LocalToWorld() * local : local;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    return p ? p->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quat world) {
    const Transform* p = parent();
    localRotation = p ? p->rotation().Inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale().Scaled(localScale) : localScale;
}

Vec3 Transform::localEulerAngles() const {
    const Quat& q = localRotation;
    // Z-X-Y order, matching Quat::Euler.
    float sinx = 2.0f * (q.w * q.x - q.y * q.z);
    sinx = sinx > 1 ? 1 : (sinx < -1 ? -1 : sinx);
    float x = std::asin(sinx) * kRad2Deg;
    float y = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRad2Deg;
    float z = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRad2Deg;
    auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
    return {wrap(x), wrap(y), wrap(z)};
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vec3 v = localRotation.Inverse() * (inParent - localPosition);
    return {localScale.x != 0 ? v.x / localScale.x : 0, localScale.y != 0 ? v.y / localScale.y : 0,
            localScale.z != 0 ? v.z / localScale.z : 0};
}

}  // namespace eng
