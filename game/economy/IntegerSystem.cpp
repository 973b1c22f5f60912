#include "game/economy/IntegerSystem.h"

#include <algorithm>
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
    std::string digits;
    int exp10 = 0;
};

DecimalDigits ShortestDigits(double x) {
    char buf[64];
    // A double never needs more than 17 significant digits; the correctly rounded 15-digit text is
    // the shortest one padded with zeros whenever the shortest has 15 digits or fewer.
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision - 1, x);
        if (precision == 17 || std::strtod(buf, nullptr) == x) break;
    }
    DecimalDigits d;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
    d.exp10 = *p == 'e' ? std::atoi(p + 1) : 0;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

std::string GroupThousands(const std::string& integerDigits) {
    std::string out;
    const size_t n = integerDigits.size();
    for (size_t i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out.push_back(' ');
        out.push_back(integerDigits[i]);
    }
    return out;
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

// The long name of the power n (the Latin prefix built by the rules, "mi", "decil"...), in the
// player's language: English "millions", "decillions"; other languages say the power of ten.
std::string PowerName(const std::string& latinPrefix, int32_t n) {
    return lang::Fill(lang::T("number.powerName"), {latinPrefix, std::to_string(3 * n + 3)});
}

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
    if (std::isnan(value)) {
        eng::Log::Warning("IntegerSystem: an amount is not a number; shown as 0");
        return "0";
    }
    if (std::isinf(value)) return value > 0 ? TooMuch() : "-" + TooMuch();
    if (maxDecimals < 0) maxDecimals = 0;
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) return "0";

    const DecimalDigits d = ShortestDigits(magnitude);
    const int hi = d.exp10 > 0 ? d.exp10 : 0;  // highest place shown
    const int lo = -maxDecimals;               // lowest place shown
    auto digitAt = [&](int place) -> int {
        const int i = d.exp10 - place;
        return i >= 0 && i < int(d.digits.size()) ? d.digits[size_t(i)] - '0' : 0;
    };

    // places hi..lo, most significant first; one spare slot in front for a carry
    std::vector<int> places(size_t(hi - lo + 2), 0);
    for (int q = hi; q >= lo; --q) places[size_t(hi - q + 1)] = digitAt(q);
    bool carry = false;
    switch (rounding) {
        case Rounding::nearest: carry = digitAt(lo - 1) >= 5; break;  // half or more: away from zero
        case Rounding::down: carry = false; break;
        case Rounding::up:  // anything beyond the last shown place
            carry = d.exp10 - (lo - 1) < int(d.digits.size());
            break;
    }
    if (carry) {
        for (size_t k = places.size() - 1;; --k) {
            if (++places[k] < 10) break;
            places[k] = 0;
        }
    }

    const size_t integerCount = size_t(hi + 2);  // carry slot + places hi..0
    std::string integerDigits;
    for (size_t k = 0; k < integerCount; ++k)
        if (!integerDigits.empty() || places[k] != 0) integerDigits.push_back(char('0' + places[k]));
    if (integerDigits.empty()) integerDigits = "0";
    std::string fraction;
    for (size_t k = integerCount; k < places.size(); ++k) fraction.push_back(char('0' + places[k]));
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();

    std::string out;
    // An amount that rounds to zero is shown as "0", never "-0".
    if (negative && (integerDigits != "0" || !fraction.empty())) out.push_back('-');
    out += GroupThousands(integerDigits);
    if (!fraction.empty()) {
        out.push_back('.');
        out += fraction;
    }
    return out;
}

