#pragma once
// SKELETON: the tween engineer replaces this. The engine relies on these two operations.
namespace eng {
class GameObject;
class TweenManager {
public:
    void Tick(float /*dt*/) {}
    void OnObjectDestroyed(const GameObject* /*obj*/) {}  // kill every tween whose target is on it
};
}  // namespace eng
