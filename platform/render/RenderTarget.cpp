/*
 * Draws offscreen and brings the result back as image data or a PNG file. Drawing goes to one
 * framebuffer; when that is multisampled, a second, single-sampled one receives the resolved
 * colour, because multisampled pixels cannot be read directly. Reading back copies through it if
 * needed, then flips the rows to top-down order. All calls but the PNG writing need a current GL
 * context, and the target has to be created before it is bound or read.
 */
#include "platform/render/RenderTarget.h"

#include <algorithm>
#include <cstring>

#include "platform/render/SoftwareRaster.h"
#include "platform/services/Log.h"

// Private copy of the PNG writer (static, so it never clashes with another user of stb).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace eng {

// Reads from the framebuffer bound for reading, which must not be multisampled. A size of zero or
// less gives an empty image without any GL read.
PixelImage ReadFramebuffer(int width, int height) {
    PixelImage img;
    img.width = std::max(0, width);
    img.height = std::max(0, height);
    img.rgba.resize(size_t(img.width) * size_t(img.height) * 4);
    if (img.rgba.empty()) return img;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
    // GL rows run bottom-up; files want top-down.
    const size_t row = size_t(img.width) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle; with 5 rows, 0 and 4 then 1 and 3 change
    // places and row 2 stays.
    for (int y = 0; y < img.height / 2; ++y) {
        uint8_t* a = &img.rgba[size_t(y) * row];
        uint8_t* b = &img.rgba[size_t(img.height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return img;
}

bool WritePng(const std::string& path, const PixelImage& img) {
    if (img.width <= 0 || img.height <= 0) {
        Log::Error("render: no image to write to " + path);
        return false;
    }
    // The last argument is the row stride: rows are tightly packed, so rgba must hold width *
    // height * 4 bytes.
    if (!stbi_write_png(path.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4)) {
        Log::Error("render: cannot write " + path);
        return false;
    }
    return true;
}

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (resolveFbo_) glDeleteFramebuffers(1, &resolveFbo_);
    GLuint rbs[] = {color_, depth_, resolveColor_};
    for (GLuint rb : rbs)
        if (rb) glDeleteRenderbuffers(1, &rb);
    // Zeroed names make a repeated call delete nothing, which Create and the destructor rely on.
    fbo_ = color_ = depth_ = resolveFbo_ = resolveColor_ = 0;
}

// Safe to call again for a new size: the old buffers go first. Sizes below 1 are raised to 1.
bool RenderTarget::Create(int width, int height, int samples) {
    Release();
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A negative count is settled before the clamp, which would otherwise turn it into 0. The
    // clamp then limits requests to the driver: 16 on a driver with a maximum of 8 gives 8.
    if (samples < 0) samples = SamplesFor(CurrentRendererName(), kAutoSamples);
    samples_ = std::clamp(samples, 0, int(maxSamples));

    // Reads width_ and height_ when called, so both must be set by then. It leaves the new
    // renderbuffer bound.
    auto makeRb = [&](GLenum format, int s) {
        GLuint rb = 0;
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (s > 0) glRenderbufferStorageMultisample(GL_RENDERBUFFER, s, format, width_, height_);
        else glRenderbufferStorage(GL_RENDERBUFFER, format, width_, height_);
        return rb;
    };
    color_ = makeRb(GL_RGBA8, samples_);
    // Must have the same sample count as the colour buffer, or the framebuffer is incomplete.
    depth_ = makeRb(GL_DEPTH24_STENCIL8, samples_);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (ok && samples_ > 0) {
        // Colour only, as depth is not read back. The format matches color_, which a multisample
        // resolve requires.
        resolveColor_ = makeRb(GL_RGBA8, 0);
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
        ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    // On success the target is left bound, ready for drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (!ok) {
        Log::Error("render: offscreen framebuffer " + std::to_string(width_) + "x" + std::to_string(height_) +
                   " is incomplete");
        Release();
    }
    return ok;
}

void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, fbo_); }

PixelImage RenderTarget::Read() {
    if (!fbo_) return {};
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        // A multisample resolve needs identical source and destination rectangles. The scissor
        // test also applies to blits, so an active scissor limits what is copied.
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        // Binds for reading and drawing at once; ReadFramebuffer takes its pixels from the read
        // binding.
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    }
    PixelImage img = ReadFramebuffer(width_, height_);
    // Leaves this target bound for further drawing, whatever was bound before the call.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    return img;
}

}  // namespace eng
