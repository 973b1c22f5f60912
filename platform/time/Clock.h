#pragma once
#include <cstdint>

namespace eng {

// Frame time. The front end advances it once per frame: the native and web front ends with the
// real elapsed time, the headless one with a manual (fixed or given) step.
class Clock {
public:
    double time() const { return time_; }                  // scaled seconds since start, at this frame
    float deltaTime() const { return float(delta_); }      // scaled seconds of this frame
    double unscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return float(unscaledDelta_); }
    double realtimeSinceStartup() const { return realtime_; }
    uint64_t frameCount() const { return frames_; }
    float timeScale = 1.0f;

    // Starts a new frame that lasts dt real seconds (negative steps are treated as zero).
    void Advance(double dt, double realDt = -1) {
        if (!(dt > 0)) dt = 0;
        unscaledDelta_ = dt;
        delta_ = dt * timeScale;
        time_ += delta_;
        unscaledTime_ += dt;
        realtime_ += realDt >= 0 ? realDt : dt;
        ++frames_;
    }

private:
    double time_ = 0, delta_ = 0, unscaledTime_ = 0, unscaledDelta_ = 0, realtime_ = 0;
    uint64_t frames_ = 0;
};

}  // namespace eng
