/*
 * Reads the three JSON files of a data directory into one EconomyContent and gives up at the first
 * problem, with a message that names the file, the entry and the fault. All three documents are
 * parsed first; then the catalogue, the economy tables and the tile shapes are filled in that
 * order, because the tile rules depend on the building types and names set by the catalogue step.
 * A last pass compares values that come from different files. The reading helpers note a problem
 * and return false or null, and their callers only pass the failure up. The lookups near the end
 * translate between entries, shapes and edge marks on the filled content.
 */
#include "game/economy/EconomyContent.h"

#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "platform/services/StrictJson.h"

#include "platform/core/AssetDir.h"

namespace {

using json = nlohmann::json;

constexpr const char* kCatalogueFile = "catalogue.json";
constexpr const char* kEconomyFile = "economy.json";
constexpr const char* kTilesFile = "tiles.json";

// Collects the first problem of one file as "<file>: <entry>: <problem>".
struct Problems {
    std::string file;
    std::string first;
    // The result is false in every case, so a check can record its problem and leave in one return
    // statement. A later call does not replace the text, which keeps the message on the cause
    // rather than on a consequence.
    bool Fail(const std::string& entry, const std::string& problem) {
        if (first.empty()) first = file + ": " + entry + ": " + problem;
        return false;
    }
};

std::string Shown(const json& v) {
    std::string s = v.dump();
    // 37 characters plus the three dots make exactly the 40 allowed, so a whole list or object
    // given in place of a number cannot flood the message.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

// Whole numbers without a trailing ".0".
std::string Number(double d) {
    // Below 1e15 a double still holds every whole number exactly and the value fits int64_t, so
    // the cast loses nothing: 12.0 prints as 12, while 1.5 goes to the JSON writer.
    if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15) return std::to_string(int64_t(d));
    return json(d).dump();
}

std::string Quoted(std::string_view key) { return "\"" + std::string(key) + "\""; }

// The data files are a few kilobytes; anything near this is not a data file.
constexpr size_t kMaxFileBytes = 4 << 20;
// The longest list of free length the loader takes (shapes, pictures, resource targets).
constexpr size_t kMaxListLength = 64;
// Price multipliers apply once per level: above this the second level's price is already absurd
// and a few more levels reach infinity.
constexpr double kMaxPriceMultiplier = 100.0;

// Problems found here concern the file as a whole, so the message carries "(file)" in the place of
// an entry name. `out` is assigned only after the text has parsed.
bool ReadDocument(const std::string& dir, const char* file, json& out, std::string& error) {
    const std::string path = dir + "/" + file;
    std::string text, why;
    if (!eng::ReadBoundedFile(path, kMaxFileBytes, text, &why)) {
        error = std::string(file) + ": (file): " + why;
        return false;
    }
    std::optional<json> doc = eng::ParseStrictJson(text, &why);
    if (!doc) {
        error = std::string(file) + ": (file): is not valid JSON: " + why;
        return false;
    }
    out = std::move(*doc);
    // The loaders look fields up by key, which needs an object; a document that is a bare list or
    // number has to end here.
    if (!out.is_object()) {
        error = std::string(file) + ": (file): must hold a JSON object at the top";
        return false;
    }
    return true;
}

// A whole number as a signed 64-bit value; nothing for other values and for unsigned values
// above the signed range (which get<int64_t>() would wrap to negative numbers).
std::optional<int64_t> WholeNumber(const json& v) {
    // The JSON library counts unsigned values as integers too, but 3.0 is a floating-point value
    // to it and gives nothing, although it is whole.
    if (!v.is_number_integer()) return std::nullopt;
    if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
        return std::nullopt;
    return v.get<int64_t>();
}

// Keys beginning with "_" are notes for the people who tune the data; any other key must be known.
bool OnlyKnownKeys(Problems& p, const json& obj, const std::string& entry,
                   std::initializer_list<std::string_view> known) {
    // An unknown key is an error because a misspelt "index" would otherwise go unnoticed, that
    // field being optional. An empty key is not a note and fails as unknown.
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        const std::string& k = it.key();
        if (!k.empty() && k[0] == '_') continue;
        bool found = false;
        for (std::string_view n : known) found = found || n == k;
        if (!found) return p.Fail(entry, "unknown field " + Quoted(k));
    }
    return true;
}

