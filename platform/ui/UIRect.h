#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

// An axis-aligned rectangle: position of its lower-left corner and its size.
struct UIRect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr UIRect() = default;
    constexpr UIRect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vec2 min() const { return {x, y}; }
    constexpr Vec2 max() const { return {x + width, y + height}; }
    constexpr Vec2 size() const { return {width, height}; }
    constexpr Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside on all four sides, so a point on a border shared by two rectangles is
    // in both.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    constexpr bool operator==(const UIRect&) const = default;
};

// The area two rectangles share (0 when they do not overlap).
inline float OverlapArea(const UIRect& a, const UIRect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0;
}

// The area `box` shares with each of `rects`, summed.
inline float CoveredArea(const UIRect& box, const std::vector<UIRect>& rects) {
    float sum = 0;
    for (const UIRect& r : rects) sum += OverlapArea(box, r);
    return sum;
}

// `r` grown by `by` on every side.
inline UIRect Grown(const UIRect& r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

// The smallest rectangle holding both.
inline UIRect Union(const UIRect& a, const UIRect& b) {
    const float x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.xMax(), b.xMax()) - x, std::max(a.yMax(), b.yMax()) - y};
}

}  // namespace eng
