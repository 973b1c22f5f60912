/*
 * Splits marked-up text into styled runs and sprite runs, and joins runs back into plain text.
 * Parse keeps the text since the last accepted tag pending; an accepted tag flushes it in the old
 * style, then the new style is read from the tops of the colour and size stacks. A tag that is
 * unknown, or whose value does not parse, stays in the text as written. The stacks and output runs
 * are reused from call to call, so each call clears or overwrites what the last one left.
 */
#include "platform/ui/RichText.h"

#include <cstdlib>

#include "platform/ui/Utf8.h"

namespace eng {
namespace {

// ASCII only, whatever the locale; the bytes of multi-byte UTF-8 characters pass unchanged.
char Lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::string_view Unquote(std::string_view s) {
    s = Trim(s);
    // Removes one pair of quotes, and only if both ends match; the size check keeps a single quote
    // character from counting as both.
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front())
        s = s.substr(1, s.size() - 2);
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A plain decimal number with an optional sign and fraction; false for anything else.
bool ParseNumber(std::string_view s, float& out) {
    if (s.empty() || s.size() > 16) return false;
    size_t i = 0;
    if (s[0] == '+' || s[0] == '-') ++i;
    bool digits = false, dot = false;
    for (size_t k = i; k < s.size(); ++k) {
        if (s[k] >= '0' && s[k] <= '9') digits = true;
        else if (s[k] == '.' && !dot) dot = true;
        else return false;
    }
    // Turns away a lone sign or dot, which the loop lets through.
    if (!digits) return false;
    // strtof needs a terminator, which a string_view does not promise. The limit of 16 characters
    // above leaves room for it.
    char tmp[20];
    s.copy(tmp, s.size());
    tmp[s.size()] = 0;
    out = std::strtof(tmp, nullptr);
    return true;
}

bool ParseSpriteIndex(std::string_view s, int& out) {
    s = Unquote(s);
    // Nine digits give at most 999999999, which fits a 32-bit int, so the loop cannot overflow.
    if (s.empty() || s.size() > 9) return false;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    return true;
}

// A size as a factor plus an offset. An absolute size is {0, n}; a percentage scales both parts,
// so 50% inside +4 turns {1, 4} into {0.5, 2}.
struct SizeState {
    float scale = 1, offset = 0;
};

}  // namespace

// Leaves out untouched when it returns false.
bool RichText::ParseColor(std::string_view v, Color& out) {
    v = Unquote(v);
    if (!v.empty() && v[0] == '#') {
        std::string_view h = v.substr(1);
        int d[8] = {};
        if (h.size() != 3 && h.size() != 4 && h.size() != 6 && h.size() != 8) return false;
        for (size_t i = 0; i < h.size(); ++i)
            if ((d[i] = HexDigit(h[i])) < 0) return false;
        auto byte = [&](int hi, int lo) { return float(hi * 16 + lo) / 255.0f; };
        // Short forms double each digit: #F80 reads as FF, 88, 00, giving 1, 136/255 and 0.
        // Without alpha digits the colour is opaque.
        if (h.size() <= 4) {
            out = {byte(d[0], d[0]), byte(d[1], d[1]), byte(d[2], d[2]), h.size() == 4 ? byte(d[3], d[3]) : 1.0f};
        } else {
            out = {byte(d[0], d[1]), byte(d[2], d[3]), byte(d[4], d[5]), h.size() == 8 ? byte(d[6], d[7]) : 1.0f};
        }
        return true;
    }
    static const struct {
        const char* name;
        unsigned rgb;
    } kNamed[] = {{"black", 0x000000}, {"white", 0xFFFFFF},  {"red", 0xFF0000},    {"green", 0x00FF00},
                  {"blue", 0x0000FF},  {"yellow", 0xFFFF00}, {"orange", 0xFF8000}, {"purple", 0xA020F0}};
    for (auto& n : kNamed)
        if (EqualsNoCase(v, n.name)) {
            out = Color::FromHex(n.rgb);
            return true;
        }
    return false;
}

void RichText::Parse(std::string_view src, std::vector<TextRun>& out) {
    // The runs already in `out` are written over, keeping their strings' room, and the tag stacks
    // are kept between calls: parsing a text of the same shape again allocates nothing.
    size_t used = 0;
    // The reference lasts until the next call, which may grow the vector and move its runs.
    auto next = [&]() -> TextRun& {
        if (used == out.size()) out.emplace_back();
        return out[used++];
    };
    static std::vector<Color> colors;  // kept between layouts (the interface has one thread)
    static std::vector<SizeState> sizes;
    colors.clear();
    sizes.clear();
    TextRun style;  // the current style (text empty)

    // Must follow each change to the stacks. Reading the tops is what makes a closing tag return
    // to the enclosing style.
    auto restyle = [&]() {
        style.hasColor = !colors.empty();
        style.color = colors.empty() ? Color{1, 1, 1, 1} : colors.back();
        style.sizeScale = sizes.empty() ? 1.0f : sizes.back().scale;
        style.sizeOffset = sizes.empty() ? 0.0f : sizes.back().offset;
    };
    auto addText = [&](std::string_view t) {
        if (t.empty()) return;
        // Joins text whose style did not really change: "a<color=red></color>b" ends up as one
        // run, "ab".
        if (used > 0 && out[used - 1].kind == TextRun::Kind::Text && out[used - 1].SameStyle(style)) {
            out[used - 1].text.append(t);
            return;
        }
        TextRun& r = next();
        // A reused run still holds the values of an earlier parse, so they are set again here.
        r.kind = TextRun::Kind::Text;
        r.sprite = style.sprite;
        r.hasColor = style.hasColor;
        r.color = style.color;
        r.sizeScale = style.sizeScale;
        r.sizeOffset = style.sizeOffset;
        r.text.assign(t);
    };

    // Text from literalStart up to i has been scanned but not yet added to a run.
    size_t i = 0, literalStart = 0;
    while (i < src.size()) {
        if (src[i] != '<') {
            ++i;
            continue;
        }
        size_t close = src.find('>', i + 1);
        size_t nextOpen = src.find('<', i + 1);
        // In "a < b <br>" the first '<' meets another '<' before any '>', so it is plain text and
        // the real tag is still found.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            ++i;  // a lone '<': literal
            continue;
        }
        std::string_view body = src.substr(i + 1, close - i - 1);
        std::string_view name = body, value;
        bool hasValue = false;
        if (size_t eq = body.find('='); eq != std::string_view::npos) {
            name = Trim(body.substr(0, eq));
            value = Trim(body.substr(eq + 1));
            hasValue = true;
        } else {
            name = Trim(body);
        }

        bool handled = false;
        TextRun sprite;
        bool isSprite = false;
        if (hasValue && EqualsNoCase(name, "sprite")) {
            int idx;
            if (ParseSpriteIndex(value, idx)) {
                isSprite = true;
                sprite = style;
                sprite.kind = TextRun::Kind::Sprite;
                sprite.sprite = idx;
                handled = true;
            }
        } else if (hasValue && EqualsNoCase(name, "color")) {
            Color c;
            if (ParseColor(value, c)) {
                colors.push_back(c);
                handled = true;
            }
        } else if (!hasValue && EqualsNoCase(name, "/color")) {
            // A closing tag with nothing open is not handled and therefore shows up in the text.
            if (!colors.empty()) {
                colors.pop_back();
                handled = true;
            }
        } else if (hasValue && EqualsNoCase(name, "size")) {
            std::string_view v = Unquote(value);
            SizeState cur = sizes.empty() ? SizeState{} : sizes.back();
            float n;
            if (!v.empty() && v.back() == '%') {
                if (ParseNumber(v.substr(0, v.size() - 1), n) && n >= 0) {
                    sizes.push_back({cur.scale * n / 100.0f, cur.offset * n / 100.0f});
                    handled = true;
                }
            } else if (ParseNumber(v, n)) {
                // The sign decides the meaning: "+5" adds to the size in force, while "5" replaces
                // it. ParseNumber has already refused an empty string, so v[0] exists.
                if (v[0] == '+' || v[0] == '-')
                    sizes.push_back({cur.scale, cur.offset + n});  // relative to the size in force
                else sizes.push_back({0, n});
                handled = true;
            }
        } else if (!hasValue && EqualsNoCase(name, "/size")) {
            if (!sizes.empty()) {
                sizes.pop_back();
                handled = true;
            }
        } else if (!hasValue && EqualsNoCase(name, "br")) {
            // The style stays the same, so the line break joins the run before it and no restyle
            // is needed.
            addText(src.substr(literalStart, i - literalStart));
            addText("\n");
            literalStart = i = close + 1;
            continue;
        }

        if (!handled) {
            // literalStart stays where it is, so the tag's characters remain part of the pending
            // text.
            ++i;  // shown as written
            continue;
        }
        // Flushed before restyle, because the text in front of the tag belongs to the old style.
        addText(src.substr(literalStart, i - literalStart));
        if (isSprite) {
            next() = sprite;  // its empty text keeps the room the run had
        }
        restyle();
        literalStart = i = close + 1;
    }
    addText(src.substr(literalStart));
    // Drops runs left over from a longer earlier text.
    out.resize(used);
}

std::string RichText::PlainText(const std::vector<TextRun>& runs) {
    std::string s;
    for (auto& r : runs) {
        // Each sprite becomes one U+FFFC, Unicode's object replacement character, so it keeps a
        // place in the plain text.
        if (r.kind == TextRun::Kind::Text) s += r.text;
        else Utf8::Append(s, 0xFFFC);
    }
    return s;
}

}  // namespace eng
