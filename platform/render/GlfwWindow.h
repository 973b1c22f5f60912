#pragma once
// The native window: GLFW with a GL ES 3.0 context, feeding the mouse into eng::Input.
// Window coordinates (y down, logical pixels) become screen points (y up, framebuffer pixels).
#include <memory>
#include <string>

#include "platform/core/Math.h"

struct GLFWwindow;

namespace eng {

class Input;

class GlfwWindow {
  public:
    // Null (logged) when there is no display or no GL ES 3 context.
    static std::unique_ptr<GlfwWindow> Create(const std::string& title, int width, int height, bool visible = true);
    ~GlfwWindow();
    GlfwWindow(const GlfwWindow&) = delete;
    GlfwWindow& operator=(const GlfwWindow&) = delete;

    // Handles window events and passes pointer and scroll input on to `input`, as points from
    // `origin` (the framebuffer point where the game's screen starts; (0, 0): the whole window).
    // With waitSeconds > 0 the call first sleeps until an event comes or that time has passed
    // (a still game waits here instead of spinning).
    void PollEvents(Input& input, Vec2 origin = {}, double waitSeconds = 0);
    // Whether the system asked for the window to be painted again (uncovered, resized) since the
    // last call.
    bool TakeRefreshRequest();
    void SwapBuffers();
    bool ShouldClose() const;
    void RequestClose();
    void FramebufferSize(int& w, int& h) const;
    double Time() const;  // seconds, monotonic
    const std::string& description() const { return description_; }
    GLFWwindow* handle() const { return window_; }

  private:
    GlfwWindow() = default;
    GLFWwindow* window_ = nullptr;
    std::string description_;
    Vec2 CursorPoint() const;
    float scroll_ = 0;
    Input* input_ = nullptr;
    bool pressed_ = false;
    bool refresh_ = false;
    friend struct GlfwCallbacks;
};

}  // namespace eng
