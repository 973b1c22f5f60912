/*
 * Holds the achievement identifiers as compile-time string views, checks their lengths while
 * compiling and copies them into the public string vectors at program start. Lookups then go
 * through two static tables of pointers to those vectors: LvlUpList goes by catalogue type, Lists
 * by declaration order with the kind and type of each list. All walks Lists and so follows its
 * order. Catalogue order and declaration order differ, and nothing but care keeps the two tables
 * in agreement.
 */
#include "game/progression/GPGSIds.h"

#include <string_view>
#include <vector>

// The game service issues one identifier per achievement, 18 characters each: ORVALE_ACH_, the list
// in the order declared (L00..L13) and the entry within it (E00..). They are what the service keeps
// the player's progress under, so they never change once shipped.
namespace {

// The level-up lists hold eight entries each. The L number is the list's place in declaration
// order, not its catalogue type: the vineyard list is L04 but belongs to type 5.
constexpr std::array<std::string_view, 8> k_achievement_lvl_up_houses = {
    "ORVALE_ACH_L00_E00", "ORVALE_ACH_L00_E01", "ORVALE_ACH_L00_E02", "ORVALE_ACH_L00_E03",
    "ORVALE_ACH_L00_E04", "ORVALE_ACH_L00_E05", "ORVALE_ACH_L00_E06", "ORVALE_ACH_L00_E07"};
constexpr std::array<std::string_view, 8> k_achievement_lvl_up_forests = {
    "ORVALE_ACH_L01_E00", "ORVALE_ACH_L01_E01", "ORVALE_ACH_L01_E02", "ORVALE_ACH_L01_E03",
    "ORVALE_ACH_L01_E04", "ORVALE_ACH_L01_E05", "ORVALE_ACH_L01_E06", "ORVALE_ACH_L01_E07"};
constexpr std::array<std::string_view, 8> k_achievement_lvl_up_wheat_farms = {
    "ORVALE_ACH_L02_E00", "ORVALE_ACH_L02_E01", "ORVALE_ACH_L02_E02", "ORVALE_ACH_L02_E03",
    "ORVALE_ACH_L02_E04", "ORVALE_ACH_L02_E05", "ORVALE_ACH_L02_E06", "ORVALE_ACH_L02_E07"};
constexpr std::array<std::string_view, 8> k_achievement_lvl_up_water = {
    "ORVALE_ACH_L03_E00", "ORVALE_ACH_L03_E01", "ORVALE_ACH_L03_E02", "ORVALE_ACH_L03_E03",
    "ORVALE_ACH_L03_E04", "ORVALE_ACH_L03_E05", "ORVALE_ACH_L03_E06", "ORVALE_ACH_L03_E07"};
constexpr std::array<std::string_view, 8> k_achievement_lvl_up_vineyard = {
    "ORVALE_ACH_L04_E00", "ORVALE_ACH_L04_E01", "ORVALE_ACH_L04_E02", "ORVALE_ACH_L04_E03",
    "ORVALE_ACH_L04_E04", "ORVALE_ACH_L04_E05", "ORVALE_ACH_L04_E06", "ORVALE_ACH_L04_E07"};
constexpr std::array<std::string_view, 8> k_achievement_lvl_up_silver_mines = {
    "ORVALE_ACH_L05_E00", "ORVALE_ACH_L05_E01", "ORVALE_ACH_L05_E02", "ORVALE_ACH_L05_E03",
    "ORVALE_ACH_L05_E04", "ORVALE_ACH_L05_E05", "ORVALE_ACH_L05_E06", "ORVALE_ACH_L05_E07"};
constexpr std::array<std::string_view, 8> k_achievement_lvl_up_corn_farms = {
    "ORVALE_ACH_L06_E00", "ORVALE_ACH_L06_E01", "ORVALE_ACH_L06_E02", "ORVALE_ACH_L06_E03",
    "ORVALE_ACH_L06_E04", "ORVALE_ACH_L06_E05", "ORVALE_ACH_L06_E06", "ORVALE_ACH_L06_E07"};
constexpr std::array<std::string_view, 8> k_achievement_lvl_up_gold_mines = {
    "ORVALE_ACH_L07_E00", "ORVALE_ACH_L07_E01", "ORVALE_ACH_L07_E02", "ORVALE_ACH_L07_E03",
    "ORVALE_ACH_L07_E04", "ORVALE_ACH_L07_E05", "ORVALE_ACH_L07_E06", "ORVALE_ACH_L07_E07"};
constexpr std::array<std::string_view, 8> k_achievement_lvl_up_coal_mines = {
    "ORVALE_ACH_L08_E00", "ORVALE_ACH_L08_E01", "ORVALE_ACH_L08_E02", "ORVALE_ACH_L08_E03",
    "ORVALE_ACH_L08_E04", "ORVALE_ACH_L08_E05", "ORVALE_ACH_L08_E06", "ORVALE_ACH_L08_E07"};
constexpr std::array<std::string_view, 8> k_achievement_lvl_up_industry = {
    "ORVALE_ACH_L09_E00", "ORVALE_ACH_L09_E01", "ORVALE_ACH_L09_E02", "ORVALE_ACH_L09_E03",
    "ORVALE_ACH_L09_E04", "ORVALE_ACH_L09_E05", "ORVALE_ACH_L09_E06", "ORVALE_ACH_L09_E07"};
constexpr std::array<std::string_view, 8> k_achievement_lvl_up_apple_orchard = {
    "ORVALE_ACH_L10_E00", "ORVALE_ACH_L10_E01", "ORVALE_ACH_L10_E02", "ORVALE_ACH_L10_E03",
    "ORVALE_ACH_L10_E04", "ORVALE_ACH_L10_E05", "ORVALE_ACH_L10_E06", "ORVALE_ACH_L10_E07"};
constexpr std::array<std::string_view, 8> k_achievement_lvl_up_cows_pasture = {
    "ORVALE_ACH_L11_E00", "ORVALE_ACH_L11_E01", "ORVALE_ACH_L11_E02", "ORVALE_ACH_L11_E03",
    "ORVALE_ACH_L11_E04", "ORVALE_ACH_L11_E05", "ORVALE_ACH_L11_E06", "ORVALE_ACH_L11_E07"};
// Seven entries, one fewer than a level-up list, so an index that is valid there can be out of
// range here.
constexpr std::array<std::string_view, 7> k_achievement_build_groups = {
    "ORVALE_ACH_L12_E00", "ORVALE_ACH_L12_E01", "ORVALE_ACH_L12_E02", "ORVALE_ACH_L12_E03",
    "ORVALE_ACH_L12_E04", "ORVALE_ACH_L12_E05", "ORVALE_ACH_L12_E06"};
constexpr std::array<std::string_view, 12> k_achievement_unlock_tiles = {
    "ORVALE_ACH_L13_E00", "ORVALE_ACH_L13_E01", "ORVALE_ACH_L13_E02", "ORVALE_ACH_L13_E03",
    "ORVALE_ACH_L13_E04", "ORVALE_ACH_L13_E05", "ORVALE_ACH_L13_E06", "ORVALE_ACH_L13_E07",
    "ORVALE_ACH_L13_E08", "ORVALE_ACH_L13_E09", "ORVALE_ACH_L13_E10", "ORVALE_ACH_L13_E11"};

// Runs at compile time over one list and gives false at the first entry of another length. Length
// is all it compares, so uniqueness and numbering have to be kept by whoever edits the lists.
template <size_t N>
constexpr bool AllOfLength(const std::array<std::string_view, N>& _ids) {
    for (std::string_view id : _ids)
        if (id.size() != GPGSIds::kIdLength) return false;
    return true;
}

// Each list needs its own assertion, so a new list needs a line here too. The check also catches a
// list with too few entries: an array declared with 8 but given 7 ends in an empty view of length
// 0, and the build stops.
static_assert(AllOfLength(k_achievement_lvl_up_houses));
static_assert(AllOfLength(k_achievement_lvl_up_forests));
static_assert(AllOfLength(k_achievement_lvl_up_wheat_farms));
static_assert(AllOfLength(k_achievement_lvl_up_water));
static_assert(AllOfLength(k_achievement_lvl_up_vineyard));
static_assert(AllOfLength(k_achievement_lvl_up_silver_mines));
static_assert(AllOfLength(k_achievement_lvl_up_corn_farms));
static_assert(AllOfLength(k_achievement_lvl_up_gold_mines));
static_assert(AllOfLength(k_achievement_lvl_up_coal_mines));
static_assert(AllOfLength(k_achievement_lvl_up_industry));
static_assert(AllOfLength(k_achievement_lvl_up_apple_orchard));
static_assert(AllOfLength(k_achievement_lvl_up_cows_pasture));
static_assert(AllOfLength(k_achievement_build_groups));
static_assert(AllOfLength(k_achievement_unlock_tiles));

// Copies the views into strings that own their text. The braces pick the vector's iterator-range
// constructor, because an iterator over string views does not convert to a string and so cannot be
// taken as an element.
std::vector<std::string> ToList(const auto& _ids) { return {_ids.begin(), _ids.end()}; }

}  // namespace

