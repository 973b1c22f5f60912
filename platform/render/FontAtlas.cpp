/*
 * Turns code points of one font into quads in a shared single-channel atlas whose pixels stay in
 * CPU memory until they are uploaded. A lookup that misses draws the glyph large, converts it to a
 * distance field and packs it on a shelf, widening a range of dirty rows; asking for the texture
 * sends those rows to GL. Once no room is left, new glyphs are refused until the next frame start
 * empties the atlas. A frame therefore runs in the order start, lookups, texture.
 */
#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include "platform/services/Log.h"
#include "platform/services/StrictJson.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace eng {
namespace {
// The system's whole CJK collection, the fallback when the game's own cut is missing, is about
// 20 MB.
constexpr size_t kMaxFontBytes = size_t(64) << 20;
constexpr size_t kMinFontBytes = 12;
}  // namespace

// Decodes one sequence per turn. A bad lead byte, a truncated tail or a broken continuation costs
// one byte and one U+FFFD, so decoding resumes at the very next byte: E4 41 42 gives U+FFFD, 'A',
// 'B'.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        // The lead byte's high bits give the length: 0xE4 >> 4 is 14, so 3 bytes. Stray
        // continuation bytes (0x80 to 0xBF) and 0xF8 upwards give 0.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + size_t(len) > s.size()) {
            ++i;
            out.push_back(0xFFFD);
            continue;
        }
        if (len == 1) {
            cp = c;
        } else {
            // Keeps only the payload bits of the lead byte. For E4 BD A0 the mask is 0x0F, and cp
            // goes 0x4, 0x13D, 0x4F60.
            cp = c & (0x7F >> len);
            bool ok = true;
            for (int k = 1; k < len; ++k) {
                unsigned char cc = static_cast<unsigned char>(s[i + size_t(k)]);
                if ((cc >> 6) != 2) {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (cc & 0x3F);
            }
            if (!ok) {
                ++i;
                out.push_back(0xFFFD);
                continue;
            }
        }
        out.push_back(cp);
        i += size_t(len);
    }
    return out;
}

FontAtlas::FontAtlas() : pixels_(size_t(kAtlasSize) * kAtlasSize, 0) {}

// The GL context that made the texture must still be current here.
FontAtlas::~FontAtlas() {
    delete info_;
    if (texture_) glDeleteTextures(1, &texture_);
}

bool FontAtlas::LoadFile(const std::string& path, int fontIndex) {
    std::string text;
    if (!ReadBoundedFile(path, kMaxFontBytes, text)) return false;
    std::vector<unsigned char> data(text.begin(), text.end());
    // Shorter than a font file's table directory: nothing for the reader to look at.
    int offset = data.size() < kMinFontBytes ? -1 : stbtt_GetFontOffsetForIndex(data.data(), fontIndex);
    auto* info = new stbtt_fontinfo();
    // A failed load returns before any member is touched, so a font loaded earlier stays in use.
    if (offset < 0 || !stbtt_InitFont(info, data.data(), offset)) {
        Log::Error("render: " + path + " is not a font we can read");
        delete info;
        return false;
    }
    delete info_;
    fileData_ = std::move(data);
    // stb keeps a pointer into the bytes: re-init on the moved buffer.
    stbtt_InitFont(info, fileData_.data(), offset);
    info_ = info;
    source_ = path;
    // Maps the em to 40 pixels: with 1000 units per em the scale is 0.04, and an advance of 500
    // units becomes 20 base pixels.
    scale_ = stbtt_ScaleForMappingEmToPixels(info_, kBaseSize);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(info_, &a, &d, &g);
    ascent_ = float(a) * scale_;
    descent_ = float(d) * scale_;
    lineGap_ = float(g) * scale_;
    // Cached glyphs belong to the previous font, and references handed out by Get end here.
    // Marking every row dirty makes the next Texture call overwrite the old texels too.
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    penX_ = penY_ = shelfH_ = 0;
    full_ = false;
    dirtyY0_ = 0;
    dirtyY1_ = kAtlasSize;
    return true;
}

