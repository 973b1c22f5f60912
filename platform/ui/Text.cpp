/*
 * Turns a label's string into positioned glyphs. runs() splits the string into styled runs, Layout
 * measures them, breaks them into lines and places those in the rectangle, and glyphs() keeps the
 * result until something in its key differs. The preferred sizes use the same Layout with a buffer
 * of their own. These const methods write to shared mutable buffers, so one label must not be used
 * from two threads at once.
 */
#include "platform/ui/Text.h"

#include <algorithm>

#include "platform/core/Redraw.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Utf8.h"

namespace eng {
namespace {

// Sprites are ruled out in all three tests, as they carry codepoint 0 and count as neither space,
// wide character nor line break. 0x3000 is the full-width space of East Asian text.
bool IsSpace(const TextGlyph& g) { return g.sprite < 0 && (g.codepoint == ' ' || g.codepoint == 0x3000); }
bool IsWideGlyph(const TextGlyph& g) { return g.sprite < 0 && Utf8::IsWide(g.codepoint); }
bool IsHardBreak(const TextGlyph& g) { return g.sprite < 0 && g.codepoint == '\n'; }

}  // namespace

const std::vector<TextRun>& Text::runs() const {
    // Rebuilding replaces the contents of runs_, so run indexes held in older glyphs fit only the
    // text they were laid out from.
    if (!parsedOnce_ || parsedRich_ != richText || parsedSource_ != text) {
        parsedSource_ = text;
        parsedRich_ = richText;
        parsedOnce_ = true;
        if (richText) {
            RichText::Parse(text, runs_);
        } else {
            // Without markup the whole string is one run in the label's own style; an empty string
            // has no runs.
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

namespace {
// Room for n glyphs, grown in steps of 16: a counter gaining a digit now and then lays out into
// the buffers it has.
template <typename T>
void ReserveRounded(std::vector<T>& v, size_t n) {
    // 17 glyphs reserve room for 32. The buffer is never shrunk here.
    if (v.capacity() < n) v.reserve((n + 15) / 16 * 16);
}
}  // namespace

// Wrapping and size come from the parameters, not from wordWrap and fontSize, so callers can
// measure or shrink without touching the label. usedW is the widest line, usedH the sum of the
// line heights.
void Text::Layout(float width, float height, bool wrap, float baseSize, std::vector<TextGlyph>& out, float& usedW,
                  float& usedH) const {
    (void)height;
    const FontMetrics& fm = FontMetrics::Current();
    const auto& rs = runs();
    // Pass 1: glyphs with their measures, line breaks kept as markers.
    scratch_.clear();
    size_t most = 0;  // at least one byte per glyph, one entry per sprite
    for (const TextRun& r : rs) most += r.kind == TextRun::Kind::Sprite ? 1 : r.text.size();
    ReserveRounded(scratch_, most);
    for (size_t ri = 0; ri < rs.size(); ++ri) {
        const TextRun& r = rs[ri];
        // A negative offset can exceed the label's size: 36 with -50 is laid out at 0.
        float size = std::max(0.0f, r.FontSize(baseSize));
        TextGlyph g;
        g.run = int(ri);
        g.size = size;
        // A run's colour replaces the label's, but the alphas multiply, so fading the label also
        // fades its coloured runs.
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
    std::vector<Line>& lines = lines_;
    lines.clear();
    ReserveRounded(lines, 4);
    size_t start = 0;
    float lineW = 0;
    for (size_t i = 0; i < scratch_.size(); ++i) {
        const TextGlyph& g = scratch_[i];
        if (IsHardBreak(g)) {
            // The break itself belongs to neither line. Text ending in a break therefore gets one
            // more, empty line.
            lines.push_back({start, i});
            start = i + 1;
            lineW = 0;
            continue;
        }
        // i > start leaves at least one glyph on each wrapped line, even one wider than the
        // rectangle. A space may run past the edge instead of starting the next line.
        if (wrap && width > 0 && lineW + g.advance > width && i > start && !IsSpace(g)) {
            // Looks back for the last allowed break and falls back to i, in the middle of a word.
            // With glyphs 10 wide and a width of 50, "aaa bbb" overflows at index 5; the space at
            // 3 makes b 4, so the lines are "aaa " and "bbb".
            size_t b = i;
            for (size_t k = i; k > start; --k)
                if (IsSpace(scratch_[k - 1]) || IsWideGlyph(scratch_[k - 1]) || IsWideGlyph(scratch_[k])) {
                    b = k;
                    break;
                }
            lines.push_back({start, b});
            start = b;
            lineW = 0;
            // The glyphs carried over to the new line already take room; the current one is added
            // below.
            for (size_t k = b; k < i; ++k) lineW += scratch_[k].advance;
        }
        lineW += g.advance;
    }
    // Added even when nothing is left, so an empty label still has one line and a height.
    lines.push_back({start, scratch_.size()});

    // Pass 3: place the lines in the rectangle.
    UIRect rect;
    if (RectTransform* rt = rectTransform()) rect = rt->rect();
    float total = 0;
    for (auto& ln : lines) {
        float ms = 0;
        for (size_t k = ln.first; k < ln.end; ++k) ms = std::max(ms, scratch_[k].size);
        // A line is as high as its largest glyph, an empty one as high as the base size. The
        // placing loop below must use the same rule, or centred and bottom-aligned text would miss
        // its place.
        total += fm.LineHeight(ln.first == ln.end ? baseSize : ms) * lineSpacing;
    }
    // Relies on the order of TextAlignment, three per row: Center is 4, giving column 1 and row 1;
    // BottomLeft is 6, giving column 0 and row 2.
    int col = int(alignment) % 3, row = int(alignment) / 3;  // 0 left/top, 1 centre, 2 right/bottom
    // y is the top of the next line and falls as lines are placed. A block 100 high centred on 0
    // starts at 50.
    float y = row == 0 ? rect.yMax() : (row == 1 ? rect.center().y + total * 0.5f : rect.yMin() + total);
    out.clear();
    ReserveRounded(out, scratch_.size());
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
    RectTransform* rt = rectTransform();
    const UIRect rect = rt ? rt->rect() : UIRect{};
    // Part of the key, so a change of font metrics causes a new layout though the label itself is
    // unchanged.
    const unsigned metrics = FontMetrics::Version();
    const LayoutKey& k = layoutKey_;
    const bool same = laidOut_ && rect == k.rect && fontSize == k.fontSize && minFontSize == k.minFontSize &&
                      lineSpacing == k.lineSpacing && alignment == k.alignment && wordWrap == k.wrap &&
                      richText == k.rich && color == k.color && metrics == k.metrics && text == k.source;
    if (!same) {
        float w, h;
        // The first layout is at full size to learn the width. If text at size 40 takes 300 in a
        // box of 240, it is laid out once more at 32.
        Layout(rect.width, rect.height, wordWrap, fontSize, glyphs_, w, h);
        // Too wide for its box: the same text again, smaller in proportion (never below the floor).
        if (minFontSize > 0 && !wordWrap && rect.width > 0 && w > rect.width && fontSize > minFontSize)
            Layout(rect.width, rect.height, false, std::max(minFontSize, fontSize * rect.width / w), glyphs_, w, h);
        // The key keeps its string's room: a counter rewritten every frame allocates nothing here.
        layoutKey_.source.assign(text);
        layoutKey_.rect = rect;
        // The key holds the size asked for, not the shrunken one; otherwise a shrunken label would
        // be laid out again on every call.
        layoutKey_.fontSize = fontSize;
        layoutKey_.minFontSize = minFontSize;
        layoutKey_.lineSpacing = lineSpacing;
        layoutKey_.alignment = alignment;
        layoutKey_.wrap = wordWrap;
        layoutKey_.rich = richText;
        layoutKey_.color = color;
        layoutKey_.metrics = metrics;
        laidOut_ = true;
    }
    return glyphs_;
}

// Runs a full layout on each call, at fontSize without shrinking. measured_ takes the glyphs, so
// those cached by glyphs() stay valid.
float Text::preferredWidth() const {
    float w, h;
    Layout(0, 0, false, fontSize, measured_, w, h);
    return w;
}

float Text::preferredHeight() const {
    float w, h;
    Layout(0, 0, false, fontSize, measured_, w, h);
    return h;
}

// A new field that changes how the label looks needs a line here, and also a place in LayoutKey if
// Layout reads it.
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
