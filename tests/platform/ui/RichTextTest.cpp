/*
 * Checks the parser that splits label markup into text and sprite runs, and the UTF-8 helpers
 * beside it. Describe turns the parsed runs into a short string, so that a table can pair each
 * input with its expected result on one line. Valid tags set colour and size for the runs that
 * follow, and anything malformed must come out as literal text. Broken bytes are tested too, since
 * decoding has to move forward on them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/ui/RichText.h"
#include "platform/ui/Utf8.h"

using namespace eng;

namespace {

// Runs as a compact string: T[text] for text, S3 for sprite 3; a colour as #rrggbb and a size
// other than the label's as x0.6 or =40 before the bracket.
std::string Describe(const std::vector<TextRun>& runs) {
    std::string s;
    for (auto& r : runs) {
        if (!s.empty()) s += ' ';
        s += r.kind == TextRun::Kind::Sprite ? "S" + std::to_string(r.sprite) : "T";
        // Channels are rounded to the nearest byte. Alpha is left out, so #00ff0080 is shown as
        // #00ff00.
        if (r.hasColor) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "#%02x%02x%02x", int(r.color.r * 255 + 0.5f), int(r.color.g * 255 + 0.5f),
                          int(r.color.b * 255 + 0.5f));
            s += buf;
        }
        // Scale 1 with offset 0 is the label's own size and prints nothing. Scale 0 means the
        // offset alone is the size, as with =40.
        if (r.sizeScale != 1 || r.sizeOffset != 0) {
            char buf[32];
            if (r.sizeScale == 0) std::snprintf(buf, sizeof buf, "=%g", r.sizeOffset);
            else std::snprintf(buf, sizeof buf, "x%g%s", r.sizeScale, r.sizeOffset != 0 ? "+" : "");
            s += buf;
        }
        if (r.kind == TextRun::Kind::Text) s += "[" + r.text + "]";
    }
    return s;
}

struct Case {
    const char* input;
    const char* runs;
};

}  // namespace

TEST(RichText, ParsesTagsAndShowsAnythingMalformedAsWritten) {
    // Nested sizes multiply: 50% inside 50% gives x0.25, and 50% inside an absolute 40 gives =20.
    // Tag names ignore case, <br> becomes a newline within the run, and a tag left unclosed lasts
    // to the end of the input.
    const Case cases[] = {
        {"", ""},
        {"+4<sprite=2>", "T[+4] S2"},
        {"<sprite=12>1.5K", "S12 T[1.5K]"},
        {"12<size=60%>/24", "T[12] Tx0.6[/24]"},
        {"<color=#FF0000>red</color> ok", "T#ff0000[red] T[ ok]"},
        {"<COLOR=#00ff0080>a</Color>", "T#00ff00[a]"},
        {"<color=red>a<br>b", "T#ff0000[a\nb]"},
        {"<size=50%><size=50%>a</size>b</size>c", "Tx0.25[a] Tx0.5[b] T[c]"},
        {"<size=40>a<size=50%>b</size></size>", "T=40[a] T=20[b]"},
        {"<color=#FFFFFF><sprite=1></color>", "S1#ffffff"},
        // Malformed or unknown: literal.
        {"<sprite=abc>", "T[<sprite=abc>]"},
        {"<sprite=>x", "T[<sprite=>x]"},
        {"<sprite=-1>", "T[<sprite=-1>]"},
        {"unclosed <sprite=1", "T[unclosed <sprite=1]"},
        {"<<sprite=1>", "T[<] S1"},
        {"a < b > c", "T[a < b > c]"},
        {"</color>x", "T[</color>x]"},
        {"<color=#GG0000>x</color>", "T[<color=#GG0000>x</color>]"},
        {"<size=abc%>x</size>", "T[<size=abc%>x</size>]"},
        {"<b>bold</b>", "T[<b>bold</b>]"},
        {"<>", "T[<>]"},
        // Chinese and trailing blanks are kept byte for byte.
        {"金币太多,建立银行来收集更多           ", "T[金币太多,建立银行来收集更多           ]"},
        {" 不够的 coins", "T[ 不够的 coins]"},
        {"<color=#FF0000>宝石不足   </color>", "T#ff0000[宝石不足   ]"},
    };
    // One vector serves all the rows, so Parse has to replace the old runs and not append to them.
    std::vector<TextRun> runs;
    for (auto& c : cases) {
        RichText::Parse(c.input, runs);
        EXPECT_EQ(Describe(runs), c.runs) << "input: " << c.input;
    }
}

TEST(RichText, PlainTextDropsMarkup) {
    std::vector<TextRun> runs;
    RichText::Parse("<sprite=0>12<size=60%>/24</size>", runs);
    // A sprite becomes U+FFFC, the object replacement character. The literal is split because a
    // hex escape would otherwise swallow the digits of "12".
    EXPECT_EQ(RichText::PlainText(runs),
              "\xEF\xBF\xBC"
              "12/24");
}

TEST(RichText, BrokenUtf8NeitherCrashesNorStalls) {
    std::string bad = "\xff\xfe<sprite=1>\xe4\xb8";  // stray bytes and a cut-off character
    std::vector<TextRun> runs;
    RichText::Parse(bad, runs);
    EXPECT_EQ(Describe(runs), "T[\xff\xfe] S1 T[\xe4\xb8]");
    // Each stray or cut-off byte counts as one: 2 before the tag, 10 characters of tag and 2 after
    // it.
    EXPECT_EQ(Utf8::CodePointCount(bad), 2u + 10u + 2u);
    size_t i = 0;
    EXPECT_EQ(Utf8::Next(bad, i), Utf8::kReplacement);
    // Moving on by one byte after a bad one is what lets a loop over Next reach the end.
    EXPECT_EQ(i, 1u);
}

TEST(Utf8, CountsLikeTheTextApisDo) {
    // Four Chinese characters and four spaces: 16 bytes, but 8 code points, and 8 UTF-16 units as
    // well.
    EXPECT_EQ(Utf8::CodePointCount("金币不足    "), 8u);
    EXPECT_EQ(Utf8::Utf16Length("金币不足    "), 8u);
    EXPECT_EQ(Utf8::Utf16Length("a\xF0\x9F\x98\x80"), 3u);  // an emoji takes two UTF-16 units
    std::string round;
    Utf8::Append(round, 0x91D1);
    EXPECT_EQ(round, "金");
}
