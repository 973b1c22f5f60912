/*
 * Caches each object's world matrix, rotation and scale, and rebuilds them lazily. Moved marks a
 * subtree dirty; a later query goes through LocalToWorld, which brings the ancestors up to date
 * before combining them with the local values. The setters work the other way, turning world
 * values into local ones whose assignment marks the subtree again.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/services/Log.h"

namespace eng {
namespace {

unsigned long long g_refreshes = 0;

// Compares bytes, not numbers: 0.0 and -0.0 count as different, while an unchanged NaN counts as
// equal and does not force a refresh on every query.
bool SameLocals(const Vec3& p, const Quat& r, const Vec3& s, const Vec3& p2, const Quat& r2, const Vec3& s2) {
    return std::memcmp(&p, &p2, sizeof p) == 0 && std::memcmp(&r, &r2, sizeof r) == 0 &&
           std::memcmp(&s, &s2, sizeof s) == 0;
}

}  // namespace

unsigned long long Transform::Refreshes() { return g_refreshes; }

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

void Transform::Moved() {
    // A transform marked already has everything under it marked: a child is refreshed only after
    // its parent is.
    if (dirty_) return;
    dirty_ = true;
    for (const auto& child : owner_->children()) child->transform().Moved();
}

void Transform::Refresh() const {
    ++g_refreshes;
    const Vec3 p = localPosition;
    const Quat r = localRotation;
    const Vec3 s = localScale;
    const Mat4 local = Mat4::TRS(p, r, s);
    if (const Transform* up = parent()) {
        // This must come first: the call also refreshes the parent's rotation and scale, which the
        // next two lines read directly.
        world_ = up->LocalToWorld() * local;
        worldRotation_ = up->worldRotation_ * r;
        worldScale_ = up->worldScale_.Scaled(s);
    } else {
        world_ = local;
        worldRotation_ = r;
        worldScale_ = s;
    }
    seen_ = {p, r, s};
    dirty_ = false;
}

const Mat4& Transform::LocalToWorld() const {
    // A component written in place is not seen by the assignment; it is here.
    if (!dirty_ && !SameLocals(seen_.position, seen_.rotation, seen_.scale, localPosition, localRotation, localScale))
        const_cast<Transform*>(this)->Moved();
    if (dirty_) Refresh();
#ifndef NDEBUG
    // Debug builds check that nothing above moved unnoticed (a component written in place on a
    // parent), which a cached matrix would hide.
    if (const Transform* up = parent()) {
        Mat4 fresh = up->LocalToWorld() * Mat4::TRS(localPosition, localRotation, localScale);
        if (std::memcmp(&fresh, &world_, sizeof fresh) != 0) {
            static bool warned = false;
            if (!warned) Log::Error("Transform: '" + owner_->Path() + "' moved without being marked; recomputed");
            warned = true;
            // The children were built on the stale matrix, so they are marked too. The error is
            // logged once per run, but the recomputation happens each time.
            const_cast<Transform*>(this)->Moved();
            Refresh();
        }
    }
#endif
    return world_;
}

Vec3 Transform::position() const {
    const Transform* p = parent();
    // Uses the parent's matrix alone, so this object's own matrix need not be rebuilt.
    return p ? p->LocalToWorld().TransformPoint(localPosition) : Vec3(localPosition);
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    // Called for its side effect of bringing worldRotation_ up to date.
    LocalToWorld();
    return worldRotation_;
}

void Transform::SetRotation(Quat world) {
    const Transform* p = parent();
    // World rotation is parent times local, so the parent's inverse goes on the left: a yaw of 120
    // under a parent yaw of 90 leaves 30.
    localRotation = p ? p->rotation().Inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
    LocalToWorld();
    return worldScale_;
}

Vec3 Transform::localEulerAngles() const { return localRotation.EulerDegrees(); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    const Transform* p = parent();
    Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
    // The recursion has already undone the ancestors, root first. Here position, rotation and
    // scale are undone in that order: without rotation, 14 at position 10 and scale 2 gives 4,
    // then 2. An axis with zero scale cannot be inverted and yields 0.
    Vec3 v = localRotation.Inverse() * (inParent - localPosition);
    return {localScale.x != 0 ? v.x / localScale.x : 0, localScale.y != 0 ? v.y / localScale.y : 0,
            localScale.z != 0 ? v.z / localScale.z : 0};
}

}  // namespace eng
