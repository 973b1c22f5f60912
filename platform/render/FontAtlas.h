#pragma once
// One font, one atlas texture: glyphs are rasterised on demand (CJK included) as signed distance
// fields at one base size, so every text size draws sharp from the same atlas.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/render/Gl.h"

struct stbtt_fontinfo;

namespace eng {

class FontAtlas {
  public:
    static constexpr int kAtlasSize = 2048;    // room for about 1 300 glyphs
    static constexpr float kBaseSize = 40.0f;  // em size in pixels the distance fields are made at
    static constexpr int kPadding = 5;         // distance range in base pixels

    struct Glyph {
        bool present = false;  // the font has it (else drawn as a blank advance)
        bool inAtlas = false;
        float advance = 0;                     // base pixels
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen on the baseline, y up
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    };

    FontAtlas();
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Font file bytes (ttf/otf/ttc). False (logged) if it cannot be read as a font.
    bool LoadFile(const std::string& path, int fontIndex = 0);
    bool loaded() const { return info_ != nullptr; }
    const std::string& source() const { return source_; }

    // The glyph of a code point, rasterised into the atlas the first time it is asked for.
    const Glyph& Get(uint32_t codepoint);
    float Kerning(uint32_t a, uint32_t b) const;  // base pixels
    float AdvanceOf(uint32_t codepoint) const;    // base pixels, without rasterising
    float ascent() const { return ascent_; }      // base pixels above the baseline
    float descent() const { return descent_; }    // negative
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    // Width in pixels of a plain run at a pixel size.
    float Measure(std::u32string_view text, float pixelSize);

    // GL side: the R8 texture, with pending glyphs uploaded.
    GLuint Texture();
    // The atlas filled up: it is cleared (and glyphs re-made) at the start of the next frame.
    void BeginFrame();
    size_t glyphCount() const { return glyphs_.size(); }

  private:
    bool Rasterise(uint32_t cp, Glyph& g);

    std::vector<unsigned char> fileData_;
    stbtt_fontinfo* info_ = nullptr;
    std::string source_;
    float scale_ = 1;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    std::vector<uint8_t> pixels_;
    // Shelf packer.
    int penX_ = 0, penY_ = 0, shelfH_ = 0;
    bool full_ = false;
    int dirtyY0_ = kAtlasSize, dirtyY1_ = 0;
    GLuint texture_ = 0;
};

// UTF-8 -> code points (invalid bytes become U+FFFD).
std::u32string DecodeUtf8(std::string_view s);

}  // namespace eng
