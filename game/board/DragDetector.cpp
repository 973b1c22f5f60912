#include "game/board/DragDetector.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/model/CameraController.h"
#include "platform/time/Scheduler.h"

DragDetector* DragDetector::instance = nullptr;

void DragDetector::Awake() { instance = this; }

void DragDetector::OnDestroy() {
    if (instance == this) instance = nullptr;
}

float DragDetector::DragThreshold() {
    // Integer division first, then compared as a float.
    return float(eng::engine().app().screenHeight / 100);
}

void DragDetector::Update() {
    eng::Input& in = eng::engine().input();
    if (in.pointerDown()) {
        mousePos_start = in.pointerPosition();
        pressed_ = true;
    }
    if (in.pointerHeld()) {
        mousePos_end = in.pointerPosition();
        if (eng::Vec2::Distance(mousePos_start, mousePos_end) > DragThreshold()) drag = true;
        // A pan or pinch of the board camera is a drag too, however little the first finger moved.
        if (auto* cam = eng::CameraController::current(); cam && cam->GestureConsumed()) drag = true;
    }
    if (in.pointerUp()) {
        if (pressed_) {
            eng::CancelInvoke(this, "DragFalse");
            eng::Invoke(
                this, "DragFalse", [this] { DragFalse(); }, 0.1f);
        }
        pressed_ = false;
        mousePos_start = {0, 0};
        mousePos_end = {0, 0};
    }
}

void DragDetector::DragFalse() { drag = false; }
