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

namespace {
// Glyphs half as wide as their size: a smaller font takes less room.
class ProportionalMetrics : public FixedMetrics {
  public:
    float Advance(char32_t cp, float size) const override { return cp == '\n' ? 0 : size * 0.5f; }
};
}  // namespace

TEST_F(TextLayout, ALineTooWideShrinksToItsBoxButNotBelowTheFloor) {
    ProportionalMetrics proportional;
    FontMetrics::Install(&proportional);
    // The label is 200 wide at size 20: 20 glyphs fit, 30 take 300.
    struct Case {
        const char* text;
        float floor, size, width;
    } cases[] = {
        {"aaaaaaaaaaaaaaaaaaaa", 8, 20, 200},                  // fits: unchanged
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 8, 40.f / 3, 200},  // shrinks to fit exactly
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 16, 16, 240},       // held at the floor
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 0, 20, 300},        // no floor set: never shrinks
    };
    for (auto& c : cases) {
        Text* t = Label(c.text, TextAlignment::Left);
        t->minFontSize = c.floor;
        const auto& g = t->glyphs();
        ASSERT_FALSE(g.empty());
        EXPECT_FLOAT_EQ(g[0].size, c.size) << c.text << " floor " << c.floor;
        EXPECT_NEAR(g.back().x + g.back().advance - g[0].x, c.width, 1e-3) << c.text << " floor " << c.floor;
    }
    // Changing the floor lays the text out again.
    Text* t = Label("aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", TextAlignment::Left);
    EXPECT_FLOAT_EQ(t->glyphs()[0].size, 20);
    t->minFontSize = 8;
    EXPECT_FLOAT_EQ(t->glyphs()[0].size, 40.f / 3);
}
