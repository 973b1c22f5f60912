/*
 * Collects quads as vertices plus one clipped box each, then draws them in few calls. Add cuts big
 * rounded panels into parts and AddOne stores each quad, so that box i belongs to vertices 4i to
 * 4i + 3. Flush has Order group the box numbers into runs of one mode, writes indices in run order
 * and issues one draw call per run. The clip is copied into the vertices, so changing it never
 * splits a run. Init must succeed before Flush can draw.
 */
#include "platform/render/UiBatcher.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace eng {

namespace {
// Maps frame pixels to clip space with y upwards: in a frame 800 wide, x = 0 goes to -1, 400 to 0
// and 800 to 1. The mode, its parameters and the clip are flat, since all four vertices of a quad
// carry the same values.
const char* kVert = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aMode;   // mode, p0, p1, p2
layout(location = 5) in float aP3;
layout(location = 6) in vec4 aClip;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vMode;
flat out float vP3;
flat out vec4 vClip;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vMode = aMode;
    vP3 = aP3;
    vClip = aClip;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One program per mode (MODE is defined in front of this text): a software rasteriser runs every
// branch of a shader for every pixel, so one shader for all modes would sample both atlases and
// work out an angle and a rounded corner for each pixel of every quad.
const char* kFragBody = R"(
precision mediump float;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vMode;
flat in float vP3;
flat in vec4 vClip;
uniform sampler2D uSprites;
uniform sampler2D uFont;
uniform vec2 uOrigin;  // the frame's corner in the framebuffer: clip rects are in frame pixels
out vec4 fragColor;
const float PI = 3.14159265;
void main() {
    vec2 fc = gl_FragCoord.xy - uOrigin;
    if (fc.x < vClip.x || fc.y < vClip.y || fc.x > vClip.z || fc.y > vClip.w) discard;
    vec4 c = vColor;
#if MODE == 1
    c *= texture(uSprites, vUv);
#elif MODE == 2
    float d = texture(uFont, vUv).r;
    float w = max(fwidth(d) * 0.75, 0.01);
    c.a *= smoothstep(0.5 - w, 0.5 + w, d);
#elif MODE == 3
    vec2 h = vMode.yz;
    float r = min(vMode.w, min(h.x, h.y));
    vec2 q = abs(vLocal) - h + vec2(r);
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
    c.a *= clamp(0.5 - dist, 0.0, 1.0);
#elif MODE == 4
    if (vP3 > 0.5) c *= texture(uSprites, vUv);
    // vLocal runs -1..1 across the image; angles counter-clockwise from +x.
    float a = atan(vLocal.y, vLocal.x);
    float rel = (a - vMode.y) * vMode.w;   // positive along the fill direction
    rel = mod(rel, 2.0 * PI);
    if (rel > vMode.z) discard;
#elif MODE == 5
    float r = length(vLocal);
    c.a *= clamp(1.0 - r, 0.0, 1.0) * clamp(1.0 - r, 0.0, 1.0) * 1.5;
#endif
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";
}  // namespace

UiBatcher::~UiBatcher() {
    // Names still 0 are skipped, so this also works if Init never ran or stopped early; otherwise
    // the context must be current.
    for (Program& p : programs_)
        if (p.id) glDeleteProgram(p.id);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (whiteTex_) glDeleteTextures(1, &whiteTex_);
}

bool UiBatcher::Init() {
    for (int mode = 0; mode < kModes; ++mode) {
        // GLSL wants #version ahead of everything else, so the MODE define goes between it and the
        // shared body. The loop number is both the Mode value and the index into programs_.
        const std::string frag = "#version 300 es\n#define MODE " + std::to_string(mode) + "\n" + kFragBody;
        Program& p = programs_[size_t(mode)];
        p.id = gl::BuildProgram("ui", kVert, frag.c_str());
        if (!p.id) return false;
        p.uScreen = glGetUniformLocation(p.id, "uScreen");
        p.uOrigin = glGetUniformLocation(p.id, "uOrigin");
        // A program whose branch reads no atlas can get -1 here; glUniform1i ignores that
        // location, so Flush sets both samplers for every run.
        p.uSprites = glGetUniformLocation(p.id, "uSprites");
        p.uFont = glGetUniformLocation(p.id, "uFont");
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array records the attribute layout and the index buffer binding, but not the
    // GL_ARRAY_BUFFER binding, which is why Flush binds vbo_ again before uploading.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const GLsizei stride = sizeof(Vertex);
    auto attr = [&](GLuint loc, GLint n, GLenum type, bool norm, size_t off) {
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, n, type, norm ? GL_TRUE : GL_FALSE, stride, reinterpret_cast<const void*>(off));
    };
    attr(0, 2, GL_FLOAT, false, offsetof(Vertex, x));
    attr(1, 2, GL_FLOAT, false, offsetof(Vertex, u));
    attr(2, 2, GL_FLOAT, false, offsetof(Vertex, lx));
    // Normalised bytes: 255 reaches the shader as 1.0.
    attr(3, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, r));
    // Reads mode, p0, p1 and p2 as one vec4, so these four must stay adjacent and in this order in
    // Vertex.
    attr(4, 4, GL_FLOAT, false, offsetof(Vertex, mode));
    attr(5, 1, GL_FLOAT, false, offsetof(Vertex, p3));
    attr(6, 4, GL_FLOAT, false, offsetof(Vertex, clip));
    glBindVertexArray(0);
    // Stand-in for a missing atlas, so sampling is always defined.
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTex_);
    glBindTexture(GL_TEXTURE_2D, whiteTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

void UiBatcher::SetClip(const UIRect* clip) {
    // The rectangle is copied and replaces the former clip; clips are not intersected with each
    // other. Quads already added keep the clip they were added under.
    if (clip) {
        clip_[0] = clip->xMin();
        clip_[1] = clip->yMin();
        clip_[2] = clip->xMax();
        clip_[3] = clip->yMax();
    } else {
        // Limits far outside the frame let the shader's clip test run unconditionally.
        clip_[0] = clip_[1] = -1e9f;
        clip_[2] = clip_[3] = 1e9f;
    }
}

void UiBatcher::Add(const Quad& q) {
    // Small panels, or those with unusual shape coordinates, are refused by SplitRounded and
    // stored whole.
    if (q.mode == Rounded && SplitRounded(q)) return;
    AddOne(q);
}

// A big rounded panel is cut into nine: its middle, where the distance field leaves every pixel
// whole, is drawn as a plain rectangle and only the rim works out the corners. The cuts lie on
// the panel's own lines (the same corners and shape coordinates, interpolated), so its pixels
// do not change.
bool UiBatcher::SplitRounded(const Quad& q) {
    const float hw = q.p0, hh = q.p1;
    // The parts get their shape coordinates by interpolating from -hw, -hh to hw, hh, so a quad
    // that does not span exactly that range is left uncut.
    if (q.local[0].x != -hw || q.local[0].y != -hh || q.local[2].x != hw || q.local[2].y != hh) return false;
    // Deeper inside than this, the distance is below -1 and the shader's coverage clamps to 1, so
    // a plain rectangle gives the same pixels. A radius of 12 gives a rim of 13.
    const float rim = std::max(q.p2, 1.0f) + 1.0f;           // pixels from the edge that the field may soften
    // With a rim of 13 both half sizes must be at least 45, that is a panel of 90 by 90 pixels.
    if (hw - rim < 32.0f || hh - rim < 32.0f) return false;  // small: one quad costs less
    // Cuts as fractions of the panel: hw = 50 and rim = 13 give 0, 0.13, 0.87 and 1.
    const float s[4] = {0, rim / (2 * hw), 1 - rim / (2 * hw), 1};
    const float t[4] = {0, rim / (2 * hh), 1 - rim / (2 * hh), 1};
    // Positions are built from the lower-left corner and the two edges leaving it, so rotated
    // panels work too, as long as the quad is a parallelogram.
    const Vec2 c0 = q.corners[0], dx = q.corners[3] - q.corners[0], dy = q.corners[1] - q.corners[0];
    auto at = [&](float u, float v) { return Vec2{c0.x + dx.x * u + dy.x * v, c0.y + dx.y * u + dy.y * v}; };
    auto local = [&](float u, float v) { return Vec2{-hw + 2 * hw * u, -hh + 2 * hh * v}; };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // The copy keeps the whole panel's half sizes and radius, because the parts' shape
            // coordinates are still measured from the panel's centre.
            Quad part = q;
            const float u0 = s[i], u1 = s[i + 1], v0 = t[j], v1 = t[j + 1];
            part.corners[0] = at(u0, v0);
            part.corners[1] = at(u0, v1);
            part.corners[2] = at(u1, v1);
            part.corners[3] = at(u1, v0);
            part.local[0] = local(u0, v0);
            part.local[1] = local(u0, v1);
            part.local[2] = local(u1, v1);
            part.local[3] = local(u1, v0);
            // Only the middle cell changes mode; the eight around it stay Rounded.
            if (i == 1 && j == 1) part.mode = Solid;
            AddOne(part);
        }
    return true;
}