// The pointer leads into `obj` itself, so it is valid only while the document lives and stays
// unchanged; Load keeps its three documents until it returns.
const json* Field(Problems& p, const json& obj, std::string_view key, const std::string& entry) {
    auto it = obj.find(std::string(key));
    if (it == obj.end()) {
        p.Fail(entry, Quoted(key) + " is missing");
        return nullptr;
    }
    return &*it;
}

// Both limits must fit int32_t, since the range test is what makes the final cast lossless. On
// failure `out` is left as it was.
bool GetInt(Problems& p, const json& obj, std::string_view key, const std::string& entry, int64_t min, int64_t max,
            int32_t& out) {
    const json* v = Field(p, obj, key, entry);
    if (!v) return false;
    if (!v->is_number_integer()) return p.Fail(entry, Quoted(key) + " must be a whole number, got " + Shown(*v));
    // Fractions and texts were refused above with their own message, so an empty result here means
    // an unsigned value beyond the int64_t range. It is reported as out of range like any other
    // number that is too large.
    const std::optional<int64_t> i = WholeNumber(*v);
    if (!i || *i < min || *i > max)
        return p.Fail(entry, Quoted(key) + " must be between " + std::to_string(min) + " and " + std::to_string(max) +
                                 ", got " + Shown(*v));
    out = int32_t(*i);
    return true;
}

bool GetFloat(Problems& p, const json& obj, std::string_view key, const std::string& entry, double min, double max,
              float& out) {
    const json* v = Field(p, obj, key, entry);
    if (!v) return false;
    if (!v->is_number()) return p.Fail(entry, Quoted(key) + " must be a number, got " + Shown(*v));
    const double d = v->get<double>();
    // Written as a negated comparison so that a NaN, which compares false with everything, would
    // be refused as well.
    if (!(d >= min))
        return p.Fail(entry, Quoted(key) + " must be a number of at least " + Number(min) + ", got " + Shown(*v));
    if (d > max)
        return p.Fail(entry, Quoted(key) + " must be a number of at most " + Number(max) + ", got " + Shown(*v));
    // The limits were tested on the double; a value such as 1e300 must not reach this cast,
    // because it does not fit a float.
    out = float(d);
    return true;
}

bool GetString(Problems& p, const json& obj, std::string_view key, const std::string& entry, bool nonEmpty,
               std::string& out) {
    const json* v = Field(p, obj, key, entry);
    if (!v) return false;
    if (!v->is_string()) return p.Fail(entry, Quoted(key) + " must be a text, got " + Shown(*v));
    // The text is stored before the test for emptiness, so a refused empty text has already
    // replaced the old value of `out`.
    out = v->get<std::string>();
    if (nonEmpty && out.empty()) return p.Fail(entry, Quoted(key) + " must not be empty");
    return true;
}

const json* GetArray(Problems& p, const json& obj, std::string_view key, const std::string& entry) {
    const json* v = Field(p, obj, key, entry);
    if (!v) return nullptr;
    if (!v->is_array()) {
        p.Fail(entry, Quoted(key) + " must be a list, got " + Shown(*v));
        return nullptr;
    }
    return v;
}

// A list of at most kMaxListLength values.
const json* GetShortArray(Problems& p, const json& obj, std::string_view key, const std::string& entry) {
    // A null result already has its problem recorded, so it is passed on without a second message.
    // An empty list is accepted here; callers that need values test for that themselves.
    const json* v = GetArray(p, obj, key, entry);
    if (v && v->size() > kMaxListLength) {
        p.Fail(entry, Quoted(key) + " must hold at most " + std::to_string(kMaxListLength) + " values, holds " +
                          std::to_string(v->size()));
        return nullptr;
    }
    return v;
}

// A list of exactly 27 objects whose optional "index" matches its place.
const json* GetEntryList(Problems& p, const json& doc, std::string_view key) {
    const json* list = GetArray(p, doc, key, "(file)");
    if (!list) return nullptr;
    // The size is checked before the entries because the loaders index buildingsList and the price
    // tables with the places of this list.
    if (list->size() != size_t(EconomyContent::kCatalogueSize)) {
        p.Fail(std::string(key), "must hold " + std::to_string(EconomyContent::kCatalogueSize) +
                                     " entries (one per catalogue index), holds " + std::to_string(list->size()));
        return nullptr;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const json& e = (*list)[i];
        const std::string entry = std::string(key) + "[" + std::to_string(i) + "]";
        if (!e.is_object()) {
            p.Fail(entry, "must be an object, got " + Shown(e));
            return nullptr;
        }
        auto idx = e.find("index");
        // An optional without a value differs from one with a value, so "index": 4.0 or a text
        // fails too. The field catches a shifted list: if an entry is removed near the top and
        // another added at the end, the entry now at place 4 still says 5.
        if (idx != e.end() && WholeNumber(*idx) != std::optional<int64_t>(int64_t(i))) {
            p.Fail(entry, "\"index\" says " + Shown(*idx) + " but the entry stands at place " + std::to_string(i));
            return nullptr;
        }
    }
    return list;
}

