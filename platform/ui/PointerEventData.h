#pragma once
#include "platform/core/Math.h"

namespace eng {

class GameObject;

// What a handler learns about the pointer. Positions are screen pixels, bottom-left origin.
struct PointerEventData {
    Vec2 position{};
    Vec2 delta{};  // movement since the previous frame
    Vec2 pressPosition{};
    float scrollDelta = 0;
    GameObject* pointerPress = nullptr;  // the object the press went to
    GameObject* hit = nullptr;           // the topmost ray cast target under the pointer
    bool dragging = false;
    bool eligibleForClick = false;
};

// Handlers: a component implements the ones it wants. Events go to the first object, from the hit
// object upwards, that has an enabled handler of the kind.
class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData& /*e*/) {}
};
class IScrollHandler {
  public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(const PointerEventData& e) = 0;
};

}  // namespace eng
