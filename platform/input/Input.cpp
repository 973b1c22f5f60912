/*
 * Turns raw pointer and touch reports into a held state plus down and up flags for one frame.
 * SetTouches works out each finger's movement and phase, then drives the same SetPointer the mouse
 * uses. SetPointer acts only on a change, through Press or Release, and sets aside a press that
 * follows a release in one frame. EndFrame must run after every frame: it clears the flags and
 * replays what was set aside.
 */
#include "platform/input/Input.h"

namespace eng {

void Input::BeginFrame() {}

void Input::Press(Vec2 p, double at) {
    held_ = true;
    downThisFrame_ = true;
    position_ = p;
    pressPosition_ = p;
    pressTime_ = at;
}

void Input::Release(Vec2 p, double at) {
    held_ = false;
    upThisFrame_ = true;
    position_ = p;
    releaseTime_ = at;
}

void Input::SetPointer(bool down, float x, float y, double at) {
    Vec2 p{x, y};
    if (!(at >= 0)) at = -1;  // NaN or negative: no time known
    if (deferredPress_) {
        // Already holding input back for the next frame: keep collecting there.
        deferredLastPos_ = p;
        if (!down) {
            // Only the first of several up reports stamps the release time.
            if (!deferredRelease_) deferredReleaseTime_ = at;
            deferredRelease_ = true;
        } else if (deferredRelease_) {
            deferredRelease_ = false;  // re-pressed again: a new press wins
        }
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
            deferredPressTime_ = at;
            deferredReleaseTime_ = -1;
            return;
        }
        Press(p, at);
    } else {
        Release(p, at);
    }
}

void Input::SetTouches(const Touch* touches, int count, double at) {
    if (count < 0 || !touches) count = 0;
    std::array<Touch, kMaxTouches> next{};
    int n = count < kMaxTouches ? count : kMaxTouches;
    for (int i = 0; i < n; ++i) {
        Touch t = touches[i];
        const Touch* before = nullptr;
        // Fingers are matched by id, since their place in the array may change between calls.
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
    // Replaced only after the loop, which still reads the old touches through before. A lifted
    // finger simply drops out.
    touches_ = next;
    touchCount_ = n;
    if (n > 0) SetPointer(true, touches_[0].position.x, touches_[0].position.y, at);
    else SetPointer(false, position_.x, position_.y, at);
}

void Input::EndFrame() {
    downThisFrame_ = false;
    upThisFrame_ = false;
    scrollDelta_ = 0;
    framePrevPosition_ = position_;
    if (deferredPress_) {
        deferredPress_ = false;
        // The flags are cleared above first, or the replayed press would be wiped before any frame
        // saw it.
        Press(deferredPressPos_, deferredPressTime_);
        position_ = deferredLastPos_;
        if (deferredRelease_) {
            deferredRelease_ = false;
            Release(deferredLastPos_, deferredReleaseTime_);
        }
        // Movement counts from the new press, not from the old release point: pressed at x 10 and
        // last seen at 14, the delta is 4.
        framePrevPosition_ = deferredPressPos_;
    }
}

}  // namespace eng
