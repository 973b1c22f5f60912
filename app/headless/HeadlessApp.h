#pragma once
// The headless front end: an engine with a manual clock, a screen of a chosen size, the interface
// event system and no renderer. Tests, bots, benchmarks and the scripted runner drive it.
#include <memory>

#include "app/headless/RunnerHost.h"
#include "platform/core/Engine.h"

namespace eng {
class EventSystem;
class Input;
class Scene;
}  // namespace eng

namespace orvale {

class HeadlessApp : public RunnerHost {
  public:
    explicit HeadlessApp(int width = 1080, int height = 1920, double frameTime = 1.0 / 60.0);
    ~HeadlessApp() override;
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;

    eng::Engine& engine() override { return *engine_; }
    eng::EventSystem& eventSystem() override { return *events_; }

    // Screen size in pixels; the safe area becomes the whole screen.
    void SetScreenSize(int width, int height) override;
    // Seconds per frame for Step and Advance (non-positive values are ignored).
    void SetFrameTime(double seconds);
    double frameTime() const { return frameTime_; }

    // Runs n frames of the fixed frame time.
    void Step(int frames = 1) override;
    // Runs one frame of dt seconds.
    void StepDt(double dt);
    // Runs frames until the clock has moved on by `seconds`: whole frames, the last one shorter if
    // needed so the time lands exactly. Returns the number of frames run.
    int Advance(double seconds) override;

  private:
    std::unique_ptr<eng::Engine> engine_;
    std::unique_ptr<eng::EventSystem> events_;
    double frameTime_;
};

}  // namespace orvale
