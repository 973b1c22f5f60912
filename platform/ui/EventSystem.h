#pragma once
// Sends the pointer to the interface, once per frame before the components' Update:
// ray casts it against every canvas (the topmost raycast target in draw order wins; inactive or
// disabled graphics, canvas groups that do not block raycasts, and masks are respected), then
// delivers press, release, click, drag and scroll to the handlers above the hit object. Frames in
// which no handler is told anything (no press, release or scroll, and no drag moving) skip the
// cast.
//
// One per engine: it registers itself with the engine it is made for and unregisters when it dies.
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEventData.h"

namespace eng {

class Canvas;
class Component;
class GameObject;
class Graphic;

struct RaycastResult {
    Graphic* graphic = nullptr;
    GameObject* gameObject = nullptr;
    Canvas* canvas = nullptr;
    explicit operator bool() const { return graphic != nullptr; }
};

class EventSystem : public EngineSystem {
  public:
    explicit EventSystem(Engine& engine);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The event system of the running engine (null when it has none).
    static EventSystem* current();

    // Movement, in screen pixels, after which a press becomes a drag.
    float dragThreshold = 10;

    // Is any raycast target under the pointer right now? Casts afresh, so it reflects widgets
    // shown or hidden earlier in this frame.
    bool IsPointerOverUI() const;
    bool IsPointerOverUI(Vec2 screen) const;
    // True from a press that began over the interface until the frame of its release (inclusive),
    // so board input can ignore the release even if the widget under it has gone meanwhile.
    bool pressBeganOverUI() const { return pressBeganOverUI_; }

    // The topmost raycast target at a screen point.
    RaycastResult Raycast(Vec2 screen) const;
    // The object that took the current press, while the pointer is held.
    GameObject* pressedObject() const;
    // The pointer as the last frame's input step saw it. Its hit is cast on demand: at the input
    // step when a handler was told something, otherwise at the first call after it.
    const PointerEventData& pointer() const;

    void PreUpdate() override;

  private:
    template <typename H>
    static H* FindHandler(GameObject* from, Component** owner = nullptr);
    void RaycastCanvas(Canvas& c, Vec2 screen, RaycastResult& best) const;

    Engine& engine_;
    EventSystem* previous_ = nullptr;
    static EventSystem* current_;

    mutable PointerEventData data_;
    mutable bool hitPending_ = false;  // data_.hit not yet cast for this frame's pointer
    Weak<GameObject> press_;           // object whose handler took the down
    Weak<Component> pressHandler_;     // its down/up handler
    Weak<Component> clickHandler_;     // click handler above the pressed object
    Weak<Component> dragHandler_;      // drag handler above the pressed object
    bool pressBeganOverUI_ = false;
    bool releasedLastFrame_ = false;
    mutable std::vector<Canvas*> canvases_;
};

}  // namespace eng