// Accepts six values that are each a known mark or a production value; which of them suit a
// particular entry is for the caller to decide. On failure `out` may already hold the first few
// edges, so it must not be used then.
bool GetEdges(Problems& p, const json& v, const std::string& entry, EconomyContent::Edges& out) {
    if (!v.is_array()) return p.Fail(entry, "must be a list of 6 edge values, got " + Shown(v));
    if (v.size() != 6) return p.Fail(entry, "must have 6 edge values (one per edge), has " + std::to_string(v.size()));
    for (size_t k = 0; k < 6; ++k) {
        const json& e = v[k];
        if (!e.is_number_integer())
            return p.Fail(entry, "edge " + std::to_string(k) + " must be a whole number, got " + Shown(e));
        // An unsigned value above the signed range is no mark, whatever it wraps to.
        const int64_t x = WholeNumber(e).value_or(std::numeric_limits<int64_t>::max());
        // The marks run from kArchTowerMark up to kNoProduction and production values start at 1,
        // so 0 belongs to neither range and is refused.
        const bool mark = x >= EconomyContent::kArchTowerMark && x <= EconomyContent::kNoProduction;
        const bool production = x >= 1 && x <= EconomyContent::kMaxEdgeValue;
        if (!mark && !production)
            return p.Fail(entry, "edge " + std::to_string(k) + " has the value " + Shown(e) +
                                     "; edge values are -1 (no production), -2/-3/-4 (special marks) or 1-" +
                                     std::to_string(EconomyContent::kMaxEdgeValue) + " (catalogue index + 1)");
        out[k] = int32_t(x);
    }
    return true;
}

// Without an entry, or before its name is read, only the place is shown, as in buildings[4];
// afterwards the name follows in quotes.
std::string EntryName(const std::string& list, size_t i, const Data_Building* b) {
    std::string s = list + "[" + std::to_string(i) + "]";
    if (b && !b->name.empty()) s += " \"" + b->name + "\"";
    return s;
}

// ---- catalogue.json ----

