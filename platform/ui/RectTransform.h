#pragma once
// The rectangle of an interface element, anchored in its parent's rectangle.
//
// Units are canvas units. The anchors are fractions of the parent's rectangle; the element's own
// size is the anchored span plus sizeDelta; anchoredPosition places its pivot relative to the
// anchor point (the point between the anchors weighted by the pivot). The game object's Transform
// carries the result: its localPosition is the pivot in the parent's space (pivot-relative), so
// that world positions of elements on an overlay canvas are screen pixels. Moving the Transform
// directly (for example a tween) is taken back into anchoredPosition at the next layout.
//
// Layout is computed on demand (every query walks the short parent chain) and by
// Canvas::UpdateLayout, which visits a whole canvas once and fills the cached results below.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UIRect.h"

namespace eng {

class Canvas;

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    // Anchors, position and size in one call; stretch helpers.
    void Set(Vec2 aMin, Vec2 aMax, Vec2 pos, Vec2 size, Vec2 piv = {0.5f, 0.5f}) {
        anchorMin = aMin;
        anchorMax = aMax;
        anchoredPosition = pos;
        sizeDelta = size;
        pivot = piv;
    }
    void StretchToParent() { Set({0, 0}, {1, 1}, {0, 0}, {0, 0}); }

    // anchoredPosition with the Transform's local z.
    Vec3 anchoredPosition3D() const;
    void SetAnchoredPosition3D(Vec3 p);
    // Edge offsets from the anchors, as editors show them (lower-left and upper-right).
    Vec2 offsetMin() const {
        return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
    }
    Vec2 offsetMax() const {
        return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x), anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
    }
    void SetSizeWithCurrentAnchors(int axis, float size);  // axis 0: width, 1: height

    // World position of the pivot, laid out first (the Transform's own value may be a frame old
    // when anchors or the parent changed). On an overlay canvas this is in screen pixels.
    Vec3 position() const;
    void SetPosition(Vec3 world);

    // Own rectangle in local units, relative to the pivot (x, y = lower-left corner).
    UIRect rect() const;
    Vec2 size() const { return rect().size(); }

    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 out[4]) const;
    // Bounding rectangle in the canvas's units, from the canvas's lower-left corner.
    UIRect canvasRect() const;
    // Bounding rectangle in screen pixels (bottom-left origin); false when it cannot be seen
    // (no canvas, or a world canvas with no camera).
    bool GetScreenRect(UIRect& out) const;
    UIRect screenRect() const {
        UIRect r;
        GetScreenRect(r);
        return r;
    }
    // Screen point -> point in this element's local space (pivot-relative). False when the point
    // cannot be mapped (no canvas/camera, or the element is seen edge-on).
    bool ScreenToLocal(Vec2 screen, Vec2& local) const;
    bool ContainsScreenPoint(Vec2 screen) const;

    Canvas* canvas() const;  // the root canvas this element belongs to, or null
    RectTransform* parentRect() const;

    // ---- layout (normally called for you) ----
    // Brings this element and its parents up to date.
    void UpdateLayoutChain();
    // Brings this element up to date assuming its parent (null for a root) already is.
    void SyncWithParent(const RectTransform* parent);
    // Where anchoredPosition (0, 0) puts the pivot in the parent's space.
    Vec2 AnchorReference(const RectTransform* parent) const;

    // Results of the last layout, for renderers that called Canvas::UpdateLayout this frame.
    struct Cached {
        UIRect local;          // rect()
        Vec3 worldCorners[4];  // as GetWorldCorners
        Vec2 screenCorners[4];
        UIRect screen;          // bounding box of screenCorners
        bool onScreen = false;  // the screen values are meaningful
    };
    const Cached& cached() const { return cached_; }

  private:
    friend class Canvas;
    void ComputeCorners(const Mat4& world, const Canvas* c);

    // What the last overlay layout computed the world matrix and the cached corners from. When
    // every input is bit for bit the same, the results are too, and Canvas::UpdateLayout reuses
    // them instead of computing them again (most of an interface stands still most frames).
    // World-space canvases always recompute: their screen corners follow the camera.
    struct LayoutMemo {
        Mat4 parentWorld;
        Vec3 localPosition;
        Quat localRotation;
        Vec3 localScale;
        UIRect local;
        const Canvas* canvas = nullptr;
        Mat4 world;  // parentWorld x this element's local matrix
        bool valid = false;
    };
    bool MemoMatches(const Mat4& parentWorld, const Canvas* c) const;
    LayoutMemo memo_;

    // What the last layout wrote, to tell whether anchoredPosition or the Transform moved since.
    // A fresh element starts at zero for both, like a fresh Transform.
    Vec2 writtenAnchored_{};
    Vec2 writtenLocal_{};
    Cached cached_;
};

}  // namespace eng
