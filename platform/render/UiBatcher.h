#pragma once
// Collects screen-space quads (sprites, glyphs, plain and rounded rectangles, radial fills, soft
// discs) and draws them as if in submission order with as few draw calls as possible: each kind
// has its own small shader, and a quad joins the run of its kind drawn last unless something it
// overlaps came in between; the sprite and font atlases stay bound together, clipping is per
// vertex, and quads wholly outside the frame or their clip are left out.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Gl.h"
#include "platform/ui/UIRect.h"

namespace eng {

class UiBatcher {
  public:
    enum Mode : int { Solid = 0, Sprite = 1, Glyph = 2, Rounded = 3, Radial = 4, Disc = 5 };

    struct Quad {
        Vec2 corners[4];  // screen pixels: lower-left, upper-left, upper-right, lower-right
        Vec2 uv[4];       // atlas coordinates at those corners
        Vec2 local[4];    // shape coordinates at those corners (rounded: pixels from centre)
        Color color{1, 1, 1, 1};
        Mode mode = Solid;
        float p0 = 0, p1 = 0, p2 = 0;  // Rounded: half width, half height, radius
                                       // Radial: start angle, sweep (radians), direction (+1 ccw, -1 cw)
                                       // Radial with a sprite: p3 = 1
        float p3 = 0;
    };

    UiBatcher() = default;
    ~UiBatcher();
    UiBatcher(const UiBatcher&) = delete;
    UiBatcher& operator=(const UiBatcher&) = delete;

    bool Init();  // needs a GL context; false (logged) if the shader does not build

    // Clip rectangle (screen pixels) for the quads that follow; none by default.
    void SetClip(const UIRect* clip);
    void Add(const Quad& q);
    // Axis-aligned helpers.
    void AddRect(UIRect r, Color c);
    void AddSprite(UIRect r, float u0, float v0, float u1, float v1, Color c);

    // Draws everything added since the last Flush into a frame of this size whose corner lies at
    // (originX, originY) of the framebuffer; returns draw calls.
    int Flush(int width, int height, GLuint spriteTexture, GLuint fontTexture, int originX = 0, int originY = 0);
    size_t pendingQuads() const { return vertices_.size() / 4; }
    // Quads the last Flush left out (outside the frame or their clip).
    size_t culledQuads() const { return culled_; }
    static constexpr int kModes = 6;

  private:
    struct Vertex {
        float x, y, u, v, lx, ly;
        uint8_t r, g, b, a;
        float mode, p0, p1, p2, p3;
        float clip[4];
    };
    // A quad's screen box, cut to its clip.
    struct QuadBox {
        float x0, y0, x1, y1;
        Mode mode;
    };
    struct Run {
        Mode mode = Solid;
        QuadBox box{};
        std::vector<uint32_t> quads;
    };
    struct Program {
        GLuint id = 0;
        GLint uScreen = -1, uOrigin = -1, uSprites = -1, uFont = -1;
    };
    static bool Overlap(const QuadBox& a, const QuadBox& b);
    bool SplitRounded(const Quad& q);
    void AddOne(const Quad& q);
    void Order(int width, int height);

    std::vector<Vertex> vertices_;
    std::vector<QuadBox> boxes_;
    std::vector<uint32_t> indices_;
    std::vector<Run> runs_, spareRuns_;
    size_t culled_ = 0;
    float clip_[4] = {-1e9f, -1e9f, 1e9f, 1e9f};
    Program programs_[kModes];
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLuint whiteTex_ = 0;
};

}  // namespace eng
