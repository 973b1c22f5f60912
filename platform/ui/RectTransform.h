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
// Layout is computed by Canvas::UpdateLayout, which visits a whole canvas once, and on demand by
// the queries below. Their results are kept and a query answers from them while nothing they
// were computed from changed: the element's own layout values (assigning one marks it; one
// written in place is compared), those of every element above it and what those computed, its
// Transform's world matrix, its parent object and, for the canvas at the top, the screen's size,
// the scale or, on a world canvas, the camera's place and view (which camera, and the scale, are
// looked at once a frame). So a query of an element that stands still is a compare per level,
// and a moved, resized, re-anchored or re-parented element is seen by the next query.
#include <cstring>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/UIRect.h"

namespace eng {

class Camera;
class Canvas;
class RectTransform;

// A layout value of an element: reads as the value; assigning a different one marks the element
// and everything under it for a new layout.
template <typename T>
class RectValue : public T {
  public:
    RectValue(RectTransform* owner, const T& v) : T(v), owner_(owner) {}
    RectValue(const RectValue& o) : T(static_cast<const T&>(o)) {}
    RectValue& operator=(const RectValue& o) { return Assign(static_cast<const T&>(o)); }
    RectValue& operator=(const T& v) { return Assign(v); }
    template <typename U>
    RectValue& operator+=(const U& v) {
        T n = *this;
        n += v;
        return Assign(n);
    }
    template <typename U>
    RectValue& operator-=(const U& v) {
        T n = *this;
        n -= v;
        return Assign(n);
    }
    template <typename U>
    RectValue& operator*=(const U& v) {
        T n = *this;
        n *= v;
        return Assign(n);
    }
    const T& value() const { return *this; }

  private:
    inline RectValue& Assign(const T& v);
    RectTransform* owner_ = nullptr;
};

class RectTransform : public Component {
  public:
    RectValue<Vec2> anchorMin{this, {0.5f, 0.5f}};
    RectValue<Vec2> anchorMax{this, {0.5f, 0.5f}};
    RectValue<Vec2> pivot{this, {0.5f, 0.5f}};
    RectValue<Vec2> anchoredPosition{this, {}};
    RectValue<Vec2> sizeDelta{this, {100, 100}};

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
    // Marks this element and everything under it for a new layout (assigning a layout value does).
    void MarkLayoutDirty();
    // Computations of an element's results by a query since the program started (what keeping
    // them saves shows in tests and benchmarks).
    static unsigned long long QueryRefreshes();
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
    // The kept results, brought up to date when they may be stale.
    const Cached& Fresh() const;
    bool KnownFresh() const;
    void SyncForLocal() const;  // own rectangle and Transform up to date
    void Refresh(int depth);
    void SyncUp(int depth);  // own layout and the parents' up to date
    // Whether a layout that reused the last results (the same Transform and parent matrix) can
    // leave what they were noted to stand on as it is.
    bool StillAsNoted(const RectTransform* parent) const;
    void NoteFresh(const Canvas* c, const RectTransform* parent);  // what the results stood on

    struct Inputs {
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    };
    Inputs CurrentInputs() const { return {anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta}; }
    void OnDestroy() override;

    bool dirty_ = true;               // a layout value was assigned since the last computation
    bool kept_ = false;               // the last computation's results may be answered from
    bool seenOverlay_ = false;        // the last computation was for an overlay canvas
    unsigned long long version_ = 0;  // counts the changes of the own rectangle (cached_.local)
    // What the last computation stood on.
    const GameObject* seenParent_ = nullptr;
    const RectTransform* seenParentRect_ = nullptr;
    const GameObject* seenParentRectObject_ = nullptr;  // compared, never followed
    unsigned long long seenParentVersion_ = 0;
    Inputs seenInputs_{};
    Mat4 seenWorld_{};
    // The top of the chain only: the canvas, the screen and the scale it was placed for.
    const Canvas* seenCanvas_ = nullptr;
    int seenScreenW_ = -1, seenScreenH_ = -1;
    float seenScale_ = 0;
    const Camera* seenCamera_ = nullptr;  // a world canvas's
    struct View {
        Mat4 world;
        float size = 0, nearClip = 0, farClip = 0;
    } seenView_;
    mutable unsigned long long seenTopFrame_ = ~0ull;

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

template <typename T>
RectValue<T>& RectValue<T>::Assign(const T& v) {
    if (std::memcmp(static_cast<const T*>(this), &v, sizeof(T)) == 0) return *this;
    static_cast<T&>(*this) = v;
    if (owner_) owner_->MarkLayoutDirty();
    return *this;
}

}  // namespace eng
