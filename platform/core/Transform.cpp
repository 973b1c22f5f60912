/*
 * Works out world values on demand by recursing up the parent chain; no result is cached, so the
 * cost grows with depth and a parent's change shows at the next call.
 */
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

// Multiplied axis by axis without regard to rotation, so under a turned, unevenly scaled parent it
// is only an approximation.
Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale().Scaled(localScale) : localScale;
}

Vec3 Transform::localEulerAngles() const { return localRotation.EulerDegrees(); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    // Undoes the parent first, then position, rotation and scale. Without parent or rotation, at x
    // 1 with scale 2, world x 5 gives (5 - 1) / 2 = 2. An axis with scale 0 gives 0.
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    Vec3 v = localRotation.Inverse() * (inParent - localPosition);
    return {localScale.x != 0 ? v.x / localScale.x : 0, localScale.y != 0 ? v.y / localScale.y : 0,
            localScale.z != 0 ? v.z / localScale.z : 0};
}

}  // namespace eng