void UiBatcher::AddOne(const Quad& q) {
    // Clamps, then rounds to the nearest byte: 0.5 becomes 128, and 1.7 becomes 255.
    auto u8 = [](float f) { return uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    // Starts inside out, so the first corner sets all four sides.
    QuadBox box{1e30f, 1e30f, -1e30f, -1e30f, q.mode};
    for (int i = 0; i < 4; ++i) {
        box.x0 = std::min(box.x0, q.corners[i].x);
        box.y0 = std::min(box.y0, q.corners[i].y);
        box.x1 = std::max(box.x1, q.corners[i].x);
        box.y1 = std::max(box.y1, q.corners[i].y);
    }
    // What the clip leaves of it: the quad's pixels lie in both.
    box.x0 = std::max(box.x0, clip_[0]);
    box.y0 = std::max(box.y0, clip_[1]);
    box.x1 = std::min(box.x1, clip_[2]);
    box.y1 = std::min(box.y1, clip_[3]);
    // Pushed even when the clip leaves nothing, so that boxes and vertices stay in step; Order
    // drops the empty ones.
    boxes_.push_back(box);
    for (int i = 0; i < 4; ++i) {
        Vertex v{};
        v.x = q.corners[i].x;
        v.y = q.corners[i].y;
        v.u = q.uv[i].x;
        v.v = q.uv[i].y;
        v.lx = q.local[i].x;
        v.ly = q.local[i].y;
        v.r = u8(q.color.r);
        v.g = u8(q.color.g);
        v.b = u8(q.color.b);
        v.a = u8(q.color.a);
        v.mode = float(q.mode);
        v.p0 = q.p0;
        v.p1 = q.p1;
        v.p2 = q.p2;
        v.p3 = q.p3;
        std::copy(clip_, clip_ + 4, v.clip);
        vertices_.push_back(v);
    }
}

void UiBatcher::AddRect(UIRect r, Color c) {
    Quad q;
    // Corners run lower-left, upper-left, upper-right, lower-right, the order Flush's two
    // triangles expect.
    q.corners[0] = {r.xMin(), r.yMin()};
    q.corners[1] = {r.xMin(), r.yMax()};
    q.corners[2] = {r.xMax(), r.yMax()};
    q.corners[3] = {r.xMax(), r.yMin()};
    q.color = c;
    Add(q);
}

void UiBatcher::AddSprite(UIRect r, float u0, float v0, float u1, float v1, Color c) {
    Quad q;
    q.corners[0] = {r.xMin(), r.yMin()};
    q.corners[1] = {r.xMin(), r.yMax()};
    q.corners[2] = {r.xMax(), r.yMax()};
    q.corners[3] = {r.xMax(), r.yMin()};
    // u0, v0 belong to the lower-left corner. SpriteAtlas gives v0 at the sprite's bottom edge, so
    // its values fit without flipping.
    q.uv[0] = {u0, v0};
    q.uv[1] = {u0, v1};
    q.uv[2] = {u1, v1};
    q.uv[3] = {u1, v0};
    q.color = c;
    q.mode = Sprite;
    Add(q);
}

bool UiBatcher::Overlap(const QuadBox& a, const QuadBox& b) {
    // Strict comparisons: boxes that merely touch, such as 0 to 10 and 10 to 20, do not overlap
    // and so do not hold each other back.
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

void UiBatcher::Order(int width, int height) {
    // Each quad joins the latest run of its mode that no run after it overlaps the quad in, so
    // whatever it covers is still drawn first and whatever covers it after; quads wholly outside
    // the frame or their clip are left out.
    runs_.clear();
    // Empties the lists but keeps their memory for the runs built below.
    for (Run& r : spareRuns_) r.quads.clear();
    const QuadBox frame{0, 0, float(width), float(height), Solid};
    culled_ = 0;
    for (uint32_t i = 0; i < uint32_t(boxes_.size()); ++i) {
        const QuadBox& q = boxes_[i];
        // A box is empty or inside out when the clip misses the quad or the quad has no area.
        if (q.x0 >= q.x1 || q.y0 >= q.y1 || !Overlap(q, frame)) {
            ++culled_;
            continue;
        }
        size_t target = runs_.size();
        // Walks back from the newest run. Take a sprite, a glyph on top of it, then a sprite
        // elsewhere: the last one passes the glyph run and joins the first, giving two runs. Had
        // it covered the glyph, it would have stopped there and opened a third.
        for (size_t k = runs_.size(); k-- > 0;) {
            Run& r = runs_[k];
            // Tested before any overlap: a quad may cover others of its own run, since it is
            // appended after them and so drawn later.
            if (r.mode == q.mode) {
                target = k;
                break;
            }
            // A run in between that the quad overlaps holds it back.
            if (Overlap(r.box, q)) {
                // The run's box surrounds all its quads and may have gaps, so a hit on it is only
                // a first sieve; a single quad must really overlap to stop the search.
                bool hit = false;
                for (uint32_t j : r.quads)
                    if (Overlap(boxes_[j], q)) {
                        hit = true;
                        break;
                    }
                if (hit) break;
            }
        }
        // No run could take the quad, so a new one opens at the end, reusing a spare's list memory
        // if there is one.
        if (target == runs_.size()) {
            Run r;
            if (!spareRuns_.empty()) {
                r = std::move(spareRuns_.back());
                spareRuns_.pop_back();
            }
            r.mode = q.mode;
            r.box = q;
            runs_.push_back(std::move(r));
        }
        Run& r = runs_[target];
        r.quads.push_back(i);
        r.box = {std::min(r.box.x0, q.x0), std::min(r.box.y0, q.y0), std::max(r.box.x1, q.x1), std::max(r.box.y1, q.y1),
                 r.mode};
    }
}

int UiBatcher::Flush(int width, int height, GLuint spriteTexture, GLuint fontTexture, int originX, int originY) {
    // With nothing to draw or no program built, pending quads are dropped so they do not pile up.
    if (vertices_.empty() || !programs_[0].id) {
        vertices_.clear();
        boxes_.clear();
        return 0;
    }
    Order(width, height);
    indices_.clear();
    for (const Run& r : runs_)
        for (uint32_t q : r.quads) {
            // Quad 2 owns vertices 8 to 11 and yields 8, 9, 10 and 8, 10, 11. Culled quads get no
            // indices, though their vertices are still uploaded.
            const uint32_t b = q * 4;
            const uint32_t idx[6] = {b, b + 1, b + 2, b, b + 2, b + 3};
            indices_.insert(indices_.end(), idx, idx + 6);
        }
    int calls = 0;
    // If every quad was culled, no GL state is touched and the result is 0.
    if (!indices_.empty()) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, spriteTexture ? spriteTexture : whiteTex_);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, fontTexture ? fontTexture : whiteTex_);
        glActiveTexture(GL_TEXTURE0);
        // These settings are left as they are on return, so whatever draws next must set its own
        // depth, culling and blend state. With culling off, mirrored quads show as well.
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        // Alpha has its own source factor: half-transparent over opaque gives 0.5 + 0.5 = 1, where
        // GL_SRC_ALPHA would give 0.75 and leave holes in the framebuffer's alpha.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Must come before the index upload, which goes to the index buffer this vertex array
        // holds.
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint32_t)), indices_.data(),
                     GL_STREAM_DRAW);
        // Counts indices, not bytes: after a run of 3 quads it is 18, so the next run starts at
        // byte 72.
        size_t first = 0;
        for (const Run& r : runs_) {
            const Program& p = programs_[size_t(r.mode)];
            glUseProgram(p.id);
            // Uniforms belong to a program, so they are set again after each switch. The shader
            // divides by the size, hence at least 1.
            glUniform2f(p.uScreen, float(std::max(1, width)), float(std::max(1, height)));
            glUniform2f(p.uOrigin, float(originX), float(originY));
            glUniform1i(p.uSprites, 0);
            glUniform1i(p.uFont, 1);
            const size_t count = r.quads.size() * 6;
            glDrawElements(GL_TRIANGLES, GLsizei(count), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(first * sizeof(uint32_t)));
            first += count;
            ++calls;
        }
        glBindVertexArray(0);
    }
    // Finished runs are kept as spares, so later frames need not allocate their lists anew.
    for (Run& r : runs_) spareRuns_.push_back(std::move(r));
    runs_.clear();
    // clear() keeps the capacity for the next frame. The clip is not reset here and stays in force
    // until the next SetClip.
    vertices_.clear();
    boxes_.clear();
    indices_.clear();
    return calls;
}

}  // namespace eng
