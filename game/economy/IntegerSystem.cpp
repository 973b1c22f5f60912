#include "game/economy/IntegerSystem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "game/lang/Texts.h"
#include "platform/services/Log.h"

namespace {

// The shortest decimal digits that read back as exactly `x` (x > 0, finite): x = 0.d0 d1 d2 ... x
// 10^(exp10 + 1), that is digit i stands for 10^(exp10 - i). Rounding the shown digit from these
// digits (and not from the binary value) makes 2.675 show as 2.68, as the player typed it.
struct DecimalDigits {
    char digits[24] = {};  // a double never needs more than 17
    int count = 0;
    int exp10 = 0;
};

void ShortestDigits(double x, DecimalDigits& d) {
    char buf[64];
    // A double never needs more than 17 significant digits; the correctly rounded 15-digit text is
    // the shortest one padded with zeros whenever the shortest has 15 digits or fewer.
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, x);
        if (precision == 17 || std::strtod(buf, nullptr) == x) break;
    }
    d.count = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9' && d.count < int(sizeof d.digits)) d.digits[d.count++] = *p;
    d.exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
    while (d.count > 1 && d.digits[d.count - 1] == '0') --d.count;
}

// Appends digits with a space between groups of three.
void AppendDigitGroups(std::string& out, std::string_view integerDigits) {
    const size_t n = integerDigits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(' ');
        out.push_back(integerDigits[i]);
    }
}

// Divides the amount down to a mantissa below one thousand: n = 1 for millions, 2 for billions...
void PowerIndex(double number, int32_t& n, double& m) {
    n = 0;
    m = number;
    if (m >= 1000000.0) {
        m = m / 1000000.0;
        n = 1;
        while (m >= 1000.0) {
            m = m / 1000.0;
            n = n + 1;
        }
    }
}

// What an amount past every power name reads (positive infinity).
const std::string& TooMuch() { return lang::T("number.tooMuch"); }

}  // namespace

std::vector<int32_t> IntegerSystem::Digits(int32_t number) {
    if (number < 0) {
        eng::Log::Warning("IntegerSystem::Digits: negative number " + std::to_string(number) +
                          " has no digits, using 0");
        return {0};
    }
    std::vector<int32_t> digits;
    do {
        digits.push_back(number % 10);
        number /= 10;
    } while (number > 0);
    return digits;
}

std::string IntegerSystem::FormatGrouped(double value, int maxDecimals, Rounding rounding) {
    std::string out;
    AppendGrouped(out, value, maxDecimals, rounding);
    return out;
}

void IntegerSystem::AppendGrouped(std::string& out, double value, int maxDecimals, Rounding rounding) {
    if (std::isnan(value)) {
        eng::Log::Warning("IntegerSystem: an amount is not a number; shown as 0");
        out += '0';
        return;
    }
    if (std::isinf(value)) {
        if (value < 0) out += '-';
        out += TooMuch();
        return;
    }
    if (maxDecimals < 0) maxDecimals = 0;
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) {
        out += '0';
        return;
    }

    DecimalDigits d;
    ShortestDigits(magnitude, d);
    const int hi = d.exp10 > 0 ? d.exp10 : 0;  // highest place shown
    const int lo = -maxDecimals;               // lowest place shown
    auto digitAt = [&](int place) -> int {
        const int i = d.exp10 - place;
        return i >= 0 && i < d.count ? d.digits[i] - '0' : 0;
    };

    // places hi..lo, most significant first; one spare slot in front for a carry. Kept between
    // calls, so that a counter written every frame allocates nothing (the game formats numbers on
    // its one thread; a thread-local string here made the leak checker crash at exit).
    static std::string places;
    places.assign(size_t(hi - lo + 2), '0');
    for (int q = hi; q >= lo; --q) places[size_t(hi - q + 1)] = char('0' + digitAt(q));
    bool carry = false;
    switch (rounding) {
        case Rounding::nearest: carry = digitAt(lo - 1) >= 5; break;  // half or more: away from zero
        case Rounding::down: carry = false; break;
        case Rounding::up:  // anything beyond the last shown place
            carry = d.exp10 - (lo - 1) < d.count;
            break;
    }
    if (carry) {
        for (size_t k = places.size() - 1;; --k) {
            if (++places[k] <= '9') break;
            places[k] = '0';
        }
    }

    const size_t integerCount = size_t(hi + 2);  // carry slot + places hi..0
    size_t firstDigit = 0;
    while (firstDigit + 1 < integerCount && places[firstDigit] == '0') ++firstDigit;
    const std::string_view integerDigits(places.data() + firstDigit, integerCount - firstDigit);
    size_t fractionEnd = places.size();
    while (fractionEnd > integerCount && places[fractionEnd - 1] == '0') --fractionEnd;
    const std::string_view fraction(places.data() + integerCount, fractionEnd - integerCount);

    // An amount that rounds to zero is shown as "0", never "-0".
    if (negative && (integerDigits != "0" || !fraction.empty())) out.push_back('-');
    AppendDigitGroups(out, integerDigits);
    if (!fraction.empty()) {
        out.push_back('.');
        out += fraction;
    }
}

