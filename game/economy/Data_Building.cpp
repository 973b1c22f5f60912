/*
 * Turns the catalogue's enumerations into text and back through one name table each, and picks the
 * text a player reads for an entry. Writing indexes a table and parsing searches the same table,
 * so a name that was written parses back to the value it came from.
 */
#include "game/economy/Data_Building.h"

#include "game/lang/Texts.h"

namespace {

constexpr std::array<std::string_view, 3> kCurrencyNames{"coin", "crown", "gem"};
constexpr std::array<std::string_view, 3> kBuildingTypeNames{"normal", "special", "bonus"};
// A name's place is its enumerator's number, so the order must follow the enum: "apple" at place 5
// is BonusBuildingType::apple.
constexpr std::array<std::string_view, 13> kBonusNames{"none",        "houses", "forest",   "wheat",     "water",
                                                       "apple",       "wine",   "factory",  "coal_mine", "corn",
                                                       "silver_mine", "cows",   "gold_mine"};

template <size_t N>
std::string_view NameOf(const std::array<std::string_view, N>& names, int32_t v) {
    // The sign is tested before the cast to size_t; a number outside the table gives an empty
    // view.
    return v >= 0 && size_t(v) < N ? names[size_t(v)] : std::string_view{};
}

template <size_t N, typename E>
bool Parse(const std::array<std::string_view, N>& names, std::string_view name, E& out) {
    // The match is exact and case-sensitive; when nothing matches, `out` keeps its earlier value.
    for (size_t i = 0; i < N; ++i)
        if (names[i] == name) {
            out = E(int32_t(i));
            return true;
        }
    return false;
}

}  // namespace

std::string_view Data_Building::CurrencyName(Currency c) { return NameOf(kCurrencyNames, int32_t(c)); }
std::string_view Data_Building::BuildingTypeName(BuildingType t) { return NameOf(kBuildingTypeNames, int32_t(t)); }
std::string_view Data_Building::BonusBuildingTypeName(BonusBuildingType t) { return NameOf(kBonusNames, int32_t(t)); }

bool Data_Building::ParseCurrency(std::string_view name, Currency& out) { return Parse(kCurrencyNames, name, out); }
bool Data_Building::ParseBuildingType(std::string_view name, BuildingType& out) {
    return Parse(kBuildingTypeNames, name, out);
}
bool Data_Building::ParseBonusBuildingType(std::string_view name, BonusBuildingType& out) {
    return Parse(kBonusNames, name, out);
}

const std::string& Data_Building::ShownName() const {
    const std::string key = "tile." + name;
    return lang::Texts::Get().Has(key) ? lang::T(key) : name;
}

const std::string& Data_Building::ShownDescription() const {
    const std::string key = "tile." + name + ".description";
    return lang::Texts::Get().Has(key) ? lang::T(key) : description;
}