bool LoadCatalogue(const json& doc, EconomyContent& c, Problems& p) {
    if (!OnlyKnownKeys(p, doc, "(file)", {"buildings"})) return false;
    const json* list = GetEntryList(p, doc, "buildings");
    if (!list) return false;
    // Every entry exists from the start, so the loop fills them in place through references and
    // nothing is resized under them.
    c.buildingsList.assign(size_t(EconomyContent::kCatalogueSize), Data_Building{});
    std::set<std::string> names;
    std::set<int32_t> icons;
    std::set<int32_t> bonusTypes;
    for (size_t i = 0; i < list->size(); ++i) {
        const json& e = (*list)[i];
        Data_Building& b = c.buildingsList[i];
        // The name is not known yet, so problems up to and including the name itself are reported
        // by place alone; the label is rebuilt as soon as the name is read.
        std::string entry = EntryName("buildings", i, nullptr);
        if (!OnlyKnownKeys(p, e, entry,
                           {"index", "name", "description", "icon_ID", "ui_button_img", "tiles_img", "currency",
                            "buildingType", "bonusBuildingType", "resNeededMultiplier", "actualPrice", "buyedPacks"}))
            return false;
        if (!GetString(p, e, "name", entry, true, b.name)) return false;
        entry = EntryName("buildings", i, &b);
        // insert reports false for a repeated name. Unique names also matter to
        // ArchitectsTowerIndex, which stops at the first match.
        if (!names.insert(b.name).second) return p.Fail(entry, "the name is used by an earlier entry");
        if (!GetString(p, e, "description", entry, false, b.description)) return false;
        if (!GetString(p, e, "ui_button_img", entry, true, b.ui_button_img)) return false;
        if (!GetInt(p, e, "icon_ID", entry, 0, std::numeric_limits<int32_t>::max(), b.icon_ID)) return false;
        // Currency icons are refused first, so that such a number gets the specific message and
        // does not enter the set of used icons.
        for (int32_t reserved : EconomyContent::kCurrencyIcons)
            if (b.icon_ID == reserved)
                return p.Fail(entry, "\"icon_ID\" " + std::to_string(b.icon_ID) +
                                         " is a currency icon (6 coin, 10 crown, 14 gem, 15 arch point)");
        if (!icons.insert(b.icon_ID).second)
            return p.Fail(entry, "\"icon_ID\" " + std::to_string(b.icon_ID) + " is used by an earlier entry");
        // The number of pictures cannot be judged yet, because the shapes come from another file;
        // CrossCheck compares the two counts once both are loaded.
        const json* imgs = GetShortArray(p, e, "tiles_img", entry);
        if (!imgs) return false;
        for (const json& s : *imgs) {
            if (!s.is_string() || s.get<std::string>().empty())
                return p.Fail(entry, "\"tiles_img\" must list sprite names, got " + Shown(s));
            b.tiles_img.push_back(s.get<std::string>());
        }
        // One buffer serves the three enumeration names below; each GetString either overwrites it
        // or ends the function, so no old text is parsed twice.
        std::string text;
        if (!GetString(p, e, "currency", entry, true, text)) return false;
        if (!Data_Building::ParseCurrency(text, b.currency))
            return p.Fail(entry, "\"currency\" \"" + text + "\" is not one of coin, crown, gem");
        if (!GetString(p, e, "buildingType", entry, true, text)) return false;
        if (!Data_Building::ParseBuildingType(text, b.buildingType))
            return p.Fail(entry, "\"buildingType\" \"" + text + "\" is not one of normal, special, bonus");
        if (!GetString(p, e, "bonusBuildingType", entry, true, text)) return false;
        if (!Data_Building::ParseBonusBuildingType(text, b.bonusBuildingType))
            return p.Fail(entry,
                          "\"bonusBuildingType\" \"" + text + "\" is not none or a normal type (houses ... gold_mine)");
        if (!GetInt(p, e, "resNeededMultiplier", entry, 0, 1000000, b.resNeededMultiplier)) return false;
        // Each of the two factors may be as large as a million, so their product can reach 10^12
        // and is formed in 64 bits below. 50000 packs with a multiplier of 50000 pass one by one
        // but give 2500000000 and are refused together.
        if (!GetInt(p, e, "buyedPacks", entry, 0, 1000000, b.buyedPacks)) return false;
        // The resources a pack needs are counted in 32 bits.
        if (int64_t(b.buyedPacks) * b.resNeededMultiplier > std::numeric_limits<int32_t>::max())
            return p.Fail(entry, "\"buyedPacks\" x \"resNeededMultiplier\" is " +
                                     std::to_string(int64_t(b.buyedPacks) * b.resNeededMultiplier) +
                                     ", more than 2147483647 resources");
        const json* price = Field(p, e, "actualPrice", entry);
        if (!price) return false;
        if (!price->is_number()) return p.Fail(entry, "\"actualPrice\" must be a number, got " + Shown(*price));
        // No limits are applied here: CrossCheck later demands that this number agree with the
        // price formula, which needs the tables of economy.json.
        b.actualPrice = price->get<double>();

        // The catalogue layout is fixed by the save format and the new-game unlock list:
        // 0-11 normal types, 12 tax collector, 13 bank, 14 the architect's tower, 15-26 one bonus
        // entry per normal type.
        using BT = Data_Building::BuildingType;
        const int32_t idx = int32_t(i);
        // The type follows from the place alone: 11 must be normal, 12 special and 15 bonus. The
        // value in the file is only compared with it, so a reordered catalogue fails to load.
        const BT expected = idx < EconomyContent::kNormalTypeCount   ? BT::normal
                            : idx < EconomyContent::kFirstBonusIndex ? BT::special
                                                                     : BT::bonus;
        if (b.buildingType != expected)
            return p.Fail(entry, "must be a " + std::string(Data_Building::BuildingTypeName(expected)) +
                                     " entry (0-11 normal, 12-14 special, 15-26 bonus), is " +
                                     std::string(Data_Building::BuildingTypeName(b.buildingType)));
        if (expected == BT::bonus) {
            if (b.bonusBuildingType == Data_Building::BonusBuildingType::none)
                return p.Fail(
                    entry, "a bonus entry must name the normal type that makes it available in \"bonusBuildingType\"");
            // With twelve bonus entries, twelve normal types to name, none excluded above and
            // repeats excluded here, every normal type ends up with exactly one bonus entry.
            if (!bonusTypes.insert(int32_t(b.bonusBuildingType)).second)
                return p.Fail(entry, "\"bonusBuildingType\" " +
                                         std::string(Data_Building::BonusBuildingTypeName(b.bonusBuildingType)) +
                                         " already has a bonus entry");
        } else if (b.bonusBuildingType != Data_Building::BonusBuildingType::none) {
            return p.Fail(entry, "only bonus entries have a \"bonusBuildingType\"; it must be none here");
        }
        // ArchitectsTowerIndex finds the tower by its name, not its place. This check and the
        // unique names together make that search return 14 once the catalogue has loaded.
        if (idx == 14 && b.name != EconomyContent::kArchitectsTowerName)
            return p.Fail(entry, "entry 14 is the architect's tower and must be named \"" +
                                     std::string(EconomyContent::kArchitectsTowerName) + "\"");
    }
    return true;
}