namespace {

// The name of the power of a thousand `n` (1 for millions), built one part per digit of `n`. The
// long form ("mi", "decil"...) goes into the player's language's pattern with the power of ten
// (English " {0}llions", other languages the power of ten); the short form (" M", " Dc") as it is.
void AppendPowerName(std::string& out, int32_t n, const IntegerSystem::Table& single, const IntegerSystem::Table& units,
                     const IntegerSystem::Table& tens, const IntegerSystem::Table& hundreds, bool longForm) {
    if (n < 1 || n > 999) return;
    static std::string prefix;  // kept between calls: a counter written every frame allocates nothing
    prefix.clear();
    if (n <= 9) {
        prefix += single[size_t(n)];
    } else {
        prefix += units[size_t(n % 10)];
        prefix += tens[size_t(n / 10 % 10)];
        if (n >= 100) prefix += hundreds[size_t(n / 100)];
    }
    if (!longForm) {
        out += ' ';
        out += prefix;
        return;
    }
    char power[16];
    const auto written = std::to_chars(power, power + sizeof power, 3 * n + 3);
    lang::AppendFill(out, lang::T("number.powerName"), {prefix, std::string_view(power, size_t(written.ptr - power))});
}

// The two forms of an amount: the long one ("1.5<color> millions</color>", the icons of coins and
// crowns before it) and the short one ("1.5 M", the icons of every currency).
enum class Form { large, small };

void AppendAmount(std::string& out, Form _form, double _number, std::string_view _icon, int _wholeDecimals,
                  int _mantissaDecimals, IntegerSystem::Rounding _rounding) {
    using IS = IntegerSystem;
    if (std::isinf(_number) && _number > 0) {
        out = TooMuch();
        return;
    }
    out.clear();
    const bool large = _form == Form::large;
    if (_icon == "coin") out += large ? "<sprite=6> " : "<sprite=6>";
    else if (_icon == "crown") out += "<sprite=10> ";
    else if (!large && _icon == "gem") out += "<sprite=14> ";
    else if (!large && _icon == "archPoint") out += "<sprite=15> ";

    int32_t n = 0;
    double m = 0;
    PowerIndex(_number, n, m);
    const int decimals = n >= 1 ? _mantissaDecimals : _wholeDecimals;
    IS::AppendGrouped(out, m, decimals, _rounding);
    if (large) {
        out += "<color=#2AC566>";
        AppendPowerName(out, n, IS::prefixesSingleArray, IS::prefixesUnitsArray, IS::prefixesTensArray,
                        IS::prefixeshundredsArray, true);
        out += "</color>";
    } else {
        AppendPowerName(out, n, IS::prefixesSingleArray_short, IS::prefixesUnitsArray_short,
                        IS::prefixesTensArray_short, IS::prefixeshundredsArray_short, false);
    }
}

void LargeForm(std::string& out, double _number, std::string_view _icon, int _wholeDecimals, int _mantissaDecimals,
               IntegerSystem::Rounding _rounding) {
    AppendAmount(out, Form::large, _number, _icon, _wholeDecimals, _mantissaDecimals, _rounding);
}

void ShortForm(std::string& out, double _number, std::string_view _icon, int _wholeDecimals, int _mantissaDecimals,
               IntegerSystem::Rounding _rounding) {
    AppendAmount(out, Form::small, _number, _icon, _wholeDecimals, _mantissaDecimals, _rounding);
}

// Single precision carries about seven significant digits: what lies within two of its steps of a
// whole number is that whole number; never more than a hundredth of a coin is forgiven.
constexpr double kFloatNoise = 2.5e-7;
constexpr double kLeastNoise = 1e-6;
constexpr double kMostNoise = 0.01;

}  // namespace

void IntegerSystem::Double_LargeFormat(std::string& out, double _number, std::string_view _icon, bool _round) {
    LargeForm(out, _number, _icon, _round ? 2 : 0, 3, Rounding::nearest);
}

void IntegerSystem::Double_ShortFormat(std::string& out, double _number, std::string_view _icon, bool _noRound_first,
                                       bool _noRound_all) {
    ShortForm(out, _number, _icon, _noRound_first ? 2 : 0, (_noRound_first || _noRound_all) ? 2 : 0, Rounding::nearest);
}

double IntegerSystem::Whole(double _amount) {
    if (!std::isfinite(_amount)) return _amount;
    const double nearest = std::round(_amount);
    const double noise = std::clamp(std::fabs(_amount) * kFloatNoise, kLeastNoise, kMostNoise);
    return std::fabs(_amount - nearest) <= noise ? nearest : std::floor(_amount);
}

bool IntegerSystem::CanPay(double _balance, double _price) {
    const double price = Whole(_price);
    // An overflowing ("TOO MUCH") or broken price is never affordable, nor a negative one.
    if (!std::isfinite(price) || price < 0 || std::isnan(_balance)) return false;
    return Whole(_balance) >= price;
}

double IntegerSystem::Charge(double _balance, double _price) {
    const double price = Whole(_price);
    if (!std::isfinite(price) || price <= 0) return 0;
    // A balance a hair under the price (forgiven by Whole) is taken to exactly zero.
    return std::min(price, std::max(_balance, 0.0));
}

void IntegerSystem::Balance_ShortFormat(std::string& out, double _amount, std::string_view _icon) {
    ShortForm(out, Whole(_amount), _icon, 0, 2, Rounding::down);
}

void IntegerSystem::Balance_LargeFormat(std::string& out, double _amount, std::string_view _icon) {
    LargeForm(out, Whole(_amount), _icon, 0, 3, Rounding::down);
}

void IntegerSystem::Price_ShortFormat(std::string& out, double _price, std::string_view _icon) {
    ShortForm(out, Whole(_price), _icon, 0, 2, Rounding::up);
}
