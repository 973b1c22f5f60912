/*
 * Turns each frame's pointer, touch and wheel input into camera movement, all in PreUpdate. Drag,
 * pinch and wheel zoom share one method: remember the board point under a screen point, then shift
 * the camera in x and z until that point is back under it. Flags record which motion is active,
 * and starting one clears those that would compete for the camera. Input is handled first and the
 * self-running motions (zoom easing, coasting, glide) last, so they act on the state this frame's
 * input left.
 */
#include "platform/render/model/CameraController.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/model/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace eng {

CameraController* CameraController::current_ = nullptr;

// The newest controller becomes current, and its destructor hands the role back to the one it
// replaced.
CameraController::CameraController(Engine& engine) : engine_(engine) {
    previous_ = current_;
    current_ = this;
    engine_.AddSystem(this);
}

CameraController::~CameraController() {
    engine_.RemoveSystem(this);
    if (current_ == this) current_ = previous_;
}

CameraController* CameraController::current() { return current_; }

// Sorts the corners per axis because std::clamp needs low <= high: (50, -20) and (-50, 20) become
// (-50, -20) and (50, 20). The y of these vectors is world z.
void CameraController::SetBounds(Vec2 minXZ, Vec2 maxXZ) {
    boundsMin_ = {std::min(minXZ.x, maxXZ.x), std::min(minXZ.y, maxXZ.y)};
    boundsMax_ = {std::max(minXZ.x, maxXZ.x), std::max(minXZ.y, maxXZ.y)};
}

bool CameraController::IsMoving() const { return coasting_ || zooming_ || gliding_; }

Camera* CameraController::Target() const {
    if (Camera* c = camera.get()) return c;
    return Camera::main();
}

float CameraController::Threshold() const {
    if (dragThreshold >= 0) return dragThreshold;
    // Whole-number division: a height of 768 gives 7 pixels, and below 100 it gives 0, so the
    // slightest movement then counts as a drag.
    return float(engine_.app().screenHeight / 100);
}

bool CameraController::BoardPoint(Camera& cam, Vec2 screen, Vec3& out) const { return cam.ScreenToBoard(screen, out); }

// One step is enough because the view rays are parallel: shifting the camera shifts the seen board
// point by the same amount. If board.x is 10 and the point now seen is at 7, the camera moves 3
// along x. Height and rotation stay as they are.
void CameraController::KeepUnder(Camera& cam, Vec2 screen, Vec3 board) {
    Vec3 now;
    if (!BoardPoint(cam, screen, now)) return;
    Transform& t = cam.gameObject()->transform();
    Vec3 p = t.position();
    p.x += board.x - now.x;
    p.z += board.z - now.z;
    t.SetPosition(p);
}

void CameraController::ClampToBounds(Camera& cam) {
    const Application& a = engine_.app();
    Vec3 centre;
    if (!BoardPoint(cam, {a.screenWidth * 0.5f, a.screenHeight * 0.5f}, centre)) return;
    float cx = std::clamp(centre.x, boundsMin_.x, boundsMax_.x);
    float cz = std::clamp(centre.z, boundsMin_.y, boundsMax_.y);
    // std::clamp returns a value inside the range unchanged, so exact comparison is right here,
    // and a camera within bounds is not written.
    if (cx == centre.x && cz == centre.z) return;
    Transform& t = cam.gameObject()->transform();
    Vec3 p = t.position();
    p.x += cx - centre.x;
    p.z += cz - centre.z;
    t.SetPosition(p);
    // Coasting into a limit stops along that axis.
    if (cx != centre.x) velocity_.x = 0;
    if (cz != centre.z) velocity_.z = 0;
}

void CameraController::SetSize(Camera& cam, float size) {
    // The inner max keeps the range valid if the maximum is set below the minimum; the minimum
    // then wins.
    cam.orthographicSize = std::clamp(size, minOrthographicSize, std::max(minOrthographicSize, maxOrthographicSize));
}

void CameraController::Stop() {
    coasting_ = zooming_ = gliding_ = false;
    velocity_ = {};
}

