#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/core/Redraw.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Utf8.h"

namespace eng {
namespace {

bool IsSpace(const TextGlyph& g) { return g.sprite < 0 && (g.codepoint == ' ' || g.codepoint == 0x3000); }
bool IsWideGlyph(const TextGlyph& g) { return g.sprite < 0 && Utf8::IsWide(g.codepoint); }
bool IsHardBreak(const TextGlyph& g) { return g.sprite < 0 && g.codepoint == '\n'; }

}  // namespace

const std::vector<TextRun>& Text::runs() const {
    if (!parsedOnce_ || parsedRich_ != richText || parsedSource_ != text) {
        parsedSource_ = text;
        parsedRich_ = richText;
        parsedOnce_ = true;
        if (richText) {
            RichText::Parse(text, runs_);
        } else {
            runs_.clear();
            if (!text.empty()) {
                TextRun r;
                r.text = text;
                runs_.push_back(std::move(r));
            }
        }
    }
    return runs_;
}

void Text::Layout(float width, float height, bool wrap, float baseSize, std::vector<TextGlyph>& out, float& usedW,
                  float& usedH) const {
    (void)height;
    const FontMetrics& fm = FontMetrics::Current();
    const auto& rs = runs();
    // Pass 1: glyphs with their measures, line breaks kept as markers.
    scratch_.clear();
    for (size_t ri = 0; ri < rs.size(); ++ri) {
        const TextRun& r = rs[ri];
        float size = std::max(0.0f, r.FontSize(baseSize));
        TextGlyph g;
        g.run = int(ri);
        g.size = size;
        g.color = r.hasColor ? Color{r.color.r, r.color.g, r.color.b, r.color.a * color.a} : color;
        if (r.kind == TextRun::Kind::Sprite) {
            g.sprite = r.sprite;
            g.advance = fm.SpriteAdvance(r.sprite, size);
            scratch_.push_back(g);
            continue;
        }
        for (size_t i = 0; i < r.text.size();) {
            g.codepoint = Utf8::Next(r.text, i);
            // Control characters (a carriage return, the NULs some texts end in) take no room and
            // draw nothing; line breaks are handled below.
            if ((g.codepoint < 0x20 && g.codepoint != '\n') || g.codepoint == 0x7F) continue;
            g.advance = fm.Advance(g.codepoint, size);
            scratch_.push_back(g);
        }
    }
    // Pass 2: lines. A wrapped line breaks after a space or next to a wide character, else anywhere.
    struct Line {
        size_t first, end;
    };
    std::vector<Line> lines;
    size_t start = 0;
    float lineW = 0;
    for (size_t i = 0; i < scratch_.size(); ++i) {
        const TextGlyph& g = scratch_[i];
        if (IsHardBreak(g)) {
            lines.push_back({start, i});
            start = i + 1;
            lineW = 0;
            continue;
        }
        if (wrap && width > 0 && lineW + g.advance > width && i > start && !IsSpace(g)) {
            size_t b = i;
            for (size_t k = i; k > start; --k)
                if (IsSpace(scratch_[k - 1]) || IsWideGlyph(scratch_[k - 1]) || IsWideGlyph(scratch_[k])) {
                    b = k;
                    break;
                }
            lines.push_back({start, b});
            start = b;
            lineW = 0;
            for (size_t k = b; k < i; ++k) lineW += scratch_[k].advance;
        }
        lineW += g.advance;
    }
    lines.push_back({start, scratch_.size()});

    // Pass 3: place the lines in the rectangle.
    UIRect rect;
    if (RectTransform* rt = rectTransform()) rect = rt->rect();
    float total = 0;
    for (auto& ln : lines) {
        float ms = 0;
        for (size_t k = ln.first; k < ln.end; ++k) ms = std::max(ms, scratch_[k].size);
        total += fm.LineHeight(ln.first == ln.end ? baseSize : ms) * lineSpacing;
    }
    int col = int(alignment) % 3, row = int(alignment) / 3;  // 0 left/top, 1 centre, 2 right/bottom
    float y = row == 0 ? rect.yMax() : (row == 1 ? rect.center().y + total * 0.5f : rect.yMin() + total);
    out.clear();
    usedW = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& ln = lines[li];
        float w = 0, ms = 0;
        for (size_t k = ln.first; k < ln.end; ++k) {
            w += scratch_[k].advance;
            ms = std::max(ms, scratch_[k].size);
        }
        if (ln.first == ln.end) ms = baseSize;
        usedW = std::max(usedW, w);
        float baseline = y - fm.Ascent(ms);
        float x = col == 0 ? rect.xMin() : (col == 1 ? rect.center().x - w * 0.5f : rect.xMax() - w);
        for (size_t k = ln.first; k < ln.end; ++k) {
            TextGlyph g = scratch_[k];
            g.x = x;
            g.baseline = baseline;
            g.line = int(li);
            x += g.advance;
            out.push_back(g);
        }
        y -= fm.LineHeight(ms) * lineSpacing;
    }
    usedH = total;
}

const std::vector<TextGlyph>& Text::glyphs() const {
    LayoutKey key;
    RectTransform* rt = rectTransform();
    key.rect = rt ? rt->rect() : UIRect{};
    key.fontSize = fontSize;
    key.minFontSize = minFontSize;
    key.lineSpacing = lineSpacing;
    key.alignment = alignment;
    key.wrap = wordWrap;
    key.rich = richText;
    key.color = color;
    key.metrics = FontMetrics::Version();
    bool same = laidOut_ && layoutKey_.source == text && key.rect == layoutKey_.rect &&
                key.fontSize == layoutKey_.fontSize && key.minFontSize == layoutKey_.minFontSize &&
                key.lineSpacing == layoutKey_.lineSpacing && key.alignment == layoutKey_.alignment &&
                key.wrap == layoutKey_.wrap && key.rich == layoutKey_.rich && key.color == layoutKey_.color &&
                key.metrics == layoutKey_.metrics;
    if (!same) {
        key.source = text;
        float w, h;
        Layout(key.rect.width, key.rect.height, wordWrap, fontSize, glyphs_, w, h);
        // Too wide for its box: the same text again, smaller in proportion (never below the floor).
        if (minFontSize > 0 && !wordWrap && key.rect.width > 0 && w > key.rect.width && fontSize > minFontSize)
            Layout(key.rect.width, key.rect.height, false, std::max(minFontSize, fontSize * key.rect.width / w),
                   glyphs_, w, h);
        layoutKey_ = std::move(key);
        laidOut_ = true;
    }
    return glyphs_;
}

float Text::preferredWidth() const {
    std::vector<TextGlyph> tmp;
    float w, h;
    Layout(0, 0, false, fontSize, tmp, w, h);
    return w;
}

float Text::preferredHeight() const {
    std::vector<TextGlyph> tmp;
    float w, h;
    Layout(0, 0, false, fontSize, tmp, w, h);
    return h;
}

void Text::MixLook(Digest& d) const {
    d.Add(text.size());
    d.Mix(text.data(), text.size());
    d.Add(fontSize);
    d.Add(alignment);
    d.Add(richText);
    d.Add(wordWrap);
    d.Add(lineSpacing);
    d.Add(minFontSize);
    d.Add(font);
}

}  // namespace eng
