#pragma once
// An offscreen framebuffer (colour + depth), optionally multisampled, that can be read back.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render/Gl.h"

namespace eng {

// RGBA8 pixels, rows top to bottom (as image files store them).
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // Pixel at (x, y) with y measured from the bottom, as screen points are.
    const uint8_t* AtScreen(int x, int y) const { return &rgba[size_t((height - 1 - y) * width + x) * 4]; }
};

// Reads the bound framebuffer's colour into an image (flipped to top-down).
PixelImage ReadFramebuffer(int width, int height);
bool WritePng(const std::string& path, const PixelImage& img);

class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Multisampling a negative `samples` asks for: this many on a GPU, none on a software rasteriser.
    static constexpr int kAutoSamples = 4;
    // (Re)creates the buffers; samples 0 for no multisampling, negative to choose by the renderer.
    // False (logged) if incomplete.
    bool Create(int width, int height, int samples = 0);
    void Bind() const;  // draw into it (multisampled buffer if any)
    // Resolves multisampling and reads the colour.
    PixelImage Read();

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void Release();
    int width_ = 0, height_ = 0, samples_ = 0;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0;
    GLuint resolveFbo_ = 0, resolveColor_ = 0;
};

}  // namespace eng
