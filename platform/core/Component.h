#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Object.h"

namespace eng {

class GameObject;
class Transform;

// Behaviour attached to a game object. Notifications arrive in creation order:
// Awake (once, when first active), OnEnable/OnDisable (each time it becomes active and enabled or
// stops being so), Start (before its first Update), Update/LateUpdate (every frame while active and
// enabled), OnDestroy (once, at the end of the frame it was destroyed in), and the application's
// pause/quit notifications.
class Component : public Object {
  public:
    ~Component() override = default;

    GameObject* gameObject() const { return owner_; }
    Transform& transform() const { return *transform_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The empty defaults take the component off the scene's per-frame lists after their first
    // call, so a scene of many still objects costs per frame only what moves. An override must
    // not call these defaults.
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

  private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    Transform* transform_ = nullptr;  // the owner's, kept here so the hot accessor is inline
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    bool wantsStart_ = false;       // queued in the scene's start list
    unsigned long long order_ = 0;  // creation order
    bool noUpdate_ = false;         // Update is the empty default
    bool noLateUpdate_ = false;     // LateUpdate is the empty default
    // The scene's per-frame lists hold the components that are enabled, keyed by this creation
    // sequence (never renumbered, unlike order_).
    unsigned long long seq_ = 0;
    bool inUpdaters_ = false;
    bool inLateUpdaters_ = false;
};

namespace detail {

// Remembers, per concrete component class, where dynamic_cast<T*> lands (or that it fails).
// A cast's result depends only on the object's dynamic type and T, so after the first cast from a
// class the answer is a table look-up instead of a walk over the type hierarchy (which compares
// type names with strcmp). A small open-addressed table per T and per thread; it starts over when
// three quarters full, which only costs fresh casts.
struct CastEntry {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;  // from the Component to the T subobject
    bool ok = false;
};
template <typename T>
struct CastTable {
    static constexpr unsigned kSize = 32;  // a power of two
    static inline thread_local CastEntry entries[kSize];
    static inline thread_local unsigned used = 0;
};

inline unsigned CastSlot(const std::type_info* type, unsigned size) {
    return unsigned((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 40) & (size - 1);
}

// The first cast from a class: the real dynamic_cast, remembered. Kept out of line so the look-up
// below stays small enough to inline.
template <typename T>
[[gnu::noinline]] T* CastAndRemember(Component* c, const std::type_info* type) {
    using Table = CastTable<std::remove_cv_t<T>>;
    T* result = dynamic_cast<T*>(c);
    if (Table::used * 4 >= Table::kSize * 3) {  // keep probes short: start over at 3/4 full
        for (CastEntry& e : Table::entries) e = {};
        Table::used = 0;
    }
    unsigned slot = CastSlot(type, Table::kSize);
    while (Table::entries[slot].type) slot = (slot + 1) & (Table::kSize - 1);
    CastEntry& e = Table::entries[slot];
    e.type = type;
    e.ok = result != nullptr;
    e.offset = result ? reinterpret_cast<const char*>(result) - reinterpret_cast<const char*>(c) : 0;
    ++Table::used;
    return result;
}

template <typename T>
T* CachedCast(Component* c) {
    using Table = CastTable<std::remove_cv_t<T>>;
    const std::type_info* type = &typeid(*c);
    for (unsigned slot = CastSlot(type, Table::kSize);; slot = (slot + 1) & (Table::kSize - 1)) {
        const CastEntry& e = Table::entries[slot];
        if (e.type == type) return e.ok ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + e.offset) : nullptr;
        if (!e.type) return CastAndRemember<T>(c, type);
    }
}

}  // namespace detail

// Same result as dynamic_cast<T*>(c) (T may be const, or an interface the component also
// implements), much cheaper for hot loops over components.
template <typename T>
T* ComponentCast(Component* c) {
    return c ? detail::CachedCast<T>(c) : nullptr;
}
template <typename T>
const T* ComponentCast(const Component* c) {
    return c ? detail::CachedCast<const T>(const_cast<Component*>(c)) : nullptr;
}

}  // namespace eng
