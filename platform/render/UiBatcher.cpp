#include "platform/render/UiBatcher.h"

#include <algorithm>
#include <cstddef>

namespace eng {

namespace {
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

const char* kFrag = R"(#version 300 es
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
    int mode = int(vMode.x + 0.5);
    vec4 c = vColor;
    if (mode == 1) {
        c *= texture(uSprites, vUv);
    } else if (mode == 2) {
        float d = texture(uFont, vUv).r;
        float w = max(fwidth(d) * 0.75, 0.01);
        c.a *= smoothstep(0.5 - w, 0.5 + w, d);
    } else if (mode == 3) {
        vec2 h = vMode.yz;
        float r = min(vMode.w, min(h.x, h.y));
        vec2 q = abs(vLocal) - h + vec2(r);
        float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
        c.a *= clamp(0.5 - dist, 0.0, 1.0);
    } else if (mode == 4) {
        if (vP3 > 0.5) c *= texture(uSprites, vUv);
        // vLocal runs -1..1 across the image; angles counter-clockwise from +x.
        float a = atan(vLocal.y, vLocal.x);
        float rel = (a - vMode.y) * vMode.w;   // positive along the fill direction
        rel = mod(rel, 2.0 * PI);
        if (rel > vMode.z) discard;
    } else if (mode == 5) {
        float r = length(vLocal);
        c.a *= clamp(1.0 - r, 0.0, 1.0) * clamp(1.0 - r, 0.0, 1.0) * 1.5;
    }
    if (c.a <= 0.002) discard;
    fragColor = c;
}
)";
}  // namespace

UiBatcher::~UiBatcher() {
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (whiteTex_) glDeleteTextures(1, &whiteTex_);
}

bool UiBatcher::Init() {
    program_ = gl::BuildProgram("ui", kVert, kFrag);
    if (!program_) return false;
    uScreen_ = glGetUniformLocation(program_, "uScreen");
    uOrigin_ = glGetUniformLocation(program_, "uOrigin");
    uSprites_ = glGetUniformLocation(program_, "uSprites");
    uFont_ = glGetUniformLocation(program_, "uFont");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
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
    attr(3, 4, GL_UNSIGNED_BYTE, true, offsetof(Vertex, r));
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
    if (clip) {
        clip_[0] = clip->xMin();
        clip_[1] = clip->yMin();
        clip_[2] = clip->xMax();
        clip_[3] = clip->yMax();
    } else {
        clip_[0] = clip_[1] = -1e9f;
        clip_[2] = clip_[3] = 1e9f;
    }
}

void UiBatcher::Add(const Quad& q) {
    auto u8 = [](float f) { return uint8_t(std::clamp(f, 0.0f, 1.0f) * 255.0f + 0.5f); };
    uint32_t base = uint32_t(vertices_.size());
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
    const uint32_t idx[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), idx, idx + 6);
}

void UiBatcher::AddRect(UIRect r, Color c) {
    Quad q;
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
    q.uv[0] = {u0, v0};
    q.uv[1] = {u0, v1};
    q.uv[2] = {u1, v1};
    q.uv[3] = {u1, v0};
    q.color = c;
    q.mode = Sprite;
    Add(q);
}

int UiBatcher::Flush(int width, int height, GLuint spriteTexture, GLuint fontTexture, int originX, int originY) {
    if (vertices_.empty() || !program_) {
        vertices_.clear();
        indices_.clear();
        return 0;
    }
    glUseProgram(program_);
    glUniform2f(uScreen_, float(std::max(1, width)), float(std::max(1, height)));
    glUniform2f(uOrigin_, float(originX), float(originY));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, spriteTexture ? spriteTexture : whiteTex_);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, fontTexture ? fontTexture : whiteTex_);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(uSprites_, 0);
    glUniform1i(uFont_, 1);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint32_t)), indices_.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(indices_.size()), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    vertices_.clear();
    indices_.clear();
    return 1;
}

}  // namespace eng
