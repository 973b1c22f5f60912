/*
 * Turns pointer and touch reports, which may come several times a frame, into one held state and
 * per-frame down and up flags. SetTouches feeds its first touch to SetPointer, which raises a flag
 * only when the state changes. EndFrame must run after the game has read the frame: it clears the
 * flags and then replays a press that was held back.
 */
#include "platform/input/Input.h"

namespace eng {

void Input::BeginFrame() {}

void Input::Press(Vec2 p) {
    held_ = true;
    downThisFrame_ = true;
    position_ = p;
    pressPosition_ = p;
}

void Input::Release(Vec2 p) {
    held_ = false;
    upThisFrame_ = true;
    position_ = p;
}

void Input::SetPointer(bool down, float x, float y) {
    Vec2 p{x, y};
    if (deferredPress_) {
        // Already holding input back for the next frame: keep collecting there.
        deferredLastPos_ = p;
        if (!down) deferredRelease_ = true;
        else if (deferredRelease_) deferredRelease_ = false;  // re-pressed again: a new press wins
        return;
    }
    if (down == held_) {
        position_ = p;
        return;
    }
    if (down) {
        if (upThisFrame_) {
            // Released and pressed again before one frame: show the new press next frame.
            deferredPress_ = true;
            deferredRelease_ = false;
            deferredPressPos_ = p;
            deferredLastPos_ = p;
            return;
        }
        Press(p);
    } else {
        Release(p);
    }
}

void Input::SetTouches(const Touch* touches, int count) {
    if (count < 0 || !touches) count = 0;
    std::array<Touch, kMaxTouches> next{};
    int n = count < kMaxTouches ? count : kMaxTouches;
    for (int i = 0; i < n; ++i) {
        // The phase and deltaPosition passed in are overwritten, measured against the previous
        // SetTouches call. A finger that lifts just drops out of the array; no ended phase is set.
        Touch t = touches[i];
        const Touch* before = nullptr;
        for (int j = 0; j < touchCount_; ++j)
            if (touches_[size_t(j)].fingerId == t.fingerId) before = &touches_[size_t(j)];
        if (before) {
            t.deltaPosition = t.position - before->position;
            t.phase = (t.deltaPosition.x != 0 || t.deltaPosition.y != 0) ? TouchPhase::Moved : TouchPhase::Stationary;
        } else {
            t.deltaPosition = {};
            t.phase = TouchPhase::Began;
        }
        next[size_t(i)] = t;
    }
    touches_ = next;
    touchCount_ = n;
    if (n > 0) SetPointer(true, touches_[0].position.x, touches_[0].position.y);
    else SetPointer(false, position_.x, position_.y);
}

void Input::EndFrame() {
    downThisFrame_ = false;
    upThisFrame_ = false;
    scrollDelta_ = 0;
    framePrevPosition_ = position_;
    if (deferredPress_) {
        deferredPress_ = false;
        Press(deferredPressPos_);
        position_ = deferredLastPos_;
        // Pressed and released while held back: both flags end up set, so the whole tap shows in
        // one frame.
        if (deferredRelease_) {
            deferredRelease_ = false;
            Release(deferredLastPos_);
        }
        // Movement counts from the press point: pressed at x 10 and dragged to 14 while held back,
        // the new frame starts with previous 10 and position 14.
        framePrevPosition_ = deferredPressPos_;
    }
}

}  // namespace eng
