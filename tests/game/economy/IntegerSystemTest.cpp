#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/economy/IntegerSystem.h"
#include "game/lang/Texts.h"

namespace {

// The formatter's words (the power names, "TOO MUCH") come from the shipped text tables; the
// cases read them in English unless they switch.
struct ShippedTexts : ::testing::Environment {
    void SetUp() override {
        lang::Texts::Get().LoadShipped();
        lang::Texts::Get().SetLanguage(lang::Language::English);
    }
};
const auto* const kShippedTexts = ::testing::AddGlobalTestEnvironment(new ShippedTexts);

constexpr double kInf = std::numeric_limits<double>::infinity();

// An amount whose power index is n and whose mantissa is 1.
double PowerOf1000(int n) { return 1e6 * std::pow(1000.0, n - 1); }

struct LargeCase {
    double number;
    const char* icon;
    // When true, an amount below a million keeps up to two decimals, so 1234.567 becomes "1
    // 234.57". When false it is shown whole, as "1 235".
    bool round;
    const char* expected;
};

TEST(IntegerSystemLargeFormat, ExamplesAndIcons) {
    // The rows straddle the switch to names: 999999 is still grouped digits, 1000000 is already 1
    // million. From there the mantissa has up to three decimals, so 1.234567 reads 1.235.
    const LargeCase cases[] = {
        {999999, "none", false, "999 999<color=#2AC566></color>"},
        {1000000, "coin", false, "<sprite=6> 1<color=#2AC566> millions</color>"},
        {1234567, "", false, "1.235<color=#2AC566> millions</color>"},
        {2.5e33, "", false, "2.5<color=#2AC566> decillions</color>"},
        {12, "crown", false, "<sprite=10> 12<color=#2AC566></color>"},
        {12, "gem", false, "12<color=#2AC566></color>"},  // the long form knows only coin and crown
        {12, "null", false, "12<color=#2AC566></color>"},
        {1234.567, "", true, "1 234.57<color=#2AC566></color>"},
        {1234.567, "", false, "1 235<color=#2AC566></color>"},
        {-1234567, "", false, "-1 234 567<color=#2AC566></color>"},  // negatives stay whole, no suffix
        {0, "coin", false, "<sprite=6> 0<color=#2AC566></color>"},
    };
    for (const LargeCase& c : cases)
        EXPECT_EQ(IntegerSystem::Double_LargeFormat(c.number, c.icon, c.round), c.expected)
            << c.number << " icon " << c.icon;
}

TEST(IntegerSystemLargeFormat, LatinNamesByPowerIndex) {
    // Index n stands for 1000^(n+1). The rows cover the irregular names up to 10, names joined
    // from a unit and a tens part, and those from 100 on. Index 101 is 1e306, and the next one
    // would overflow a double.
    const struct {
        int n;
        const char* name;
    } cases[] = {{1, " millions"},
                 {2, " billions"},
                 {9, " nonillions"},
                 {10, " decillions"},
                 {11, " undecillions"},
                 {12, " duodecillions"},
                 {20, " vigintillions"},
                 {37, " septetrigintallions"},
                 {99, " novenongagintallions"},
                 {100, " centillions"},
                 {101, " uncentillions"}};
    for (const auto& c : cases) {
        // Tens names ending in "a" keep it: "septe" + "triginta" + "llions".
        const std::string expected = std::string("1<color=#2AC566>") + c.name + "</color>";
        // The tiny factor keeps the amount above the power of 1000 when pow rounds down; otherwise
        // it could be read as 999.999... of the index below. It is too small to show in three
        // decimals.
        EXPECT_EQ(IntegerSystem::Double_LargeFormat(PowerOf1000(c.n) * 1.0000001, "", false), expected)
            << "n = " << c.n;
    }
}

struct ShortCase {
    double number;
    const char* icon;
    // Keeps decimals at any size: 1234.6 stays "1 234.6" and 1234567 gives "1.23 M". With both
    // flags false the mantissa is rounded whole, to "1 M".
    bool noRoundFirst;
    bool noRoundAll;
    const char* expected;
};

TEST(IntegerSystemShortFormat, ExamplesAndIcons) {
    // Spacing depends on the icon: the coin sprite touches the number, while the other three are
    // followed by a space.
    const ShortCase cases[] = {
        {1234567, "", false, false, "1 M"},
        {1234567, "", false, true, "1.23 M"},
        {1234567, "", true, false, "1.23 M"},
        {1234.6, "", true, false, "1 234.6"},
        {1234.6, "", false, false, "1 235"},
        {1234.6, "", false, true, "1 235"},  // _noRound_all keeps decimals only from a million on
        {12, "coin", false, false, "<sprite=6>12"},
        {12, "gem", false, false, "<sprite=14> 12"},
        {12, "crown", false, false, "<sprite=10> 12"},
        {12, "archPoint", false, false, "<sprite=15> 12"},
        {12, "Coin", false, false, "12"},  // icon names are exact
        {12, "null", false, false, "12"},
        {-5, "", false, false, "-5"},
    };
    for (const ShortCase& c : cases)
        EXPECT_EQ(IntegerSystem::Double_ShortFormat(c.number, c.icon, c.noRoundFirst, c.noRoundAll), c.expected)
            << c.number << " icon " << c.icon;
}

TEST(IntegerSystemShortFormat, SuffixesByPowerIndex) {
    // Suffixes are case-sensitive: index 4 is "q" and index 5 is "Q".
    const struct {
        int n;
        const char* suffix;
    } cases[] = {{1, " M"},  {2, " B"},   {3, " T"},   {4, " q"},   {5, " Q"},    {9, " N"},
                 {10, " D"}, {11, " uD"}, {12, " dD"}, {25, " QV"}, {100, " ce"}, {101, " uce"}};
    for (const auto& c : cases)
        EXPECT_EQ(IntegerSystem::Double_ShortFormat(PowerOf1000(c.n) * 1.0000001, "", false, false),
                  std::string("1") + c.suffix)
            << "n = " << c.n;
}

TEST(IntegerSystemFormat, PositiveInfinityIsTooMuchWithoutIcon) {
    // The icon and the rounding flags are passed on purpose, to show that none of them affects the
    // text for infinity.
    EXPECT_EQ(IntegerSystem::Double_LargeFormat(kInf, "coin", true), "TOO MUCH");
    EXPECT_EQ(IntegerSystem::Double_ShortFormat(kInf, "gem", true, true), "TOO MUCH");
}

// The same rules in Chinese: the power is said as a power of ten, and the overflow in words.
TEST(IntegerSystemFormat, WordsFollowTheLanguage) {
    const struct {
        lang::Language language;
        double number;
        const char* large;
        const char* tooMuch;
    } cases[] = {
        {lang::Language::English, 1234567, "1.235<color=#2AC566> millions</color>", "TOO MUCH"},
        {lang::Language::English, 2.5e33, "2.5<color=#2AC566> decillions</color>", "TOO MUCH"},
        {lang::Language::Chinese, 1234567, "1.235<color=#2AC566> ×10^6</color>", "太多了"},
        {lang::Language::Chinese, 2.5e33, "2.5<color=#2AC566> ×10^33</color>", "太多了"},
        {lang::Language::Chinese, 999999, "999 999<color=#2AC566></color>", "太多了"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(lang::Code(c.language)) + " " + std::to_string(c.number));
        lang::Texts::Get().SetLanguage(c.language);
        EXPECT_EQ(IntegerSystem::Double_LargeFormat(c.number, "", false), c.large);
        EXPECT_EQ(IntegerSystem::Double_LargeFormat(kInf, "coin", true), c.tooMuch);
        EXPECT_EQ(IntegerSystem::Double_ShortFormat(kInf, "gem", true, true), c.tooMuch);
        EXPECT_EQ(IntegerSystem::FormatGrouped(-kInf, 0, IntegerSystem::Rounding::nearest),
                  std::string("-") + c.tooMuch);
    }
    lang::Texts::Get().SetLanguage(lang::Language::English);
}

TEST(IntegerSystemFormat, LargestDoubleUsesTheHundredsBranch) {
    // 1.797e308: power index 101 ("uncentillions" / " uce"), mantissa 179.769...
    EXPECT_EQ(IntegerSystem::Double_ShortFormat(std::numeric_limits<double>::max(), "", false, false), "180 uce");
}

// The last shown digit is rounded to nearest with halves away from zero, from the amount's own
// decimal digits; printf's round-half-to-even must not show through.
TEST(IntegerSystemNumberText, RoundingHalvesAwayFromZero) {
    // 2.675 and 1.005 are stored slightly below their written value, so rounding the exact binary
    // value would give 2.67 and 1. Grouping has to follow rounding, since 999.9995 carries into a
    // fourth digit. Trailing zeros are dropped, and a negative that rounds to zero loses its sign.
    const struct {
        double value;
        int decimals;
        const char* expected;
    } cases[] = {
        {0.5, 0, "1"},          {1.5, 0, "2"},
        {2.5, 0, "3"},          {-2.5, 0, "-3"},
        {0.125, 2, "0.13"},     {0.375, 2, "0.38"},
        {2.675, 2, "2.68"},     {1.005, 2, "1.01"},
        {1.0005, 3, "1.001"},   {2.4999, 0, "2"},
        {0.0049, 2, "0"},       {-0.004, 2, "0"},
        {999.9995, 3, "1 000"}, {999999.5, 0, "1 000 000"},
        {1234.5, 0, "1 235"},   {699.9999955296516, 2, "700"},
        {1.10, 2, "1.1"},       {100, 2, "100"},
        {1000, 0, "1 000"},     {12345678, 0, "12 345 678"},
        {0.1 + 0.2, 2, "0.3"},  {-0.0, 2, "0"},
        {5e-324, 3, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntegerSystem::FormatGrouped(c.value, c.decimals), c.expected)
            << "value " << c.value << " with " << c.decimals << " decimals";
}

TEST(IntegerSystemNumberText, NotANumberIsShownAsZero) {
    // Unlike infinity, this value keeps its icon, so the player sees an ordinary zero balance.
    EXPECT_EQ(IntegerSystem::Double_ShortFormat(std::nan(""), "coin", false, false), "<sprite=6>0");
}

TEST(IntegerSystemDigits, LeastSignificantFirst) {
    // Zero still yields one digit, so the list is not empty and its first element can be read.
    EXPECT_EQ(IntegerSystem::Digits(0), (std::vector<int32_t>{0}));
    EXPECT_EQ(IntegerSystem::Digits(7), (std::vector<int32_t>{7}));
    EXPECT_EQ(IntegerSystem::Digits(120), (std::vector<int32_t>{0, 2, 1}));
    EXPECT_EQ(IntegerSystem::Digits(101), (std::vector<int32_t>{1, 0, 1}));
    // A negative input gives the same list as zero, so a caller cannot tell the two apart by the
    // result.
    EXPECT_EQ(IntegerSystem::Digits(-3), (std::vector<int32_t>{0}));  // no digits for a negative number
}

}  // namespace

namespace {

// Prices and balances are read, compared and paid in whole units, rounded down; float noise
// under a whole number counts as that number.
TEST(IntegerSystemWhole, RoundsDownForgivingSinglePrecisionNoise) {
    const struct {
        double amount, whole;
    } cases[] = {
        {33.8, 33},
        {double(20.0f * 1.69f), 33},  // 33.799999...
        {43.94, 43},
        {699.9999955296516, 700},  // a tenth off 1 000 three times, in single precision
        {double(26.0f) - 2e-6, 26},
        {25.99, 25},
        {0.5, 0},
        {0, 0},
        {-0.5, -1},
        {999999.9, 999999},  // forgiving is bounded: never a tenth of a coin
        {1e9 - 0.004, 1e9},
        {999999999.5, 999999999},
        {1e15 + 0.5, 1e15},
    };
    for (const auto& c : cases) EXPECT_EQ(IntegerSystem::Whole(c.amount), c.whole) << c.amount;
    EXPECT_EQ(IntegerSystem::Whole(kInf), kInf);
}

TEST(IntegerSystemWhole, AffordableExactlyWhenTheShownBalanceCoversTheShownPrice) {
    const struct {
        double balance, price;
        bool canPay;
        double charge;
    } cases[] = {
        {33.5, 33.8, true, 33},                 // reads 33 and 33: bought for 33
        {32.99, 33.8, false, 0},                // reads 32 and 33
        {33, 33, true, 33},                     // exactly
        {699.9999995, 700, true, 699.9999995},  // noise under the price: taken to zero, not below
        {1e30, kInf, false, 0},                 // "TOO MUCH" is never paid
        {100, -5, false, 0},                    // nor a negative price
        {std::nan(""), 1, false, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntegerSystem::CanPay(c.balance, c.price), c.canPay) << c.balance << " for " << c.price;
        if (c.canPay) {
            EXPECT_EQ(IntegerSystem::Charge(c.balance, c.price), c.charge) << c.balance << " for " << c.price;
            EXPECT_GE(c.balance - IntegerSystem::Charge(c.balance, c.price), 0);
        }
    }
}

// From a million on only a mantissa shows: balances cut down, prices rounded up, so a shown
// balance at least the shown price means the price is covered.
TEST(IntegerSystemWhole, BalanceAndPriceTexts) {
    const struct {
        double amount;
        const char* balance;  // short form, gems
        const char* price;    // short form, coins
        const char* counter;  // long form, coins
    } cases[] = {
        {33.8, "<sprite=14> 33", "<sprite=6>33", "<sprite=6> 33<color=#2AC566></color>"},
        {999999.9, "<sprite=14> 999 999", "<sprite=6>999 999", "<sprite=6> 999 999<color=#2AC566></color>"},
        {1239999, "<sprite=14> 1.23 M", "<sprite=6>1.24 M", "<sprite=6> 1.239<color=#2AC566> millions</color>"},
        {1230000, "<sprite=14> 1.23 M", "<sprite=6>1.23 M", "<sprite=6> 1.23<color=#2AC566> millions</color>"},
        {kInf, "TOO MUCH", "TOO MUCH", "TOO MUCH"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IntegerSystem::Balance_ShortFormat(c.amount, "gem"), c.balance) << c.amount;
        EXPECT_EQ(IntegerSystem::Price_ShortFormat(c.amount, "coin"), c.price) << c.amount;
        EXPECT_EQ(IntegerSystem::Balance_LargeFormat(c.amount, "coin"), c.counter) << c.amount;
    }
}

}  // namespace
