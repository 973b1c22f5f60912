/*
 * Opens a native window with a GL ES 3.0 context and turns its mouse events into pointer and
 * scroll input. GLFW calls back into static handlers, which find the window object through its
 * user pointer and note button, scroll and repaint state on it. Each poll passes that state on,
 * while repaint requests wait until they are taken. Whether multisampling is kept depends on the
 * renderer found in a first trial window.
 */
#include "platform/render/GlfwWindow.h"

#ifndef __EMSCRIPTEN__
#define GLFW_INCLUDE_ES3
#include <GLFW/glfw3.h>

#include "platform/input/Input.h"
#include "platform/render/SoftwareRaster.h"
#include "platform/services/Log.h"

namespace eng {

// GLFW takes plain function pointers, so these are static; being a friend of GlfwWindow lets them
// reach its private state.
struct GlfwCallbacks {
    // Adds up, since several scroll events can arrive before PollEvents hands over the sum.
    static void Scroll(GLFWwindow* w, double, double dy) {
        if (auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w))) self->scroll_ += float(dy);
    }
    static void MouseButton(GLFWwindow* w, int button, int action, int) {
        auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w));
        if (!self || button != GLFW_MOUSE_BUTTON_LEFT) return;
        self->pressed_ = action == GLFW_PRESS;
        // Passed on at once, so a press and release within one frame are both seen.
        if (self->input_) self->input_->SetPointer(self->pressed_, self->CursorPoint());
    }
    static void Refresh(GLFWwindow* w) {
        if (auto* self = static_cast<GlfwWindow*>(glfwGetWindowUserPointer(w))) self->refresh_ = true;
    }
};

namespace {
void OnGlfwError(int code, const char* text) {
    Log::Warning("window: GLFW error " + std::to_string(code) + ": " + (text ? text : ""));
}
}  // namespace

std::unique_ptr<GlfwWindow> GlfwWindow::Create(const std::string& title, int width, int height, bool visible) {
    // Set before glfwInit so that errors during start-up are logged too.
    glfwSetErrorCallback(OnGlfwError);
    static bool initialised = false;
    // GLFW is started once per process; after a failure the flag stays false and the next call
    // tries again.
    if (!initialised && !glfwInit()) {
        Log::Warning("window: GLFW cannot start (no display?)");
        return nullptr;
    }
    initialised = true;
    // Hints persist from one window creation to the next, so start from the defaults.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
    glfwWindowHint(GLFW_SAMPLES, 4);
    GLFWwindow* w = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
    if (!w) {
        Log::Warning("window: no GL ES 3.0 window can be made");
        return nullptr;
    }
    // A software rasteriser pays for every sample in CPU time: it gets a window without them.
    glfwMakeContextCurrent(w);
    if (IsSoftwareRenderer(CurrentRendererName())) {
        Log::Info("window: software rasteriser (" + std::string(CurrentRendererName()) + "); no multisampling");
        glfwMakeContextCurrent(nullptr);
        glfwDestroyWindow(w);
        // The sample count is fixed when a window is made, so the window is made anew; the other
        // hints still hold from above.
        glfwWindowHint(GLFW_SAMPLES, 0);
        w = glfwCreateWindow(width, height, title.c_str(), nullptr, nullptr);
        if (!w) {
            Log::Warning("window: no GL ES 3.0 window can be made");
            return nullptr;
        }
    }
    std::unique_ptr<GlfwWindow> win(new GlfwWindow());
    win->window_ = w;
    // The object lives on the heap, so this address stays valid when the unique_ptr is moved to
    // the caller.
    glfwSetWindowUserPointer(w, win.get());
    glfwMakeContextCurrent(w);
    // Acts on the current context, so it must follow glfwMakeContextCurrent. With 1, swaps wait
    // for the display's refresh.
    glfwSwapInterval(1);
    glfwSetScrollCallback(w, GlfwCallbacks::Scroll);
    glfwSetMouseButtonCallback(w, GlfwCallbacks::MouseButton);
    glfwSetWindowRefreshCallback(w, GlfwCallbacks::Refresh);
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    win->description_ = std::string(r ? r : "?") + " / " + (v ? v : "?");
    return win;
}

GlfwWindow::~GlfwWindow() {
    if (window_) {
        glfwDestroyWindow(window_);
        // GLFW stays initialised for the life of the process: terminating it unloads the GL
        // driver, whose load-time allocations then read as leaks nobody can name.
    }
}

// Scales by the ratio of framebuffer to window size, then flips y. With an 800x600 window on a
// 1600x1200 framebuffer, (100, 50) becomes (200, 1100). A window size of 0 falls back to a scale
// of 1.
Vec2 GlfwWindow::CursorPoint() const {
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    double cx = 0, cy = 0;
    glfwGetCursorPos(window_, &cx, &cy);
    // Logical window pixels (y down) -> framebuffer pixels (y up).
    float sx = ww > 0 ? float(fw) / float(ww) : 1.0f, sy = wh > 0 ? float(fh) / float(wh) : 1.0f;
    return {float(cx) * sx, float(fh) - float(cy) * sy};
}

void GlfwWindow::PollEvents(Input& input, Vec2 origin, double waitSeconds) {
    input.BeginFrame();
    // Set only while events are being handled, so a button callback that fires at another time
    // records pressed_ but touches no Input object.
    input_ = &input;
    if (waitSeconds > 0) glfwWaitEventsTimeout(waitSeconds);
    else glfwPollEvents();
    input_ = nullptr;
    const Vec2 p = CursorPoint();
    // Sent on every poll, so that movement without a button event is passed on as well.
    input.SetPointer(pressed_, Vec2{p.x - origin.x, p.y - origin.y});
    if (scroll_ != 0) {
        input.AddScroll(scroll_);
        scroll_ = 0;
    }
}

// Reads and clears, so several requests between two calls count as one.
bool GlfwWindow::TakeRefreshRequest() {
    const bool r = refresh_;
    refresh_ = false;
    return r;
}

void GlfwWindow::SwapBuffers() { glfwSwapBuffers(window_); }
bool GlfwWindow::ShouldClose() const { return glfwWindowShouldClose(window_); }
// Only raises the flag that ShouldClose reports; the window itself lasts until the destructor.
void GlfwWindow::RequestClose() { glfwSetWindowShouldClose(window_, GLFW_TRUE); }
void GlfwWindow::FramebufferSize(int& w, int& h) const { glfwGetFramebufferSize(window_, &w, &h); }
double GlfwWindow::Time() const { return glfwGetTime(); }

}  // namespace eng
#endif