// These vectors are filled during dynamic initialization, while the arrays they copy from are
// compile-time constants and already in place. Static initializers in other source files must not
// read the vectors, since the order between source files is not fixed.
const std::vector<std::string> GPGSIds::achievement_lvl_up_houses = ToList(k_achievement_lvl_up_houses);
const std::vector<std::string> GPGSIds::achievement_lvl_up_forests = ToList(k_achievement_lvl_up_forests);
const std::vector<std::string> GPGSIds::achievement_lvl_up_wheat_farms = ToList(k_achievement_lvl_up_wheat_farms);
const std::vector<std::string> GPGSIds::achievement_lvl_up_water = ToList(k_achievement_lvl_up_water);
const std::vector<std::string> GPGSIds::achievement_lvl_up_vineyard = ToList(k_achievement_lvl_up_vineyard);
const std::vector<std::string> GPGSIds::achievement_lvl_up_silver_mines = ToList(k_achievement_lvl_up_silver_mines);
const std::vector<std::string> GPGSIds::achievement_lvl_up_corn_farms = ToList(k_achievement_lvl_up_corn_farms);
const std::vector<std::string> GPGSIds::achievement_lvl_up_gold_mines = ToList(k_achievement_lvl_up_gold_mines);
const std::vector<std::string> GPGSIds::achievement_lvl_up_coal_mines = ToList(k_achievement_lvl_up_coal_mines);
const std::vector<std::string> GPGSIds::achievement_lvl_up_industry = ToList(k_achievement_lvl_up_industry);
const std::vector<std::string> GPGSIds::achievement_lvl_up_apple_orchard = ToList(k_achievement_lvl_up_apple_orchard);
const std::vector<std::string> GPGSIds::achievement_lvl_up_cows_pasture = ToList(k_achievement_lvl_up_cows_pasture);
const std::vector<std::string> GPGSIds::achievement_build_groups = ToList(k_achievement_build_groups);
const std::vector<std::string> GPGSIds::achievement_unlock_tiles = ToList(k_achievement_unlock_tiles);

