#pragma once
// Position, rotation and scale of a game object relative to its parent, and its place in the world.
//
// The world matrix, rotation and scale are kept from one query to the next and computed again only
// after something they depend on moved: assigning a different local value (or SetPosition,
// SetRotation, a new parent) marks the transform and everything under it, and the next query
// recomputes from the nearest up-to-date parent. A query of an object that did not move costs a
// few comparisons, however deep it sits.
//
// Assign local values whole (`t.localPosition = {x, y, z}`, `+=`, `-=`, `*=`): a single component
// written in place (`t.localPosition.x = 5`) is still noticed on the object itself, but not by
// its children until the object is queried or assigned again.
#include <cstring>

#include "platform/core/Math.h"

namespace eng {

class GameObject;
class Transform;

// A local value of a Transform: it reads as the value itself; assigning a different value marks
// the transform as moved. A copy (`auto p = t.localPosition`) is a plain detached value.
template <typename T>
class LocalValue : public T {
  public:
    LocalValue() = default;
    LocalValue(Transform* owner, const T& v) : T(v), owner_(owner) {}
    LocalValue(const LocalValue& o) : T(static_cast<const T&>(o)) {}
    LocalValue& operator=(const LocalValue& o) { return Assign(static_cast<const T&>(o)); }
    LocalValue& operator=(const T& v) { return Assign(v); }
    template <typename U>
    LocalValue& operator+=(const U& v) {
        T n = *this;
        n += v;
        return Assign(n);
    }
    template <typename U>
    LocalValue& operator-=(const U& v) {
        T n = *this;
        n -= v;
        return Assign(n);
    }
    template <typename U>
    LocalValue& operator*=(const U& v) {
        T n = *this;
        n *= v;
        return Assign(n);
    }
    const T& value() const { return *this; }

  private:
    inline LocalValue& Assign(const T& v);
    Transform* owner_ = nullptr;
};

class Transform {
  public:
    explicit Transform(GameObject* owner)
        : localPosition(this, {}), localRotation(this, {}), localScale(this, {1, 1, 1}), owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return owner_; }
    Transform* parent() const;

    LocalValue<Vec3> localPosition;
    LocalValue<Quat> localRotation;
    LocalValue<Vec3> localScale;

    Vec3 position() const;  // world
    void SetPosition(Vec3 world);
    Quat rotation() const;  // world
    void SetRotation(Quat world);
    Vec3 lossyScale() const;
    Vec3 localEulerAngles() const;  // yaw only is exact; x/z are recovered for simple rotations
    void SetLocalEulerAngles(Vec3 deg) { localRotation = Quat::Euler(deg); }

    const Mat4& LocalToWorld() const;
    Vec3 TransformPoint(Vec3 local) const { return LocalToWorld().TransformPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const;

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }

    // Marks this transform and everything under it as moved (a local value or the parent changed).
    void Moved();
    // Called when the object is put under another parent.
    void ParentChanged() { Moved(); }
    // Counts of world refreshes since the program started (what the caching saves shows in tests
    // and benchmarks).
    static unsigned long long Refreshes();

  private:
    struct Locals {
        Vec3 position;
        Quat rotation;
        Vec3 scale;
    };
    Locals CurrentLocals() const { return {localPosition, localRotation, localScale}; }
    void Refresh() const;

    GameObject* owner_;
    // What the last refresh computed, and from which local values.
    mutable Mat4 world_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_{1, 1, 1};
    mutable Locals seen_{};
    mutable bool dirty_ = true;
};

template <typename T>
LocalValue<T>& LocalValue<T>::Assign(const T& v) {
    if (std::memcmp(static_cast<const T*>(this), &v, sizeof(T)) == 0) return *this;
    static_cast<T&>(*this) = v;
    if (owner_) owner_->Moved();
    return *this;
}

}  // namespace eng