// ---- economy.json ----

bool LoadEconomy(const json& doc, EconomyContent& c, Problems& p) {
    if (!OnlyKnownKeys(p, doc, "(file)", {"types", "resources_targets", "buildCost_maxLvl"})) return false;
    const json* list = GetEntryList(p, doc, "types");
    if (!list) return false;
    const size_t n = list->size();
    // All tables get one slot per entry before the loop, which writes them by index; they stay
    // parallel to buildingsList, so one index reads an entry's values from each of them.
    c.buildings_basePrice.assign(n, 0);
    c.buildings_priceMultiplier.assign(n, 0);
    c.buildings_baseProd.assign(n, 0);
    c.buildings_prodMultiplier.assign(n, 0);
    c.buildings_baseUpgradePrice.assign(n, 0);
    c.buildings_upgradepriceMultiplier.assign(n, 0);
    c.buildings_tilesPack_baseUpgradePrice.assign(n, 0);
    c.buildings_tilesPack_priceMultiplier.assign(n, 0);
    c.buildCost_baseUpgradePrice.assign(n, 0);
    c.buildCost_priceMultiplier.assign(n, 0);
    c.buildings_unlockCost.assign(n, 0);
    // Kept in 64 bits because the limits are compared with 64-bit JSON values before anything is
    // narrowed to int32_t.
    constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();
    for (size_t i = 0; i < n; ++i) {
        const json& e = (*list)[i];
        // The name in the label comes from the catalogue step; the bound test covers content whose
        // list has not been filled.
        const std::string entry = EntryName("types", i, i < c.buildingsList.size() ? &c.buildingsList[i] : nullptr);
        if (!OnlyKnownKeys(
                p, e, entry,
                {"index", "buildings_basePrice", "buildings_priceMultiplier", "buildings_baseProd",
                 "buildings_prodMultiplier", "buildings_baseUpgradePrice", "buildings_upgradepriceMultiplier",
                 "buildings_tilesPack_baseUpgradePrice", "buildings_tilesPack_priceMultiplier",
                 "buildCost_baseUpgradePrice", "buildCost_priceMultiplier", "buildings_unlockCost"}))
            return false;
        // Prices start at 1 or more and never shrink, so no price can reach 0.
        if (!GetInt(p, e, "buildings_basePrice", entry, 1, kMaxInt, c.buildings_basePrice[i])) return false;
        // A multiplier of exactly 1 is allowed and keeps the price level; anything lower would
        // make a later pack cheaper than the one before it.
        if (!GetFloat(p, e, "buildings_priceMultiplier", entry, 1.0, kMaxPriceMultiplier,
                      c.buildings_priceMultiplier[i]))
            return false;
        // Production, unlike a price, may start at 0, and its multiplier below may lie under 1 or
        // be 0.
        if (!GetInt(p, e, "buildings_baseProd", entry, 0, kMaxInt, c.buildings_baseProd[i])) return false;
        if (!GetFloat(p, e, "buildings_prodMultiplier", entry, 0.0, double(kMaxInt), c.buildings_prodMultiplier[i]))
            return false;
        if (!GetInt(p, e, "buildings_baseUpgradePrice", entry, 1, kMaxInt, c.buildings_baseUpgradePrice[i]))
            return false;
        if (!GetFloat(p, e, "buildings_upgradepriceMultiplier", entry, 1.0, kMaxPriceMultiplier,
                      c.buildings_upgradepriceMultiplier[i]))
            return false;
        if (!GetInt(p, e, "buildings_tilesPack_baseUpgradePrice", entry, 1, kMaxInt,
                    c.buildings_tilesPack_baseUpgradePrice[i]))
            return false;
        if (!GetFloat(p, e, "buildings_tilesPack_priceMultiplier", entry, 1.0, kMaxPriceMultiplier,
                      c.buildings_tilesPack_priceMultiplier[i]))
            return false;
        if (!GetInt(p, e, "buildCost_baseUpgradePrice", entry, 1, kMaxInt, c.buildCost_baseUpgradePrice[i]))
            return false;
        if (!GetFloat(p, e, "buildCost_priceMultiplier", entry, 1.0, kMaxPriceMultiplier,
                      c.buildCost_priceMultiplier[i]))
            return false;
        // A cost of 0 is accepted here, since an unlock cost is a single amount and not the base
        // of a growing price.
        if (!GetInt(p, e, "buildings_unlockCost", entry, 0, kMaxInt, c.buildings_unlockCost[i])) return false;
    }
    const json* targets = GetShortArray(p, doc, "resources_targets", "(file)");
    if (!targets) return false;
    // The list may be longer than the number of resources, up to the general limit on lists, but
    // not shorter, so each resource index has a target of its own.
    if (targets->size() < size_t(EconomyContent::kResourceCount))
        return p.Fail("resources_targets", "must hold at least " + std::to_string(EconomyContent::kResourceCount) +
                                               " values (one per resource), holds " + std::to_string(targets->size()));
    c.resources_targets.clear();
    for (size_t i = 0; i < targets->size(); ++i) {
        const json& t = (*targets)[i];
        // WholeNumber gives nothing for texts, fractions and oversized unsigned values, so one
        // condition covers the wrong type and the wrong range. A target of 0 is refused along with
        // negative ones.
        const std::optional<int64_t> target = WholeNumber(t);
        if (!target || *target < 1 || *target > kMaxInt)
            return p.Fail("resources_targets[" + std::to_string(i) + "]",
                          "must be a whole number of at least 1, got " + Shown(t));
        c.resources_targets.push_back(int32_t(*target));
    }
    if (!GetInt(p, doc, "buildCost_maxLvl", "(file)", 0, EconomyContent::kBuildCostLvlLimit, c.buildCost_maxLvl))
        return false;
    return true;
}

