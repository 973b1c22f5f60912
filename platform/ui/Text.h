#pragma once
// A rich-text label. Assign `text` freely: the markup is parsed again only when the text changed,
// and glyphs are laid out again only when the text, the rectangle or a style value changed.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/UIRect.h"

namespace eng {

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// One laid-out glyph or inline sprite, in the label's local space (pivot-relative).
struct TextGlyph {
    char32_t codepoint = 0;  // 0 for a sprite
    int sprite = -1;
    int run = 0;  // index into runs()
    float x = 0;  // left of the advance box
    float baseline = 0;
    float advance = 0;
    float size = 0;           // font size
    Color color{1, 1, 1, 1};  // the run's colour (or the label's), before canvas-group alpha
    int line = 0;
    UIRect box(float ascent, float descent) const { return {x, baseline - descent, advance, ascent + descent}; }
};

class Text : public Graphic {
  public:
    Text() { raycastTarget = false; }  // labels let touches through unless asked

    std::string text;
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::Center;
    bool richText = true;   // false: markup is shown as written
    bool wordWrap = false;  // break lines to the rectangle's width
    float lineSpacing = 1;  // multiplies the font's line height
    float minFontSize = 0;  // above 0: a line too wide for the rectangle shrinks, down to this size
    int font = 0;           // font number for the renderer

    // Setting the text it already shows does nothing.
    void SetText(std::string_view t) {
        if (text != t) text.assign(t);
    }

    const std::vector<TextRun>& runs() const;
    std::string plainText() const { return RichText::PlainText(runs()); }

    // Glyphs in drawing order (skipping line breaks); laid out in the current rectangle.
    const std::vector<TextGlyph>& glyphs() const;
    // Width and height the text takes without wrapping.
    float preferredWidth() const;
    float preferredHeight() const;

  protected:
    void MixLook(Digest& d) const override;

  private:
    void Layout(float width, float height, bool wrap, float baseSize, std::vector<TextGlyph>& out, float& usedW,
                float& usedH) const;

    mutable std::string parsedSource_;
    mutable bool parsedRich_ = true;
    mutable bool parsedOnce_ = false;
    mutable std::vector<TextRun> runs_;

    // What the glyphs were laid out from.
    struct LayoutKey {
        std::string source;
        UIRect rect;
        float fontSize = 0, minFontSize = 0, lineSpacing = 0;
        TextAlignment alignment = TextAlignment::Center;
        bool wrap = false, rich = true;
        Color color;
        unsigned metrics = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    mutable LayoutKey layoutKey_;
    mutable bool laidOut_ = false;
    mutable std::vector<TextGlyph> glyphs_;
    // Working room of the layout, kept between calls so that laying out allocates nothing once
    // grown to the size of the text.
    struct Line {
        size_t first, end;
    };
    mutable std::vector<TextGlyph> scratch_;
    mutable std::vector<Line> lines_;
    mutable std::vector<TextGlyph> measured_;  // preferredWidth and preferredHeight
};

}  // namespace eng
