/*
 * Keeps a number within limits and mirrors it in the anchors of a fill and a handle. Pointer input
 * becomes a fraction of the track, then a value, and goes through Set like values assigned in
 * code. Limits and direction are plain fields that can change at any moment, so reads clamp again
 * and LateUpdate repeats the visuals.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/ui/RectTransform.h"

namespace eng {

float Slider::Clamp(float v) const {
    // Limits may be given in either order; std::clamp needs them sorted.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(lo) || !std::isfinite(hi)) return 0;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

bool Slider::Set(float v, bool notify) {
    // NaN would pass through std::clamp unchanged. Infinity is accepted and lands on a limit.
    if (std::isnan(v)) {
        Log::Warning("Slider '" + gameObject()->name + "': value is not a number; kept " + std::to_string(value()));
        return false;
    }
    // Compares with the clamped value: if 8 is stored and maxValue drops to 5, setting 5 raises no
    // event. The visuals move before the event, so listeners find them up to date.
    float before = value();
    value_ = Clamp(v);
    UpdateVisuals();
    if (value_ == before) return false;
    if (notify) onValueChanged.Raise(value_);
    return true;
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
    // The span keeps its sign, so swapped limits work: from 10 to 0, a value of 7.5 gives 0.25.
    float span = maxValue - minValue;
    if (span == 0 || !std::isfinite(span)) return 0;
    return Clamp01((value() - minValue) / span);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * Clamp01(n)); }

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    if (RectTransform* f = fillRect.get()) {
        // At 0.3 a reversed fill spans 0.7 to 1 and the handle sits at 0.7. Anchors across the
        // direction are left alone.
        float lo = reverse ? 1 - n : 0, hi = reverse ? 1 : n;
        // Whole values assigned: the fill's children see the change at once.
        if (horizontal) {
            f->anchorMin = Vec2{lo, f->anchorMin.y};
            f->anchorMax = Vec2{hi, f->anchorMax.y};
        } else {
            f->anchorMin = Vec2{f->anchorMin.x, lo};
            f->anchorMax = Vec2{f->anchorMax.x, hi};
        }
    }
    if (RectTransform* h = handleRect.get()) {
        float p = reverse ? 1 - n : n;
        if (horizontal) {
            h->anchorMin = Vec2{p, h->anchorMin.y};
            h->anchorMax = Vec2{p, h->anchorMax.y};
        } else {
            h->anchorMin = Vec2{h->anchorMin.x, p};
            h->anchorMax = Vec2{h->anchorMax.x, p};
        }
    }
}

void Slider::Awake() {
    Selectable::Awake();
    // Brings the stored value within the limits without raising the event.
    value_ = Clamp(value_);
    UpdateVisuals();
}

void Slider::LateUpdate() {
    Selectable::LateUpdate();
    UpdateVisuals();
}

void Slider::SetFromPointer(Vec2 screen) {
    if (!IsInteractable()) return;
    RectTransform* area = nullptr;
    // The handle's anchors are fractions of its parent, so measuring in that parent puts the
    // handle under the pointer. The fill's parent, then the slider's own rectangle, stand in.
    if (RectTransform* h = handleRect.get()) area = h->parentRect();
    if (!area)
        if (RectTransform* f = fillRect.get()) area = f->parentRect();
    if (!area) area = rectTransform();
    Vec2 local;
    if (!area || !area->ScreenToLocal(screen, local)) return;
    UIRect r = area->rect();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    float len = horizontal ? r.width : r.height;
    if (!(len > 0)) return;
    // In an area 200 wide starting at -100, a local x of -40 gives 0.3, or 0.7 reversed. Points
    // outside the area are clamped by SetNormalizedValue.
    float n = horizontal ? (local.x - r.xMin()) / len : (local.y - r.yMin()) / len;
    SetNormalizedValue(reverse ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEventData& e) { SetFromPointer(e.position); }
void Slider::OnDrag(const PointerEventData& e) { SetFromPointer(e.position); }

}  // namespace eng