// ---- tiles.json ----

bool LoadTiles(const json& doc, EconomyContent& c, Problems& p) {
    // Must run after LoadCatalogue: it reads each entry's building type, bonus type and name, and
    // appends the shapes to the same entries.
    if (!OnlyKnownKeys(p, doc, "(file)", {"castle", "tiles"})) return false;
    const json* castle = Field(p, doc, "castle", "(file)");
    if (!castle || !GetEdges(p, *castle, "castle", c.castleEdges)) return false;
    // The castle may mix the production values of different types with -1; only the values below
    // kNoProduction, the special marks, are ruled out.
    for (size_t k = 0; k < 6; ++k)
        if (c.castleEdges[k] < EconomyContent::kNoProduction)
            return p.Fail("castle", "edge " + std::to_string(k) + " carries a special mark; the castle has none");

    const json* list = GetEntryList(p, doc, "tiles");
    if (!list) return false;
    const int32_t tower = c.ArchitectsTowerIndex();
    for (size_t i = 0; i < list->size(); ++i) {
        const json& e = (*list)[i];
        Data_Building& b = c.buildingsList[i];
        const std::string entry = EntryName("tiles", i, &b);
        if (!OnlyKnownKeys(p, e, entry, {"index", "shapes"})) return false;
        const json* shapes = GetShortArray(p, e, "shapes", entry);
        if (!shapes) return false;
        using BT = Data_Building::BuildingType;
        // Only normal types have a fixed number of shapes, which matches the shape numbers
        // IsAttachedNodeEdge knows; special and bonus entries may have from one shape up to the
        // list limit.
        if (b.buildingType == BT::normal && shapes->size() != size_t(EconomyContent::kShapesPerNormalType))
            return p.Fail(entry, "a normal type must have " + std::to_string(EconomyContent::kShapesPerNormalType) +
                                     " shapes (tileNr 0-4), has " + std::to_string(shapes->size()));
        if (shapes->empty()) return p.Fail(entry, "must have at least one shape (the shop sells shape 0)");

        // The edge value a producing edge of this entry carries.
        int32_t own = 0;
        // Entry 4 marks its producing edges with 5, and a bonus entry whose type is apple (5) does
        // the same, so both carry equal edge values. For special entries this stays 0 and is not
        // used.
        if (b.buildingType == BT::normal) own = int32_t(i) + 1;
        if (b.buildingType == BT::bonus) own = int32_t(b.bonusBuildingType);  // bonus houses (1) -> edge value 1
        // A special entry has one mark of its own for all its edges. The 0 for other entries is no
        // legal edge value and is not compared, as the test below applies to special entries only.
        const int32_t mark = int32_t(i) == EconomyContent::kTaxCollectorIndex ? EconomyContent::kTaxCollectorMark
                             : int32_t(i) == EconomyContent::kBankIndex       ? EconomyContent::kBankMark
                             : int32_t(i) == tower                            ? EconomyContent::kArchTowerMark
                                                                              : 0;
        // Shapes are appended in file order, so the place in this list is the tileNr by which
        // TileEdges finds them; clearing first keeps that numbering starting at 0.
        b.tiles_edges.clear();
        for (size_t s = 0; s < shapes->size(); ++s) {
            const std::string shapeEntry = entry + " shape " + std::to_string(s);
            EconomyContent::Edges edges{};
            if (!GetEdges(p, (*shapes)[s], shapeEntry, edges)) return false;
            if (b.buildingType == BT::special) {
                // The mark stands on every edge: turning the tile moves edge values around, and the
                // special effect and the arch-point rule read edge 0 after the turn.
                for (size_t k = 0; k < 6; ++k)
                    if (edges[k] != mark)
                        return p.Fail(shapeEntry, "edge " + std::to_string(k) + " is " + std::to_string(edges[k]) +
                                                      "; every edge of this special tile must carry its mark " +
                                                      std::to_string(mark) + " so that it survives turning");
            } else {
                // Remembers whether at least one edge carries the type's value, because a shape
                // made of -1 alone passes each single edge test but would produce nothing.
                bool producing = false;
                for (size_t k = 0; k < 6; ++k) {
                    if (edges[k] == EconomyContent::kNoProduction) continue;
                    if (edges[k] != own)
                        return p.Fail(shapeEntry, "edge " + std::to_string(k) + " is " + std::to_string(edges[k]) +
                                                      "; this entry's edges are -1 or its type's edge value " +
                                                      std::to_string(own));
                    producing = true;
                    // On shape 0 the edges 2, 3 and 4 are reserved, so a normal type can produce
                    // there only on edges 0, 1 and 5. Bonus entries are not bound by this.
                    if (b.buildingType == BT::normal && EconomyContent::IsAttachedNodeEdge(int32_t(s), int32_t(k)))
                        return p.Fail(shapeEntry, "edge " + std::to_string(k) +
                                                      " receives attached nodes on this shape and must be -1");
                }
                if (!producing) return p.Fail(shapeEntry, "has no producing edge");
            }
            b.tiles_edges.push_back(edges);
        }
    }
    return true;
}

