#pragma once
// A scroll view: the player drags `content` inside `viewport` (the element itself unless set).
// After a drag the content keeps moving and slows down (inertia); pulled beyond its edges it
// stretches with resistance and springs back (elastic) or stops at the edge (clamped).
// The content should be a direct child of the viewport.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/UIRect.h"

namespace eng {

class RectTransform;

class ScrollRect : public Component, public IDragHandler, public IScrollHandler, public IPointerDownHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };
    Weak<RectTransform> content;
    Weak<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    // Content less than this (canvas units, under a pixel) past its edge is left where it is.
    static constexpr float kRestOffset = 0.25f;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity left after one second
    float scrollSensitivity = 30;     // content units per wheel notch
    Vec2 velocity{};                  // content units per second

    bool dragging() const { return dragging_; }
    void StopMovement() { velocity = {}; }
    // How far the content must move to be inside the bounds again (zero when it is).
    Vec2 CalculateOffset(Vec2 delta) const;
    // 0..1 along each axis: 0 shows the left / bottom end of the content, 1 the right / top end.
    Vec2 normalizedPosition() const;

    RectTransform* viewRect() const;

    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;
    void OnScroll(const PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

  private:
    bool ContentBounds(UIRect& content, UIRect& view) const;
    void SetContentPosition(Vec2 p);
    static float RubberDelta(float over, float viewSize);

    bool dragging_ = false;
    bool scrolling_ = false;
    Vec2 pointerStartLocal_{};
    Vec2 contentStart_{};
    Vec2 prevPosition_{};
    bool hasPrev_ = false;
};

}  // namespace eng