void CameraController::FocusOn(Vec3 boardPoint) {
    Camera* cam = Target();
    if (!cam) return;
    const Application& a = engine_.app();
    Vec3 centre;
    if (!BoardPoint(*cam, {a.screenWidth * 0.5f, a.screenHeight * 0.5f}, centre)) return;
    float tx = std::clamp(boardPoint.x, boundsMin_.x, boundsMax_.x);
    float tz = std::clamp(boardPoint.z, boundsMin_.y, boundsMax_.y);
    Vec3 p = cam->gameObject()->transform().position();
    // The target is a camera position, not a board point. With the camera at x = 2, the screen
    // centre seeing x = 5 and a wanted x of 30, it is 2 + 30 - 5 = 27.
    glideTarget_ = {p.x + tx - centre.x, p.y, p.z + tz - centre.z};
    // Without this, the next PreUpdate could take the camera for a new one and cancel the glide.
    last_ = cam;  // the glide belongs to this camera
    gliding_ = true;
    coasting_ = false;
    velocity_ = {};
}

void CameraController::PreUpdate() {
    Camera* cam = Target();
    if (cam != last_.get()) {
        // A new camera (or scene): forget the gesture in progress.
        last_ = cam;
        pressed_ = dragging_ = pinching_ = coasting_ = zooming_ = gliding_ = false;
        velocity_ = {};
    }
    // Only the finger gestures end here; while disabled, coasting, zooming and gliding keep their
    // flags and go on once enabled again.
    if (!cam || !enabled) {
        dragging_ = pinching_ = false;
        return;
    }
    Input& in = engine_.input();
    const float dt = Time().unscaledDeltaTime();
    const int touches = in.touchCount();

    // ---- a new press starts a new gesture ----
    if (in.pointerDown()) {
        pressed_ = true;
        // Cleared only by a new press, so the flag outlives the release and can still be read
        // then.
        consumed_ = false;
        dragging_ = false;
        pressScreen_ = in.pointerPosition();
        EventSystem* es = EventSystem::current();
        uiPress_ = es && es->IsPointerOverUI(pressScreen_);
        if (!uiPress_) {
            // Touching the board stops coasting and glides where they are.
            coasting_ = gliding_ = false;
            velocity_ = {};
            BoardPoint(*cam, pressScreen_, grabBoard_);
        }
    }

    // ---- two fingers: pinch zoom about their midpoint ----
    if (pressed_ && !uiPress_ && touches >= 2) {
        Vec2 a = in.GetTouch(0).position, b = in.GetTouch(1).position;
        Vec2 mid = (a + b) * 0.5f;
        // At least one pixel, since the distance is a divisor below.
        float dist = std::max(1.0f, Vec2::Distance(a, b));
        if (!pinching_) {
            pinching_ = true;
            dragging_ = false;
            consumed_ = true;
            zooming_ = coasting_ = gliding_ = false;
            pinchStartDistance_ = dist;
            pinchStartSize_ = cam->orthographicSize;
            BoardPoint(*cam, mid, pinchBoard_);
        } else {
            // Computed from the values at the start of the pinch, so rounding does not build up:
            // fingers going from 100 to 200 pixels apart take size 60 to 30. The size must be set
            // before KeepUnder, as it changes which board point lies under the midpoint.
            SetSize(*cam, pinchStartSize_ * pinchStartDistance_ / dist);
            KeepUnder(*cam, mid, pinchBoard_);
            ClampToBounds(*cam);
        }
    } else if (pinching_) {
        // A finger lifted: the one left (if any) carries on dragging from where it is.
        pinching_ = false;
        if (in.pointerHeld()) {
            dragging_ = true;
            // The remaining finger is away from the old midpoint, so a fresh grab point stops the
            // board from jumping.
            BoardPoint(*cam, in.pointerPosition(), grabBoard_);
            velocity_ = {};
        }
    } else if (pressed_ && !uiPress_ && in.pointerHeld()) {
        // ---- one finger: drag ----
        Vec2 p = in.pointerPosition();
        if (!dragging_ && Vec2::Distance(p, pressScreen_) > Threshold()) {
            dragging_ = true;
            consumed_ = true;
            zooming_ = false;
        }
        if (dragging_) {
            Vec3 before = cam->gameObject()->transform().position();
            KeepUnder(*cam, p, grabBoard_);
            ClampToBounds(*cam);
            Vec3 after = cam->gameObject()->transform().position();
            // Velocity comes from the clamped movement, so pushing against a limit builds no
            // speed. Each frame goes halfway to the new value: from rest, a steady 100 gives 50,
            // then 75.
            if (dt > 0) {
                Vec3 v = (after - before) / dt;
                velocity_ = Vec3::Lerp(velocity_, v, 0.5f);  // smooths jittery frames
            }
        }
    }

    // ---- release ----
    if (in.pointerUp() || (pressed_ && !in.pointerHeld() && !in.pointerDown())) {
        if (dragging_ && !uiPress_) {
            float speed = velocity_.Length();
            // Scales the whole vector, so a fling keeps its direction: a speed of 1600 with a
            // limit of 800 is halved.
            if (speed > maxFlingSpeed) velocity_ = velocity_ * (maxFlingSpeed / speed);
            coasting_ = speed > 1.0f;
        }
        pressed_ = dragging_ = pinching_ = false;
        uiPress_ = false;
    }

    // ---- wheel: zoom about the cursor ----
    if (in.scrollDelta() != 0) {
        // The panels, the HUD and the dock keep the wheel (a list under the pointer scrolls); the
        // board's own labels and coins, drawn in the world, do not stop the island zooming.
        EventSystem* es = EventSystem::current();
        const RaycastResult hit = es ? es->Raycast(in.pointerPosition()) : RaycastResult{};
        const bool overInterface = hit && !(hit.canvas && hit.canvas->renderMode == RenderMode::WorldSpace);
        if (!overInterface) {
            // Notches add up by starting from the pending target: size 60 goes to about 52.2, and
            // a second notch during the easing to about 45.4.
            float base = zooming_ ? zoomTarget_ : cam->orthographicSize;
            zoomTarget_ = std::clamp(base / std::pow(wheelStep, in.scrollDelta()), minOrthographicSize,
                                     std::max(minOrthographicSize, maxOrthographicSize));
            zoomAnchor_ = in.pointerPosition();
            zooming_ = true;
            gliding_ = false;
        }
    }

    // ---- motion that goes on without the fingers ----
    const float ease = 1.0f - std::exp(-zoomSmoothing * dt);
    if (zooming_ && !pinching_) {
        Vec3 anchor;
        // The anchor must be read before the size changes, so that KeepUnder can restore it
        // afterwards.
        bool haveAnchor = BoardPoint(*cam, zoomAnchor_, anchor);
        float size = cam->orthographicSize + (zoomTarget_ - cam->orthographicSize) * ease;
        // Easing only approaches its target, so the last hundredth is snapped to end the motion.
        if (std::fabs(size - zoomTarget_) < 0.01f) {
            size = zoomTarget_;
            zooming_ = false;
        }
        SetSize(*cam, size);
        if (haveAnchor) KeepUnder(*cam, zoomAnchor_, anchor);
        // Zooming moves the board under a dragging finger; grabbing again stops the next frame
        // from undoing that shift.
        if (dragging_) BoardPoint(*cam, in.pointerPosition(), grabBoard_);
        ClampToBounds(*cam);
    }
    if (coasting_) {
        Transform& t = cam->gameObject()->transform();
        t.SetPosition(t.position() + velocity_ * dt);
        ClampToBounds(*cam);
        // With damping 5, a speed of 100 falls to about 37 after 0.2 seconds and under the
        // stopping speed of 1 after about 0.9.
        velocity_ = velocity_ * std::exp(-flingDamping * dt);
        if (velocity_.Length() < 1.0f) {
            coasting_ = false;
            velocity_ = {};
        }
    }
    if (gliding_) {
        Transform& t = cam->gameObject()->transform();
        // No clamp is needed here, as FocusOn already put the target within bounds.
        Vec3 p = Vec3::Lerp(t.position(), glideTarget_, ease);
        if (Vec3::Distance(p, glideTarget_) < 0.01f) {
            p = glideTarget_;
            gliding_ = false;
        }
        t.SetPosition(p);
    }
}

}  // namespace eng
