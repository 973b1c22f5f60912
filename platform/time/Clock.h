#pragma once
#include <cmath>
#include <cstdint>

namespace eng {

// Frame time. The front end advances it once per frame: the native and web front ends with the
// real elapsed time, the headless one with a manual (fixed or given) step.
class Clock {
  public:
    double time() const { return time_; }              // scaled seconds since start, at this frame
    float deltaTime() const { return float(delta_); }  // scaled seconds of this frame
    double unscaledTime() const { return unscaledTime_; }
    float unscaledDeltaTime() const { return float(unscaledDelta_); }
    double realtimeSinceStartup() const { return realtime_; }
    uint64_t frameCount() const { return frames_; }
    float timeScale = 1.0f;

    // Time points are compared in whole microseconds, so that a float delay (0.1f is a hair above
    // 0.1) and a sum of frame steps (ten 0.1 s frames are a hair below 1) meet where a player
    // expects them to.
    static int64_t ToTicks(double seconds) {
        if (!(seconds == seconds)) return 0;  // NaN
        if (seconds > 9.0e12) return int64_t(9.0e18);
        if (seconds < -9.0e12) return -int64_t(9.0e18);
        return std::llround(seconds * 1e6);
    }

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
