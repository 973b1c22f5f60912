#pragma once
// What the native window, the offscreen screenshot mode and the browser share: the engine with
// its scene, the renderer, the interface event system, the camera controls and the sound.
// The front end owns the GL context and the clock; it calls Frame once per displayed frame.
#include <memory>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"

namespace eng {
class EventSystem;
class CameraController;
}  // namespace eng

namespace orvale {

class Frontend {
public:
    Frontend();
    ~Frontend();

    // Needs a current GL context. False (logged) when the renderer cannot start.
    bool Init(const std::string& assetDir, int width, int height);
    // Input for this frame is already in engine().input(). Steps the game by dt and draws it
    // into the bound framebuffer of the given size.
    void Frame(double dt, int width, int height);

    eng::Engine& engine() { return engine_; }
    eng::Renderer& renderer() { return renderer_; }
    // Presses the game's input has seen (one per tap, however the platform reports it).
    int tapCount() const { return taps_; }
    // CPU milliseconds of the last frame: the game step, and the renderer's work (scene walk,
    // batching, GL calls; the GPU may still be drawing when it returns).
    double lastStepMs() const { return stepMs_; }
    double lastRenderMs() const { return renderMs_; }

private:
    eng::Engine engine_;
    eng::Renderer renderer_;
    std::unique_ptr<eng::EventSystem> events_;
    std::unique_ptr<eng::CameraController> camera_;
    int taps_ = 0;
    double stepMs_ = 0, renderMs_ = 0;
};

// Parses "WxH"; false when it is not two positive integers.
bool ParseSize(const std::string& s, int& w, int& h);

}  // namespace orvale
