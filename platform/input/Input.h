#pragma once
// Pointer and touch state of one frame.
//
// The front ends (window, browser, headless driver) feed it before each frame; game code reads it
// during the frame; the engine calls EndFrame after the frame, which clears the per-frame flags.
// Screen points are pixels with the origin at the bottom-left corner and y growing upwards.
//
// A press and a release that arrive before the same frame are both seen by that frame (a quick tap
// is never lost). A release followed by a new press before one frame is split: the release shows
// in this frame and the new press in the next, so readers always see down before up.
//
// A front end that knows when the finger went down or up (the browser stamps its touch events)
// passes that moment with the change, in seconds of the game's real-time clock: a slow frame then
// neither stretches nor squeezes the time between two taps. Without a stamp the moment is unknown
// (-1) and readers take the time of the frame that sees the change.
#include <array>
#include <cstdint>

#include "platform/core/Math.h"

namespace eng {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vec2 position{};
    Vec2 deltaPosition{};  // movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    static constexpr int kMaxTouches = 2;

    // ---- injection (front ends) ----
    // Marks the start of a new batch of input for the coming frame. Optional: the state carries over.
    void BeginFrame();
    // The primary pointer's state now: held down or not, and where; `at` is when it changed (see
    // above; -1: not known). Calls that do not change the state only move the position.
    void SetPointer(bool down, float x, float y, double at = -1);
    void SetPointer(bool down, Vec2 p, double at = -1) { SetPointer(down, p.x, p.y, at); }
    // The fingers on the screen now (up to kMaxTouches are kept). Also drives the primary pointer:
    // down while any finger is on the screen, at the first finger's position.
    void SetTouches(const Touch* touches, int count, double at = -1);
    // Mouse wheel or trackpad scroll, in notches (positive: away from the user). Accumulates.
    void AddScroll(float delta) { scrollDelta_ += delta; }
    // After the frame: clears the per-frame flags and applies input that was held back.
    void EndFrame();

    // ---- reading (game code) ----
    bool pointerDown() const { return downThisFrame_; }  // went down this frame
    bool pointerHeld() const { return held_; }           // is down now
    bool pointerUp() const { return upThisFrame_; }      // was released this frame
    Vec2 pointerPosition() const { return position_; }
    Vec2 pointerDelta() const { return position_ - framePrevPosition_; }
    // Where the pointer went down last (kept after the release).
    Vec2 pressPosition() const { return pressPosition_; }
    // When the pointer last went down and was last released, as the front end stamped them; -1
    // when it gave no time (the reader then takes the time of the frame that sees the change).
    double pressTime() const { return pressTime_; }
    double releaseTime() const { return releaseTime_; }

    // Unity-style names used by game code: button 0 is the primary pointer.
    bool GetMouseButtonDown(int button) const { return button == 0 && pointerDown(); }
    bool GetMouseButton(int button) const { return button == 0 && pointerHeld(); }
    bool GetMouseButtonUp(int button) const { return button == 0 && pointerUp(); }
    Vec2 mousePosition() const { return position_; }

    int touchCount() const { return touchCount_; }
    const Touch& GetTouch(int i) const {
        return touches_[size_t(i < 0 ? 0 : (i >= kMaxTouches ? kMaxTouches - 1 : i))];
    }
    // The first finger's position, or the pointer's when no finger is down (mouse).
    Vec2 firstTouchPosition() const { return touchCount_ > 0 ? touches_[0].position : position_; }

    float scrollDelta() const { return scrollDelta_; }

  private:
    void Press(Vec2 p, double at);
    void Release(Vec2 p, double at);

    bool held_ = false;
    bool downThisFrame_ = false;
    bool upThisFrame_ = false;
    Vec2 position_{};
    Vec2 framePrevPosition_{};
    Vec2 pressPosition_{};
    double pressTime_ = -1;
    double releaseTime_ = -1;
    float scrollDelta_ = 0;

    // A press that arrived after a release in the same frame waits for the next frame.
    bool deferredPress_ = false;
    bool deferredRelease_ = false;  // ... and a release after that deferred press
    Vec2 deferredPressPos_{};
    Vec2 deferredLastPos_{};
    double deferredPressTime_ = -1;
    double deferredReleaseTime_ = -1;

    std::array<Touch, kMaxTouches> touches_{};
    int touchCount_ = 0;
};

}  // namespace eng