// ---- checks across files ----

bool CrossCheck(EconomyContent& c, Problems& catalogue) {
    // Runs after all three loaders, since it needs pictures from the catalogue, prices from the
    // economy tables and edges from the tiles. Its problems are reported against catalogue.json.
    for (size_t i = 0; i < c.buildingsList.size(); ++i) {
        const Data_Building& b = c.buildingsList[i];
        const std::string entry = EntryName("buildings", i, &b);
        if (b.tiles_img.size() != b.tiles_edges.size())
            return catalogue.Fail(entry, "\"tiles_img\" lists " + std::to_string(b.tiles_img.size()) +
                                             " pictures but tiles.json has " + std::to_string(b.tiles_edges.size()) +
                                             " shapes");
        // The starting price must be what the price formula gives, or the shop's exclamation mark
        // would judge a new game by a price that is never charged.
        const float p = float(c.buildings_basePrice[i]) * std::pow(c.buildings_priceMultiplier[i], float(b.buyedPacks));
        // Has to come before the comparison: with an infinite price both sides of that test would
        // be infinite and it would pass. A multiplier of 100 with 20 packs gives 10^40, more than
        // a float can hold.
        if (!std::isfinite(p))
            return catalogue.Fail(entry, "the price of pack " + std::to_string(b.buyedPacks + 1) +
                                             " from economy.json overflows (" + Number(double(p)) + ")");
        // The tolerance is relative, because the formula works in float while the file gives a
        // decimal number: for a price of 225 a difference of up to 0.000225 is accepted.
        if (!(std::fabs(b.actualPrice - double(p)) <= 1e-6 * std::fabs(double(p))))
            return catalogue.Fail(entry, "\"actualPrice\" is " + Number(b.actualPrice) + " but the price of pack " +
                                             std::to_string(b.buyedPacks + 1) + " from economy.json is " +
                                             Number(double(p)));
    }
    return true;
}

}  // namespace

