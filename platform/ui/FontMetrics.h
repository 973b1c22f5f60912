#pragma once
// Glyph measures used to lay out labels. The renderer installs metrics taken from its real font so
// that headless layout and drawing agree; until then an estimate stands in (wide characters one
// em, others a little over half, inline sprites one em).
namespace eng {

class FontMetrics {
  public:
    virtual ~FontMetrics() = default;
    // Horizontal advance of a code point at a font size, in the label's units.
    virtual float Advance(char32_t cp, float size) const;
    virtual float SpriteAdvance(int /*sprite*/, float size) const { return size; }
    virtual float Ascent(float size) const { return size * 0.8f; }
    virtual float Descent(float size) const { return size * 0.2f; }  // positive, below the baseline
    virtual float LineHeight(float size) const { return size * 1.2f; }

    // The metrics labels use. Null restores the estimate. The object must outlive its use.
    static void Install(const FontMetrics* m);
    static const FontMetrics& Current();
    static unsigned Version();  // changes on every Install, so cached layouts know to redo
};

}  // namespace eng
