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

//
// Each text comes in two calls: one returning a new string, and one writing into a string the
// caller keeps (its old text replaced), which allocates nothing once the string has grown to the
// size of its texts: what a counter rewritten every frame uses.
class IntegerSystem {
  public:
    // Long form: "<sprite=6> 1.235<color=#2AC566> millions</color>".
    static std::string Double_LargeFormat(double _number, std::string_view _icon, bool _round) {
        std::string s;
        Double_LargeFormat(s, _number, _icon, _round);
        return s;
    }
    static void Double_LargeFormat(std::string& _out, double _number, std::string_view _icon, bool _round);
    // Short form: "<sprite=14> 1.23 M".
    static std::string Double_ShortFormat(double _number, std::string_view _icon, bool _noRound_first,
                                          bool _noRound_all) {
        std::string s;
        Double_ShortFormat(s, _number, _icon, _noRound_first, _noRound_all);
        return s;
    }
    static void Double_ShortFormat(std::string& _out, double _number, std::string_view _icon, bool _noRound_first,
                                   bool _noRound_all);
    // Decimal digits of a non-negative number, least significant first; 0 gives {0}.
    static std::vector<int32_t> Digits(int32_t number);

    // How the last shown digit is rounded: to nearest (halves away from zero), or always down or
    // always up in magnitude.
    enum class Rounding { nearest, down, up };
    // The number text of the custom patterns "#,0.###" (3), "#,0.##" (2) and "#,0." (0): at most
    // `maxDecimals` decimals, trailing zeros and a bare point dropped, groups of three digits
    // separated by a space, the last shown digit rounded as `rounding` says.
    static std::string FormatGrouped(double value, int maxDecimals, Rounding rounding = Rounding::nearest);
    // The same appended to `out`.
    static void AppendGrouped(std::string& out, double value, int maxDecimals, Rounding rounding = Rounding::nearest);

    // ---- Whole amounts: the one rule for every price and balance the player reads and pays ----
    //
    // Coins, crowns and gems are shown, compared and charged in whole units. The stored values
    // keep their fractions (productions and price multipliers are floats, and saves may hold
    // fractional coins) and the price formulas stay as they are: only what the player reads and
    // pays is rounded, and always the player's way, down.
    //  - Whole(x): x rounded down to a whole unit, after forgiving the last digits of single
    //    precision, so a tenth off 1 000 three times (699.99999553) is the 700 the player expects.
    //    A price of 33.8 shows and costs 33; a balance of 43.94 shows 43.
    //  - CanPay(balance, price): the whole balance covers the whole price. Both are whole, so this
    //    holds exactly when the balance covers what is charged: a player who sees enough can buy,
    //    one who sees too little cannot.
    //  - Charge(balance, price): what to take off the balance for a price CanPay allowed: the
    //    whole price, never more than the balance holds (so it never drops below zero).
    //  - The texts: below a million the whole number; from a million on only a mantissa shows
    //    ("1.23 M"), so a balance's mantissa is cut down to the shown digit and a price's rounded
    //    up: "enough" on screen still means enough.
    static double Whole(double _amount);
    static bool CanPay(double _balance, double _price);
    static double Charge(double _balance, double _price);
    // A balance or an amount received: short form ("<sprite=14> 12", "1.23 M"), or the long form
    // of the coin counter ("<sprite=6> 1.234<color=#2AC566> millions</color>").
    static std::string Balance_ShortFormat(double _amount, std::string_view _icon) {
        std::string s;
        Balance_ShortFormat(s, _amount, _icon);
        return s;
    }
    static std::string Balance_LargeFormat(double _amount, std::string_view _icon) {
        std::string s;
        Balance_LargeFormat(s, _amount, _icon);
        return s;
    }
    static void Balance_ShortFormat(std::string& _out, double _amount, std::string_view _icon);
    static void Balance_LargeFormat(std::string& _out, double _amount, std::string_view _icon);
    // A price, in the short form ("<sprite=6>33").
    static std::string Price_ShortFormat(double _price, std::string_view _icon) {
        std::string s;
        Price_ShortFormat(s, _price, _icon);
        return s;
    }
    static void Price_ShortFormat(std::string& _out, double _price, std::string_view _icon);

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
