#include "UiFixture.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Text.h"

using namespace eng;

namespace {
// Every glyph 10 units wide at any size, so positions are easy to predict.
class FixedMetrics : public FontMetrics {
  public:
    float Advance(char32_t cp, float) const override { return cp == '\n' ? 0 : 10; }
    float SpriteAdvance(int, float) const override { return 20; }
    float Ascent(float size) const override { return size; }
    float LineHeight(float size) const override { return size; }
};
}  // namespace

class TextLayout : public UiFixture {
  protected:
    FixedMetrics metrics;
    void SetUp() override { FontMetrics::Install(&metrics); }
    void TearDown() override { FontMetrics::Install(nullptr); }
    Text* Label(const char* s, TextAlignment a) {
        Text* t = UIBuilder::NewText(root, "Label", {}, {200, 100}, s, 20);
        t->alignment = a;
        return t;
    }
};

TEST_F(TextLayout, AlignmentPlacesTheFirstGlyph) {
    // The label spans x -100..100 around its pivot; "<sprite=3>12" is 40 units wide.
    struct Case {
        TextAlignment a;
        float firstX;
    } cases[] = {{TextAlignment::Left, -100}, {TextAlignment::Center, -20}, {TextAlignment::Right, 60}};
    for (auto& c : cases) {
        Text* t = Label("<sprite=3>12", c.a);
        const auto& g = t->glyphs();
        ASSERT_EQ(g.size(), 3u);
        EXPECT_EQ(g[0].sprite, 3);
        EXPECT_FLOAT_EQ(g[0].x, c.firstX);
        EXPECT_FLOAT_EQ(g[1].x, c.firstX + 20);
        EXPECT_EQ(g[2].codepoint, U'2');
    }
}

TEST_F(TextLayout, RelaysOutWhenTheTextChanges) {
    Text* t = Label("ab", TextAlignment::Left);
    EXPECT_EQ(t->glyphs().size(), 2u);
    t->text = "金币<size=50%>不足";
    const auto& g = t->glyphs();
    ASSERT_EQ(g.size(), 4u);
    EXPECT_EQ(g[0].codepoint, U'金');
    EXPECT_FLOAT_EQ(g[3].size, 10);
}

TEST_F(TextLayout, WrapsAtSpacesAndHardBreaks) {
    Text* t = Label("aaaa bbbb cccc\ndd", TextAlignment::TopLeft);
    t->rectTransform()->sizeDelta = {100, 100};  // ten glyphs per line
    t->wordWrap = true;
    const auto& g = t->glyphs();
    int lines = 0;
    for (auto& x : g) lines = std::max(lines, x.line + 1);
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(g.back().codepoint, U'd');
    EXPECT_EQ(g.back().line, 2);
    EXPECT_FLOAT_EQ(g[10].x, -50);  // "cccc" starts the second line at the left edge
    EXPECT_EQ(g[10].codepoint, U'c');
}