namespace {

// Squared distance transform of one line (Felzenszwalb & Huttenlocher).
void Edt1D(const float* f, int n, float* d, int* v, float* z) {
    int k = 0;
    v[0] = 0;
    z[0] = -1e20f;
    z[1] = 1e20f;
    for (int q = 1; q < n; ++q) {
        float s = ((f[q] + float(q * q)) - (f[v[k]] + float(v[k] * v[k]))) / float(2 * q - 2 * v[k]);
        // A parabola whose stretch starts at or after the new crossing is hidden and is dropped.
        // Crossings reach about -5e19 at the lowest, still above z[0], so k cannot fall below 0.
        while (s <= z[k]) {
            --k;
            s = ((f[q] + float(q * q)) - (f[v[k]] + float(v[k] * v[k]))) / float(2 * q - 2 * v[k]);
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = 1e20f;
    }
    // Second pass: walks the lower envelope from left to right and evaluates the parabola that
    // rules at q. An input of {1e20, 0, 1e20} comes out as {1, 0, 1}.
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < float(q)) ++k;
        float dq = float(q - v[k]);
        d[q] = dq * dq + f[v[k]];
    }
}

// For every pixel, the squared distance to the nearest pixel where `target` holds.
std::vector<float> Edt2D(const std::vector<uint8_t>& mask, int w, int h, bool target) {
    // Large but finite: the difference of two such values is 0, where real infinities would give
    // NaN in Edt1D.
    const float inf = 1e20f;
    std::vector<float> g(size_t(w) * size_t(h));
    for (size_t i = 0; i < g.size(); ++i) g[i] = (mask[i] != 0) == target ? 0.0f : inf;
    int n = std::max(w, h);
    const size_t len = static_cast<size_t>(n);
    // Scratch shared by both passes, so sized for the longer side; z holds one more entry because
    // Edt1D writes z[k + 1].
    std::vector<float> f(len), d(len), z(len + 1);
    std::vector<int> v(len);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) f[size_t(y)] = g[size_t(y) * size_t(w) + size_t(x)];
        Edt1D(f.data(), h, d.data(), v.data(), z.data());
        for (int y = 0; y < h; ++y) g[size_t(y) * size_t(w) + size_t(x)] = d[size_t(y)];
    }
    // The row pass takes the column results as its input, which adds the horizontal squared
    // distance to the vertical one.
    for (int y = 0; y < h; ++y) {
        float* row = &g[size_t(y) * size_t(w)];
        std::copy(row, row + w, f.begin());
        Edt1D(f.data(), w, d.data(), v.data(), z.data());
        std::copy(d.begin(), d.begin() + w, row);
    }
    return g;
}

}  // namespace

// Fills in the metrics first, then the atlas cell, so a glyph refused for lack of room still has
// its advance. Needs a loaded font; returns false only when the atlas is full.
bool FontAtlas::Rasterise(uint32_t cp, Glyph& g) {
    int glyph = stbtt_FindGlyphIndex(info_, int(cp));
    // Index 0 is the font's missing-glyph entry; its metrics and shape are used for code points
    // the font lacks.
    g.present = glyph != 0 || cp == 0;
    int adv = 0, lsb = 0;
    stbtt_GetGlyphHMetrics(info_, glyph, &adv, &lsb);
    g.advance = float(adv) * scale_;
    // The distance field comes from a bitmap at four times the size (stb's own distance fields
    // skip the cubic curves of CFF fonts such as Noto CJK).
    constexpr int kUp = 4;
    const float hiScale = scale_ * float(kUp);
    int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    stbtt_GetGlyphBitmapBox(info_, glyph, hiScale, hiScale, &bx0, &by0, &bx1, &by1);
    if (bx1 <= bx0 || by1 <= by0) {  // blank glyph (space)
        g.inAtlas = true;
        return true;
    }
    // Plain division rounds towards zero, which would cut off pixels left of or above the origin:
    // floorDiv(-3, 4) is -1, not 0. Adding kUp - 1 first turns it into a ceiling for the far
    // edges.
    auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const int lx0 = floorDiv(bx0, kUp) - kPadding, ly0 = floorDiv(by0, kUp) - kPadding;
    const int lx1 = floorDiv(bx1 + kUp - 1, kUp) + kPadding, ly1 = floorDiv(by1 + kUp - 1, kUp) + kPadding;
    const int w = lx1 - lx0, h = ly1 - ly0;
    // Starts a new shelf below the tallest glyph of the current one.
    if (penX_ + w > kAtlasSize) {
        penX_ = 0;
        penY_ += shelfH_ + 1;
        shelfH_ = 0;
    }
    if (penY_ + h > kAtlasSize || w > kAtlasSize) {
        if (!full_) Log::Warning("render: font atlas is full; it is rebuilt next frame");
        full_ = true;
        return false;
    }
    const int hw = w * kUp, hh = h * kUp;
    std::vector<uint8_t> hi(size_t(hw) * size_t(hh), 0);
    // The glyph lands inside a zeroed border of at least 20 large pixels per side, room for the
    // field to fade out.
    stbtt_MakeGlyphBitmap(info_, &hi[size_t(by0 - ly0 * kUp) * size_t(hw) + size_t(bx0 - lx0 * kUp)], bx1 - bx0,
                          by1 - by0, hw, hiScale, hiScale, glyph);
    for (uint8_t& p : hi) p = p >= 128 ? 1 : 0;
    const std::vector<float> toInside = Edt2D(hi, hw, hh, true);
    const std::vector<float> toOutside = Edt2D(hi, hw, hh, false);
    const float perPixel = 128.0f / float(kPadding);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t i = size_t(y * kUp + kUp / 2) * size_t(hw) + size_t(x * kUp + kUp / 2);
            // Distances run between pixel centres while the edge lies halfway between neighbours,
            // hence the 0.5. Inside is positive, outside negative.
            float d = hi[i] ? std::sqrt(toOutside[i]) - 0.5f : -(std::sqrt(toInside[i]) - 0.5f);
            // 128 marks the edge and each base pixel is worth 25.6: one pixel inside gives 153,
            // five pixels outside give 0.
            float v = 128.0f + d / float(kUp) * perPixel;
            pixels_[size_t(penY_ + y) * kAtlasSize + size_t(penX_ + x)] = uint8_t(std::clamp(v, 0.0f, 255.0f));
        }
    const float inv = 1.0f / kAtlasSize;
    g.u0 = float(penX_) * inv;
    g.v0 = float(penY_) * inv;
    g.u1 = float(penX_ + w) * inv;
    g.v1 = float(penY_ + h) * inv;
    // Bitmap offsets are y-down from the baseline; ours are y-up.
    g.x0 = float(lx0);
    g.x1 = float(lx1);
    // Flipping the axis swaps the ends: ly0 = -30 and ly1 = 5 give y1 = 30 and y0 = -5.
    g.y1 = float(-ly0);
    g.y0 = float(-ly1);
    g.inAtlas = true;
    dirtyY0_ = std::min(dirtyY0_, penY_);
    dirtyY1_ = std::max(dirtyY1_, penY_ + h);
    // The one-texel gap keeps linear filtering from picking up the neighbouring glyph.
    penX_ += w + 1;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

