#pragma once
// Rich-text markup of labels: <sprite=N> (an inline icon), <color=#RRGGBB> / <color=#RRGGBBAA> /
// <color=red> ... </color>, <size=60%> / <size=40> / <size=+10> ... </size>, and <br>.
// Tag names are case-insensitive. Anything else that looks like a tag (unknown names, bad values,
// a closing tag with nothing open, a '<' without '>') is shown as it is written.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace eng {

struct TextRun {
    enum class Kind : unsigned char { Text, Sprite };
    Kind kind = Kind::Text;
    std::string text;  // UTF-8, Text runs only (may hold '\n')
    int sprite = -1;   // Sprite runs only
    bool hasColor = false;
    Color color{1, 1, 1, 1};  // when hasColor; otherwise the label's colour applies
    // Font size of the run = label size x sizeScale + sizeOffset.
    float sizeScale = 1;
    float sizeOffset = 0;
    float FontSize(float base) const { return base * sizeScale + sizeOffset; }
    bool SameStyle(const TextRun& o) const {
        return hasColor == o.hasColor && (!hasColor || color == o.color) && sizeScale == o.sizeScale &&
               sizeOffset == o.sizeOffset;
    }
};

class RichText {
  public:
    // Replaces out with the runs of src. Adjacent text of the same style forms one run.
    static void Parse(std::string_view src, std::vector<TextRun>& out);
    // The text without markup; each sprite becomes U+FFFC.
    static std::string PlainText(const std::vector<TextRun>& runs);
    // Parses a colour value as used in <color=...>; false when it is not one.
    static bool ParseColor(std::string_view v, Color& out);
};

}  // namespace eng
