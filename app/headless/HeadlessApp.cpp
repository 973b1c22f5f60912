/*
 * Owns an engine and its event system and moves time only when a caller asks. Step runs frames of
 * a fixed length, StepDt one frame of a given length, and Advance splits a span into frames.
 */
#include "app/headless/HeadlessApp.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/services/Log.h"
#include "platform/ui/EventSystem.h"

namespace orvale {

// The frame time starts at 1/60 so that a bad argument, which SetFrameTime ignores, still leaves a
// usable value.
HeadlessApp::HeadlessApp(int width, int height, double frameTime)
    : engine_(std::make_unique<eng::Engine>()), frameTime_(1.0 / 60.0) {
    events_ = std::make_unique<eng::EventSystem>(*engine_);
    SetScreenSize(width, height);
    SetFrameTime(frameTime);
}

HeadlessApp::~HeadlessApp() {
    events_.reset();  // unregisters from the engine before it goes
    engine_.reset();
}

void HeadlessApp::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        eng::Log::Warning("HeadlessApp: screen size " + std::to_string(width) + "x" + std::to_string(height) +
                          " ignored; keeping " + std::to_string(engine_->app().screenWidth) + "x" +
                          std::to_string(engine_->app().screenHeight));
        return;
    }
    auto& a = engine_->app();
    a.screenWidth = width;
    a.screenHeight = height;
    a.safeArea = {0, 0, float(width), float(height)};
}

void HeadlessApp::SetFrameTime(double seconds) {
    if (seconds > 0 && std::isfinite(seconds)) frameTime_ = seconds;
}

void HeadlessApp::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine_->Step(frameTime_);
}

void HeadlessApp::StepDt(double dt) { engine_->Step(dt); }

int HeadlessApp::Advance(double seconds) {
    // Written as a negated comparison so that NaN is refused too.
    if (!(seconds > 0) || !std::isfinite(seconds)) return 0;
    double rest = seconds;
    int frames = 0;
    const double eps = 1e-9;
    while (rest > eps) {
        // The tolerance absorbs rounding left by repeated subtraction. At 1/60 s per frame, 0.04 s
        // runs two full frames and one of about 0.0067 s, and 0.5 s runs 30 frames with no sliver
        // after them.
        double dt = rest + eps >= frameTime_ ? frameTime_ : rest;
        engine_->Step(dt);
        rest -= dt;
        ++frames;
    }
    return frames;
}

}  // namespace orvale