// Inserting into the map leaves references to other glyphs valid; emptying it in BeginFrame or
// LoadFile ends them. An entry that did not get into the atlas is tried again on a later call,
// once full_ is cleared.
const FontAtlas::Glyph& FontAtlas::Get(uint32_t cp) {
    static const Glyph kNone{};
    if (!info_) return kNone;
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end() && it->second.inAtlas) return it->second;
    Glyph& g = glyphs_[cp];
    if (!full_) Rasterise(cp, g);
    return g;
}

float FontAtlas::Kerning(uint32_t a, uint32_t b) const {
    if (!info_) return 0;
    return float(stbtt_GetCodepointKernAdvance(info_, int(a), int(b))) * scale_;
}

float FontAtlas::AdvanceOf(uint32_t cp) const {
    if (!info_) return 0;
    int adv = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(info_, int(cp), &adv, &lsb);
    return float(adv) * scale_;
}

// Kerning is added between neighbours only, not after the last character. Going through Get,
// measuring also rasterises glyphs that are new.
float FontAtlas::Measure(std::u32string_view text, float pixelSize) {
    float k = pixelSize / kBaseSize, w = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        w += Get(text[i]).advance * k;
        if (i + 1 < text.size()) w += Kerning(text[i], text[i + 1]) * k;
    }
    return w;
}

// Emptying waits for a frame start because quads already built in a frame hold texture coordinates
// into the old layout.
void FontAtlas::BeginFrame() {
    if (!full_) return;
    glyphs_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    penX_ = penY_ = shelfH_ = 0;
    full_ = false;
    dirtyY0_ = 0;
    dirtyY1_ = kAtlasSize;
}

// Needs a current GL context. Glyphs rasterised after this call reach the texture only at the next
// one, so call it once the frame's text is laid out.
GLuint FontAtlas::Texture() {
    if (!texture_) {
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // The new storage has undefined contents, so all rows are sent, not just the recent ones.
        dirtyY0_ = 0;
        dirtyY1_ = kAtlasSize;
    }
    if (dirtyY1_ > dirtyY0_) {
        glBindTexture(GL_TEXTURE_2D, texture_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyY0_, kAtlasSize, dirtyY1_ - dirtyY0_, GL_RED, GL_UNSIGNED_BYTE,
                        &pixels_[size_t(dirtyY0_) * kAtlasSize]);
        // An inverted range means nothing is pending; the min and max in Rasterise grow it again.
        dirtyY0_ = kAtlasSize;
        dirtyY1_ = 0;
    }
    return texture_;
}

}  // namespace eng
