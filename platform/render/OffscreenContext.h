#pragma once
// A GL ES 3.0 context with no window and no X server (EGL surfaceless), for tests and screenshots.
// Draw into a RenderTarget; the default framebuffer does not exist here.
#include <memory>
#include <string>

namespace eng {

class OffscreenContext {
  public:
    // Null (with a log line saying why) when no EGL device can give a GL ES 3 context.
    static std::unique_ptr<OffscreenContext> Create();
    ~OffscreenContext();
    OffscreenContext(const OffscreenContext&) = delete;
    OffscreenContext& operator=(const OffscreenContext&) = delete;

    void MakeCurrent();
    const std::string& description() const { return description_; }  // GL renderer and version

  private:
    OffscreenContext() = default;
    [[maybe_unused]] void* display_ = nullptr;
    [[maybe_unused]] void* context_ = nullptr;
    std::string description_;
};

}  // namespace eng