namespace {

std::string LargeForm(double _number, std::string_view _icon, int _wholeDecimals, int _mantissaDecimals,
                      IntegerSystem::Rounding _rounding) {
    using IS = IntegerSystem;
    std::string iconText;
    if (_icon == "coin") iconText = "<sprite=6> ";
    else if (_icon == "crown") iconText = "<sprite=10> ";

    if (std::isinf(_number) && _number > 0) return TooMuch();

    int32_t n = 0;
    double m = 0;
    PowerIndex(_number, n, m);
    const std::vector<int32_t> d = IS::Digits(n);
    std::string suffix;
    if (n >= 1 && n <= 9) {
        suffix = PowerName(std::string(IS::prefixesSingleArray[size_t(n)]), n);
    } else if (n >= 10 && n <= 99) {
        suffix = PowerName(
            std::string(IS::prefixesUnitsArray[size_t(d[0])]) + std::string(IS::prefixesTensArray[size_t(d[1])]), n);
    } else if (n >= 100 && n <= 999) {
        suffix = PowerName(std::string(IS::prefixesUnitsArray[size_t(d[0])]) +
                               std::string(IS::prefixesTensArray[size_t(d[1])]) +
                               std::string(IS::prefixeshundredsArray[size_t(d[2])]),
                           n);
    }
    const int decimals = n >= 1 ? _mantissaDecimals : _wholeDecimals;
    return iconText + IS::FormatGrouped(m, decimals, _rounding) + "<color=#2AC566>" + suffix + "</color>";
}

std::string ShortForm(double _number, std::string_view _icon, int _wholeDecimals, int _mantissaDecimals,
                      IntegerSystem::Rounding _rounding) {
    using IS = IntegerSystem;
    std::string iconText;
    if (_icon == "coin") iconText = "<sprite=6>";
    else if (_icon == "crown") iconText = "<sprite=10> ";
    else if (_icon == "gem") iconText = "<sprite=14> ";
    else if (_icon == "archPoint") iconText = "<sprite=15> ";

    if (std::isinf(_number) && _number > 0) return TooMuch();

    int32_t n = 0;
    double m = 0;
    PowerIndex(_number, n, m);
    const std::vector<int32_t> d = IS::Digits(n);
    std::string suffix;
    if (n >= 1 && n <= 9) {
        suffix = " " + std::string(IS::prefixesSingleArray_short[size_t(n)]);
    } else if (n >= 10 && n <= 99) {
        suffix = " " + std::string(IS::prefixesUnitsArray_short[size_t(d[0])]) +
                 std::string(IS::prefixesTensArray_short[size_t(d[1])]);
    } else if (n >= 100 && n <= 999) {
        suffix = " " + std::string(IS::prefixesUnitsArray_short[size_t(d[0])]) +
                 std::string(IS::prefixesTensArray_short[size_t(d[1])]) +
                 std::string(IS::prefixeshundredsArray_short[size_t(d[2])]);
    }
    const int decimals = n >= 1 ? _mantissaDecimals : _wholeDecimals;
    return iconText + IS::FormatGrouped(m, decimals, _rounding) + suffix;
}

// Single precision carries about seven significant digits: what lies within two of its steps of a
// whole number is that whole number; never more than a hundredth of a coin is forgiven.
constexpr double kFloatNoise = 2.5e-7;
constexpr double kLeastNoise = 1e-6;
constexpr double kMostNoise = 0.01;

}  // namespace

std::string IntegerSystem::Double_LargeFormat(double _number, std::string_view _icon, bool _round) {
    return LargeForm(_number, _icon, _round ? 2 : 0, 3, Rounding::nearest);
}

std::string IntegerSystem::Double_ShortFormat(double _number, std::string_view _icon, bool _noRound_first,
                                              bool _noRound_all) {
    return ShortForm(_number, _icon, _noRound_first ? 2 : 0, (_noRound_first || _noRound_all) ? 2 : 0,
                     Rounding::nearest);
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

std::string IntegerSystem::Balance_ShortFormat(double _amount, std::string_view _icon) {
    return ShortForm(Whole(_amount), _icon, 0, 2, Rounding::down);
}

std::string IntegerSystem::Balance_LargeFormat(double _amount, std::string_view _icon) {
    return LargeForm(Whole(_amount), _icon, 0, 3, Rounding::down);
}

std::string IntegerSystem::Price_ShortFormat(double _price, std::string_view _icon) {
    return ShortForm(Whole(_price), _icon, 0, 2, Rounding::up);
}
