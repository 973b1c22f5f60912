#pragma once
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Selectable.h"

namespace eng {

class RectTransform;

// A value between minValue and maxValue shown by a fill rectangle (its anchors follow the value)
// and an optional handle; the player may press or drag along it when it is interactable.
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
  public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Weak<RectTransform> fillRect;
    Weak<RectTransform> handleRect;
    Event<float> onValueChanged;  // raised with the new value when it changes

    // The value, kept inside [minValue, maxValue] (also after those change).
    float value() const { return Clamp(value_); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    // Moves the fill and handle to the value.
    void UpdateVisuals();

    void Awake() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;

  private:
    float Clamp(float v) const;
    void SetFromPointer(Vec2 screen);
    bool Set(float v, bool notify);
    float value_ = 0;
};

}  // namespace eng
