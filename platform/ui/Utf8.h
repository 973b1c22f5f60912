#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// UTF-8 helpers. Broken sequences decode as U+FFFD, one byte at a time, so nothing is skipped
// silently and decoding always moves forward.
class Utf8 {
  public:
    static constexpr char32_t kReplacement = 0xFFFD;
    // Decodes the code point at byte i and moves i past it. i must be < s.size().
    static char32_t Next(std::string_view s, size_t& i);
    static void Append(std::string& out, char32_t cp);
    static size_t CodePointCount(std::string_view s);
    // Length in UTF-16 code units (what many text APIs call the string's length).
    static size_t Utf16Length(std::string_view s);
    // East Asian wide characters (CJK ideographs, kana, hangul, full-width forms and punctuation).
    static bool IsWide(char32_t cp);
};

}  // namespace eng
