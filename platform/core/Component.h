#pragma once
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
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    bool wantsStart_ = false;     // queued in the scene's start list
    unsigned long long order_ = 0;  // creation order
};

}  // namespace eng
