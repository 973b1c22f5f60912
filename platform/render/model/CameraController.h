#pragma once
// Moves the board camera with the fingers: one finger drags the board along (it stays under the
// finger), two fingers pinch-zoom about their midpoint, the mouse wheel zooms about the cursor.
// Releasing a drag lets the view coast to a stop; wheel zoom eases in. Limits keep the board point
// at the screen centre inside the island's bounds and the zoom between a minimum and maximum.
//
// A press counts as a camera gesture once it has moved farther than the drag threshold (by
// default 1% of the screen height, the board's own drag measure) or a second finger came down;
// from then until the next press GestureConsumed() is true, so the board ignores its release.
// Presses that begin on the interface never move the camera.
//
// An engine system: it runs before the components' Update, so the board sees this frame's state.
// While it is idle it never writes the camera, so tweens and scripts may move the camera freely.
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace eng {

class Camera;

class CameraController : public EngineSystem {
  public:
    explicit CameraController(Engine& engine);
    ~CameraController() override;
    CameraController(const CameraController&) = delete;
    CameraController& operator=(const CameraController&) = delete;

    // The controller of the running engine, or null.
    static CameraController* current();

    // ---- settings ----
    bool enabled = true;
    Weak<Camera> camera;              // empty: the main camera
    float dragThreshold = -1;         // pixels; negative: screen height / 100
    float minOrthographicSize = 20;   // most zoomed in
    float maxOrthographicSize = 160;  // most zoomed out
    float wheelStep = 1.15f;          // zoom factor per wheel notch
    float zoomSmoothing = 14;         // 1/s, how fast wheel zoom and glides settle
    float flingDamping = 5;           // 1/s, how fast a released drag slows down
    float maxFlingSpeed = 800;        // world units per second
    // Limits for the board point at the screen centre (x and z), inclusive.
    void SetBounds(Vec2 minXZ, Vec2 maxXZ);
    Vec2 boundsMin() const { return boundsMin_; }
    Vec2 boundsMax() const { return boundsMax_; }

    // ---- state ----
    bool IsDragging() const { return dragging_ || pinching_; }
    bool GestureConsumed() const { return consumed_; }
    bool IsMoving() const;  // coasting, easing a zoom or gliding

    // Glides so the given board point ends at the screen centre (clamped to the bounds).
    void FocusOn(Vec3 boardPoint);
    // Stops every motion (coasting, zoom easing, glide) where it is.
    void Stop();

    void PreUpdate() override;

  private:
    Camera* Target() const;
    float Threshold() const;
    bool BoardPoint(Camera& cam, Vec2 screen, Vec3& out) const;
    // Moves the camera so that the board point seen at `screen` becomes `board`.
    void KeepUnder(Camera& cam, Vec2 screen, Vec3 board);
    void ClampToBounds(Camera& cam);
    void SetSize(Camera& cam, float size);

    Engine& engine_;
    CameraController* previous_ = nullptr;
    static CameraController* current_;

    Vec2 boundsMin_{-1e9f, -1e9f}, boundsMax_{1e9f, 1e9f};
    Weak<Camera> last_;  // the camera of the previous frame (scene changes reset the state)

    // One finger.
    bool pressed_ = false;
    bool uiPress_ = false;
    bool dragging_ = false;
    bool consumed_ = false;
    Vec2 pressScreen_{};
    Vec3 grabBoard_{};  // board point held under the finger
    Vec3 velocity_{};   // world units per second, while dragging and coasting
    bool coasting_ = false;

    // Two fingers.
    bool pinching_ = false;
    float pinchStartDistance_ = 1;
    float pinchStartSize_ = 1;
    Vec3 pinchBoard_{};

    // Wheel zoom.
    bool zooming_ = false;
    float zoomTarget_ = 0;
    Vec2 zoomAnchor_{};

    // Glide.
    bool gliding_ = false;
    Vec3 glideTarget_{};  // camera position
};

}  // namespace eng
