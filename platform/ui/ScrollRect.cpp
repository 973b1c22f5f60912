/*
 * Moves a content rectangle inside a view rectangle from pointer, wheel and per-frame updates.
 * Each mover proposes an anchored position, asks CalculateOffset how far that would leave the
 * content off its edge, and hands the result to SetContentPosition, the one place that writes it.
 * While a drag is on, LateUpdate measures the content's speed; once it ends, LateUpdate spends
 * that speed on gliding or springing back. CalculateOffset mixes view-local bounds with
 * anchored-position deltas, so both must share one scale and orientation.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace eng {
namespace {

// Critically damped spring towards target (the usual game-maths smooth damp).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // True when out has passed the target from either side. Since out is set to the target first,
    // the velocity below comes out as 0 and the spring ends there.
    if ((target - current > 0) == (out > target)) {  // do not overshoot
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

float Axis(Vec2 v, int a) { return a == 0 ? v.x : v.y; }
void SetAxis(Vec2& v, int a, float f) { (a == 0 ? v.x : v.y) = f; }

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

bool ScrollRect::ContentBounds(UIRect& c, UIRect& v) const {
    RectTransform* ct = content.get();
    RectTransform* vt = viewRect();
    if (!ct || !vt) return false;
    v = vt->rect();
    Vec3 w[4];
    ct->GetWorldCorners(w);
    // Starts inverted, so the first corner sets all four limits. Taking the extremes of four
    // transformed corners also covers content that is rotated or scaled against the view.
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (auto& p : w) {
        Vec3 l = vt->transform().InverseTransformPoint(p);
        x0 = std::min(x0, l.x);
        x1 = std::max(x1, l.x);
        y0 = std::min(y0, l.y);
        y1 = std::max(y1, l.y);
    }
    // Content smaller than the view is treated as filling it, around the content's pivot.
    float wdt = x1 - x0, hgt = y1 - y0;
    if (wdt < v.width) {
        float ex = v.width - wdt;
        x0 -= ex * ct->pivot.x;
        x1 += ex * (1 - ct->pivot.x);
    }
    // With pivot.y 1, content 300 high in a view of 500 gains its extra 200 wholly below, so its
    // top edge is the one held to the view.
    if (hgt < v.height) {
        float ey = v.height - hgt;
        y0 -= ey * ct->pivot.y;
        y1 += ey * (1 - ct->pivot.y);
    }
    c = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

// delta is a move not yet made; the result is the correction to add to it. Content spanning
// -100..300 in a view of 0..200, moved by 150, would start at 50, so off.x is -50. ContentBounds
// makes the content at least as large as the view, so a gap opens on one side at a time.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 off{};
    if (movementType == MovementType::Unrestricted) return off;
    UIRect c, v;
    if (!ContentBounds(c, v)) return off;
    if (horizontal) {
        float mn = c.xMin() + delta.x, mx = c.xMax() + delta.x;
        if (mn > v.xMin()) off.x = v.xMin() - mn;
        else if (mx < v.xMax()) off.x = v.xMax() - mx;
    }
    if (vertical) {
        float mn = c.yMin() + delta.y, mx = c.yMax() + delta.y;
        if (mx < v.yMax()) off.y = v.yMax() - mx;
        else if (mn > v.yMin()) off.y = v.yMin() - mn;
    }
    return off;
}

Vec2 ScrollRect::normalizedPosition() const {
    UIRect c, v;
    Vec2 n{};
    if (!ContentBounds(c, v)) return n;
    // Content 1000 wide in a view of 400 can travel 600; with its left edge 150 before the view's
    // this gives 0.25. Content that fits has no travel and reports 0, which also avoids dividing
    // by zero.
    n.x = c.width > v.width ? Clamp01((v.xMin() - c.xMin()) / (c.width - v.width)) : 0;
    n.y = c.height > v.height ? Clamp01((v.yMin() - c.yMin()) / (c.height - v.height)) : 0;
    return n;
}

// Turns the distance pulled past the edge into a shorter visible stretch that nears viewSize but
// does not reach it. 100 over in a view of 500 gives about 49.5; the sign follows over.
float ScrollRect::RubberDelta(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}

void ScrollRect::SetContentPosition(Vec2 p) {
    RectTransform* ct = content.get();
    if (!ct) return;
    if (!horizontal) p.x = ct->anchoredPosition.x;
    if (!vertical) p.y = ct->anchoredPosition.y;
    // A NaN or infinite position is dropped, as it would otherwise stay in the anchored position
    // and spoil every later step.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (p.x != ct->anchoredPosition.x || p.y != ct->anchoredPosition.y) RequestRedraw(RedrawReason::Animation);
    ct->anchoredPosition = p;
}

// A press stops a glide at once, even when no drag follows.
void ScrollRect::OnPointerDown(const PointerEventData&) { velocity = {}; }

void ScrollRect::OnBeginDrag(const PointerEventData& e) {
    RectTransform* vt = viewRect();
    RectTransform* ct = content.get();
    if (!vt || !ct || !isActiveAndEnabled()) return;
    // dragging_ is set only after this succeeds, so OnDrag does not work from an old start point.
    if (!vt->ScreenToLocal(e.position, pointerStartLocal_)) return;
    contentStart_ = ct->anchoredPosition;
    velocity = {};
    dragging_ = true;
}

void ScrollRect::OnDrag(const PointerEventData& e) {
    RectTransform* vt = viewRect();
    RectTransform* ct = content.get();
    if (!dragging_ || !vt || !ct) return;
    Vec2 local;
    if (!vt->ScreenToLocal(e.position, local)) return;
    // Measured from the start of the drag, not the last event, so the stretch below is not applied
    // on top of an earlier stretch.
    Vec2 pos = contentStart_ + (local - pointerStartLocal_);
    Vec2 off = CalculateOffset(pos - ct->anchoredPosition);
    // This puts the content exactly on its edge; elastic movement then lets part of the excess
    // back in. Pulled 100 too far, off is -100, and subtracting RubberDelta's -49.5 leaves it 49.5
    // beyond.
    pos += off;
    if (movementType == MovementType::Elastic) {
        UIRect v = vt->rect();
        if (off.x != 0) pos.x -= RubberDelta(off.x, v.width);
        if (off.y != 0) pos.y -= RubberDelta(off.y, v.height);
    }
    SetContentPosition(pos);
}

void ScrollRect::OnEndDrag(const PointerEventData&) { dragging_ = false; }

// The wheel moves one axis, the vertical one if enabled. A delta of 1 at sensitivity 30 lowers the
// content by 30. Elastic content may pass its edge here and is brought back by LateUpdate.
void ScrollRect::OnScroll(const PointerEventData& e) {
    RectTransform* ct = content.get();
    if (!ct || !isActiveAndEnabled()) return;
    // Wheel away from the user shows what is above / to the left.
    float d = -e.scrollDelta * scrollSensitivity;
    Vec2 pos = ct->anchoredPosition;
    if (vertical) pos.y += d;
    else pos.x -= d;
    if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - ct->anchoredPosition);
    SetContentPosition(pos);
    scrolling_ = true;
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity = {};
    // Forgets the last position, so a move made while disabled is not taken for drag speed later.
    hasPrev_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* ct = content.get();
    if (!ct) return;
    float dt = Engine::current() ? Engine::current()->clock().unscaledDeltaTime() : 0;
    // Also keeps dt from being a zero divisor in the speed measurement below.
    if (!(dt > 0)) return;
    Vec2 off = CalculateOffset({});
    // Within a hair of its edge the content is at rest: the spring back would otherwise creep
    // on by ever smaller steps for a long while, each one a frame drawn for nothing.
    if (std::fabs(off.x) < kRestOffset) off.x = 0;
    if (std::fabs(off.y) < kRestOffset) off.y = 0;
    if (!dragging_ && (off.x != 0 || off.y != 0 || velocity.x != 0 || velocity.y != 0)) {
        Vec2 pos = ct->anchoredPosition;
        for (int a = 0; a < 2; ++a) {
            if (!(a == 0 ? horizontal : vertical)) {
                SetAxis(velocity, a, 0);
                continue;
            }
            float v = Axis(velocity, a);
            if (movementType == MovementType::Elastic && Axis(off, a) != 0) {
                float p = Axis(pos, a);
                // The spring is three times slower in an update that follows a wheel step, so it
                // fights the wheel less.
                float smooth = scrolling_ ? elasticity * 3 : elasticity;
                SetAxis(pos, a, SmoothDamp(p, p + Axis(off, a), v, smooth, dt));
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // The power makes the slowdown independent of frame rate: at 0.135, a speed of
                // 1000 is 135 after one second however many frames that took. Below 1 it becomes
                // 0, which ends the glide and its redraws.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                SetAxis(pos, a, Axis(pos, a) + v * dt);
            } else {
                v = 0;
            }
            SetAxis(velocity, a, v);
        }
        if (movementType == MovementType::Clamped) pos += CalculateOffset(pos - ct->anchoredPosition);
        SetContentPosition(pos);
    }
    if (dragging_ && inertia && hasPrev_) {
        Vec2 now = ct->anchoredPosition;
        Vec2 nv = (now - prevPosition_) / dt;
        // Blends in the newest speed to even out jerky input: a frame of 0.02 s counts for 0.2,
        // one of 0.1 s or longer replaces the old value.
        velocity = Vec2::Lerp(velocity, nv, std::min(1.0f, dt * 10));
    }
    // Stored after all movement, so the next update sees just the distance covered since this one.
    prevPosition_ = ct->anchoredPosition;
    hasPrev_ = true;
    scrolling_ = false;
}

}  // namespace eng