// Looks the type up in a table of pointers, so the result stays valid for the whole run and the
// caller must not delete it. Type 4 gives the apple orchard list, whose identifiers carry L10;
// type 5 gives the vineyard list with L04.
const std::vector<std::string>* GPGSIds::LvlUpList(int32_t _type) {
    // By catalogue type: houses, forest, wheat, water, apple, wine, factory, coal, corn, silver,
    // cows, gold.
    static const std::array<const std::vector<std::string>*, kTypes> kByType = {
        &achievement_lvl_up_houses,       &achievement_lvl_up_forests,       &achievement_lvl_up_wheat_farms,
        &achievement_lvl_up_water,        &achievement_lvl_up_apple_orchard, &achievement_lvl_up_vineyard,
        &achievement_lvl_up_industry,     &achievement_lvl_up_coal_mines,    &achievement_lvl_up_corn_farms,
        &achievement_lvl_up_silver_mines, &achievement_lvl_up_cows_pasture,  &achievement_lvl_up_gold_mines};
    // The test has to come before the cast: -1 turned into size_t would be a huge index. It also
    // makes the -1 that Lists() gives to the lists without a type come back as null.
    if (_type < 0 || _type >= kTypes) return nullptr;
    return kByType[size_t(_type)];
}

// The last column must name the same type under which LvlUpList finds the list: silver mines stand
// sixth here with type 9, and entry 9 of that table is the silver mines list.
const std::array<GPGSIds::ListInfo, 14>& GPGSIds::Lists() {
    using K = Kind;
    // The outer braces belong to std::array and the inner ones to the array inside it. The
    // declared size must match the number of rows: a row too few would still compile and leave a
    // last entry with null ids, which All() would dereference.
    static const std::array<ListInfo, 14> kLists = {{
        {"achievement_lvl_up_houses", &achievement_lvl_up_houses, K::levelUp, 0},
        {"achievement_lvl_up_forests", &achievement_lvl_up_forests, K::levelUp, 1},
        {"achievement_lvl_up_wheat_farms", &achievement_lvl_up_wheat_farms, K::levelUp, 2},
        {"achievement_lvl_up_water", &achievement_lvl_up_water, K::levelUp, 3},
        {"achievement_lvl_up_vineyard", &achievement_lvl_up_vineyard, K::levelUp, 5},
        {"achievement_lvl_up_silver_mines", &achievement_lvl_up_silver_mines, K::levelUp, 9},
        {"achievement_lvl_up_corn_farms", &achievement_lvl_up_corn_farms, K::levelUp, 8},
        {"achievement_lvl_up_gold_mines", &achievement_lvl_up_gold_mines, K::levelUp, 11},
        {"achievement_lvl_up_coal_mines", &achievement_lvl_up_coal_mines, K::levelUp, 7},
        {"achievement_lvl_up_industry", &achievement_lvl_up_industry, K::levelUp, 6},
        {"achievement_lvl_up_apple_orchard", &achievement_lvl_up_apple_orchard, K::levelUp, 4},
        {"achievement_lvl_up_cows_pasture", &achievement_lvl_up_cows_pasture, K::levelUp, 10},
        {"achievement_build_groups", &achievement_build_groups, K::buildGroups, -1},
        {"achievement_unlock_tiles", &achievement_unlock_tiles, K::unlockTiles, -1},
    }};
    return kLists;
}

// Builds a new vector of copies on each call, so a caller that needs it often should keep the
// result. With twelve lists of 8, then 7 and 12, it holds 115 strings: the build-group identifiers
// start at index 96 and the unlock-tile ones at 103.
std::vector<std::string> GPGSIds::All() {
    std::vector<std::string> all;
    for (const ListInfo& l : Lists()) all.insert(all.end(), l.ids->begin(), l.ids->end());
    return all;
}