// Gives null for an unknown entry or shape, so callers must test the result. The pointer leads
// into the content's own list and becomes invalid when that list changes or the content is
// destroyed.
const EconomyContent::Edges* EconomyContent::TileEdges(int32_t _groupNr, int32_t _tileNr) const {
    // The sign is tested first, as a negative number cast to size_t would turn into a huge index.
    if (_groupNr < 0 || size_t(_groupNr) >= buildingsList.size()) return nullptr;
    const auto& shapes = buildingsList[size_t(_groupNr)].tiles_edges;
    if (_tileNr < 0 || size_t(_tileNr) >= shapes.size()) return nullptr;
    return &shapes[size_t(_tileNr)];
}

// Searches by name on each call and returns -1 when no entry has it, as with content that has not
// been loaded.
int32_t EconomyContent::ArchitectsTowerIndex() const {
    for (size_t i = 0; i < buildingsList.size(); ++i)
        if (buildingsList[i].name == kArchitectsTowerName) return int32_t(i);
    return -1;
}

// The reverse of MarkOfEntry: production values and -1 belong to no special entry and give -1. The
// tower's mark also gives -1 when the catalogue has no tower.
int32_t EconomyContent::SpecialEntryOfMark(int32_t _edgeValue) const {
    switch (_edgeValue) {
        case kTaxCollectorMark: return kTaxCollectorIndex;
        case kBankMark: return kBankIndex;
        case kArchTowerMark: return ArchitectsTowerIndex();
        default: return -1;
    }
}

int32_t EconomyContent::MarkOfEntry(int32_t _groupNr) const {
    if (_groupNr == kTaxCollectorIndex) return kTaxCollectorMark;
    if (_groupNr == kBankIndex) return kBankMark;
    // Without the test for a negative number, group -1 would equal the -1 of a missing tower and
    // be given the tower's mark.
    if (_groupNr >= 0 && _groupNr == ArchitectsTowerIndex()) return kArchTowerMark;
    return 0;
}

// The fixed edges of a shape that take attached nodes: three on shape 0, two on shape 1, one on
// shape 3 and none on the others. LoadTiles requires -1 on them for normal types, so changing this
// table also changes which data files load.
bool EconomyContent::IsAttachedNodeEdge(int32_t _tileNr, int32_t _edge) {
    switch (_tileNr) {
        case 0: return _edge >= 2 && _edge <= 4;
        case 1: return _edge == 3 || _edge == 4;
        case 3: return _edge == 4;
        default: return false;
    }
}

std::string EconomyContent::ShippedDataDir() { return eng::AssetDir() + "/data"; }

// Success is marked only at the very end. After a failure the content may be partly filled,
// because the loaders write straight into the result, so callers must look at `ok` before using
// it.
ContentLoadResult EconomyContent::Load(const std::string& _dir) {
    ContentLoadResult r;
    json catalogueDoc, economyDoc, tilesDoc;
    if (!ReadDocument(_dir, kCatalogueFile, catalogueDoc, r.message)) return r;
    if (!ReadDocument(_dir, kEconomyFile, economyDoc, r.message)) return r;
    if (!ReadDocument(_dir, kTilesFile, tilesDoc, r.message)) return r;

    // One record per file puts the right file name in front of each message. ReadDocument writes
    // its message directly, as it takes the file name itself.
    Problems catalogue{kCatalogueFile, {}};
    Problems economy{kEconomyFile, {}};
    Problems tiles{kTilesFile, {}};
    EconomyContent& c = r.content;
    if (!LoadCatalogue(catalogueDoc, c, catalogue)) {
        r.message = catalogue.first;
        return r;
    }
    if (!LoadEconomy(economyDoc, c, economy)) {
        r.message = economy.first;
        return r;
    }
    if (!LoadTiles(tilesDoc, c, tiles)) {
        r.message = tiles.first;
        return r;
    }
    // The catalogue's record can be used again: its loader succeeded, so no problem is stored in
    // it yet and the first one found here is kept.
    if (!CrossCheck(c, catalogue)) {
        r.message = catalogue.first;
        return r;
    }
    r.ok = true;
    return r;
}
