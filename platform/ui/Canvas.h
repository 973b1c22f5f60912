#pragma once
// The root of a tree of interface elements.
//
// Screen-space overlay: drawn over everything; canvas units are screen pixels divided by the scale
// factor of the CanvasScaler on the same object (1 without one). The canvas's Transform is kept at
// the screen centre with the scale factor as its scale, so world positions of its elements are
// screen pixels.
// World space: the canvas is placed in the world by its Transform like any object, its size is its
// RectTransform's sizeDelta, and its elements are seen through the world camera (the main camera
// unless one is set).
//
// Draw order: canvases by renderMode (world first, overlay on top), then sortingOrder, then creation;
// within a canvas, hierarchy order (parents before children, earlier siblings first).
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/UIRect.h"

namespace eng {

class Camera;
class RectTransform;
struct Ray;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

class Canvas : public Component {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;
    bool receivesRaycasts = true;  // the pointer ray cast considers this canvas
    Weak<Camera> worldCamera;      // world space only; empty: the main camera

    void Awake() override;
    void OnDestroy() override;

    // Every live canvas, in creation order.
    static const std::vector<Canvas*>& All();
    // Root canvases of the running engine's scene that are active, sorted in draw order.
    static void SortedForDrawing(std::vector<Canvas*>& out);

    bool isRootCanvas() const;
    float scaleFactor() const;  // screen pixels per canvas unit (overlay)
    Vec2 size() const;          // in canvas units
    RectTransform* rectTransform() const;
    Camera* camera() const;  // the camera world canvases are seen through (null for overlay)

    // Lays out the whole tree under this canvas once and fills every element's cached results.
    void UpdateLayout();

    // World point -> screen pixels; false when it cannot be seen.
    bool WorldToScreen(Vec3 world, Vec2& out) const;
    // The ray along which a screen point looks into this canvas.
    bool ScreenRay(Vec2 screen, Ray& out) const;
    // An element's rect (local units) snapped so its edges fall on whole screen pixels.
    UIRect PixelAdjustRect(const RectTransform& rt) const;

    // Called by the layout for the root element.
    void ApplyRootTransform(RectTransform& rt) const;

    unsigned long long creationOrder() const { return creation_; }

  private:
    void LayoutTree(GameObject& obj, const RectTransform* parentRt, const Mat4& parentWorld);
    unsigned long long creation_ = 0;
};

}  // namespace eng
