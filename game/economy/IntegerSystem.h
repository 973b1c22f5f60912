#pragma once
// Every amount shown to the player goes through here: the amount is divided down to a mantissa
// below one thousand (amounts below one million stay whole), printed with a space between groups
// of three digits, and followed by the name of its power of a thousand. The long form spells the
// Latin name in a colour tag, the short form appends a suffix of one to five letters. Both can put
// the currency's sprite tag in front.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class IntegerSystem {
  public:
    // Long form: "<sprite=6> 1.235<color=#2AC566> millions</color>".
    static std::string Double_LargeFormat(double _number, std::string_view _icon, bool _round);
    // Short form: "<sprite=14> 1.23 M".
    static std::string Double_ShortFormat(double _number, std::string_view _icon, bool _noRound_first,
                                          bool _noRound_all);
    // Decimal digits of a non-negative number, least significant first; 0 gives {0}.
    static std::vector<int32_t> Digits(int32_t number);

    // The number text of the custom patterns "#,0.###" (3), "#,0.##" (2) and "#,0." (0): at most
    // `maxDecimals` decimals, trailing zeros and a bare point dropped, groups of three digits
    // separated by a space, the last shown digit rounded to nearest with halves away from zero.
    static std::string FormatGrouped(double value, int maxDecimals);

    // Eight tables of ten slots, slot 0 empty; slot k is used for digit k of the power index.
    using Table = std::array<std::string_view, 10>;
    static constexpr Table prefixesSingleArray_short{"", "M", "B", "T", "q", "Q", "s", "S", "O", "N"};
    static constexpr Table prefixesUnitsArray_short{"", "u", "d", "t", "q", "Q", "s", "S", "o", "n"};
    static constexpr Table prefixesTensArray_short{"", "D", "V", "T", "q", "Q", "s", "S", "O", "N"};
    static constexpr Table prefixeshundredsArray_short{"",     "ce",  "du",  "tre",  "quad",
                                                       "quin", "ses", "sep", "octi", "non"};
    static constexpr Table prefixesSingleArray{"",       "mi",    "bi",    "tri",  "quadri",
                                               "quinti", "sexti", "septi", "octi", "noni"};
    static constexpr Table prefixesUnitsArray{"",     "un",  "duo",   "tre",  "quattuor",
                                              "quin", "sex", "septe", "octo", "nove"};
    static constexpr Table prefixesTensArray{
        "",          "deci",        "viginti",   "triginta",  "quadraginta", "quinquaginta",
        "sexaginta", "septuaginta", "octoginta", "nongaginta"};
    static constexpr Table prefixeshundredsArray{"",          "centi",    "ducenti",     "trecenti",   "quadringenti",
                                                 "quingenti", "sescenti", "septingenti", "octingenti", "nongenti"};
};
