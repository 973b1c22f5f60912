/*
 * Decides once per frame whether to draw. Requests gather as bits in a mask, and EndFrame consumes
 * them: real changes draw at once and start the tail, while steady motion alone waits for its
 * interval. The outcome stays readable until the next EndFrame.
 */
#include "platform/core/Redraw.h"

#include <algorithm>

#include "platform/core/Engine.h"

namespace eng {

const char* RedrawReasonName(RedrawReason r) {
    switch (r) {
        case RedrawReason::Tween: return "tween";
        case RedrawReason::Input: return "input";
        case RedrawReason::Timer: return "timer";
        case RedrawReason::Activation: return "activation";
        case RedrawReason::Camera: return "camera";
        case RedrawReason::Look: return "look";
        case RedrawReason::Screen: return "screen";
        case RedrawReason::Scene: return "scene";
        case RedrawReason::Animation: return "animation";
        case RedrawReason::Particles: return "particles";
        case RedrawReason::Birds: return "birds";
        case RedrawReason::Window: return "window";
        case RedrawReason::Ambient: return "ambient";
        case RedrawReason::Count: break;
    }
    return "?";
}

namespace {
// Seconds between frames: 20 gives 0.05, 120 is capped to 1/60, and 0 or less means no wait.
double Interval(float rate) { return rate > 0 ? 1.0 / double(std::min(rate, 60.0f)) : 0.0; }
}  // namespace

bool Redraw::EndFrame(double dt) {
    const uint32_t asked = pending_;
    // A request lasts one frame, even if that frame is not drawn, so continuing motion must ask
    // again every frame.
    pending_ = 0;
    if (dt > 0) sinceDrawn_ += dt;
    const uint32_t changes = asked & ~(Bit(RedrawReason::Ambient) | Bit(RedrawReason::Birds));
    // The fastest steady pace asked for: birds (every frame at a rate of 0) or ambient motion
    // (never at a rate of 0).
    bool steady = false;
    double interval = 1e30;
    if ((asked & Bit(RedrawReason::Ambient)) && ambientFrameRate > 0) {
        steady = true;
        interval = Interval(ambientFrameRate);
    }
    if (asked & Bit(RedrawReason::Birds)) {
        steady = true;
        // The shorter interval wins: ambient at 10 and birds at 20 give 0.05 s.
        interval = std::min(interval, Interval(birdsFrameRate));
    }
    bool draw = false;
    if (changes) {
        // Each change refills the tail, so it counts down only over frames without changes.
        tail_ = kTailFrames;
        draw = true;
    } else if (tail_ > 0) {
        --tail_;
        draw = true;
    } else if (steady) {
        // A little slack: a frame that ends a hair early keeps the steady rate.
        draw = sinceDrawn_ + 1e-4 >= interval;
    }
    ambientWaiting_ = steady && !draw;
    waitInterval_ = steady ? interval : 0;
    draw_ = draw;
    last_ = draw ? asked : 0;
    if (draw) {
        ++drawn_;
        sinceDrawn_ = 0;
        for (int i = 0; i < kReasons; ++i)
            if (asked & (1u << unsigned(i))) ++drawnFor_[size_t(i)];
    } else {
        ++skipped_;
    }
    return draw;
}

double Redraw::SecondsToAmbient() const {
    if (!ambientWaiting_) return -1;
    // With an interval of 0.05 s and 0.02 s since the last drawn frame, 0.03 s remain.
    return std::max(0.0, waitInterval_ - sinceDrawn_);
}

void RequestRedraw(RedrawReason r) {
    if (Engine* e = Engine::current()) e->redraw().Request(r);
}

}  // namespace eng
