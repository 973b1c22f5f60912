/*
 * Turns game state into save records and text, and reads it back strictly. ReadDtText bounds and
 * parses the text, ReadDt pulls each field out through Reader, and ValidateDt judges the filled Dt
 * against the limits of board and catalogue; a caller gets a Dt that passed or none at all, with
 * the first fault in _why. ToRecord and ToRecordText write the same fields under the same names,
 * so a new field needs a line in both and in ReadDt, and a range check in ValidateDt if it has
 * limits. The two time records share one small reader.
 */
#include "game/persistence/SaveData.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/board/HexCoordinates.h"
#include "game/board/HexMetrics.h"

namespace {

using Json = eng::SaveRecord::Json;

// ---- reading fields strictly: a field of the wrong type fails the record ----

struct Reader {
    // Only a reference: the JSON object must outlive the Reader and the pointers that Field and
    // List hand out.
    const Json& j;
    std::string why;

    // Keeps the first problem and ignores later ones, and returns false so that a reader can end
    // with return Fail(...). A record without coins gives: field "coins" is missing.
    bool Fail(std::string_view field, std::string_view problem) {
        if (why.empty()) why = "field \"" + std::string(field) + "\" " + std::string(problem);
        return false;
    }
    const Json* Field(std::string_view name) {
        auto it = j.find(name);
        return it == j.end() ? nullptr : &*it;
    }
    static bool ToInt(const Json& v, int32_t& out) {
        // Asked first because an unsigned value also passes is_number_integer, and one above the
        // int64 range would wrap there: 18446744073709551615 would come out as -1.
        if (v.is_number_unsigned()) {
            const uint64_t u = v.get<uint64_t>();
            if (u > uint64_t(std::numeric_limits<int32_t>::max())) return false;
            out = int32_t(u);
            return true;
        }
        if (v.is_number_integer()) {
            const int64_t i = v.get<int64_t>();
            if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) return false;
            out = int32_t(i);
            return true;
        }
        if (v.is_number_float()) {
            const double d = v.get<double>();
            // The range is tested before the cast, which is undefined for values that don't fit,
            // and the negated form also refuses NaN. So 5.0 is read as 5, while 5.5 and 3e9 are
            // refused.
            if (!(d >= -2147483648.0 && d <= 2147483647.0) || std::trunc(d) != d) return false;
            out = int32_t(d);
            return true;
        }
        return false;
    }
    // Whole numbers count as amounts too: 5 is read as 5.0. When this returns false, out may
    // already be overwritten.
    static bool ToDouble(const Json& v, double& out) {
        // Only plain numbers: the store's "inf" and "nan" texts are not amounts a game can hold.
        if (!v.is_number()) return false;
        out = v.get<double>();
        return std::isfinite(out);
    }
    // An absent field is a failure, not a default: a record must bring all its fields, except the
    // three level lists that ReadDt treats apart.
    bool Int(std::string_view name, int32_t& out) {
        const Json* v = Field(name);
        if (!v) return Fail(name, "is missing");
        if (!ToInt(*v, out)) return Fail(name, "is not a whole number in the int32 range");
        return true;
    }
    bool Double(std::string_view name, double& out) {
        const Json* v = Field(name);
        if (!v) return Fail(name, "is missing");
        if (!ToDouble(*v, out)) return Fail(name, "is not a finite number");
        return true;
    }
    // Gives the list, or null after noting the fault. A length of exactly maxLen is still allowed.
    // The length is tested here so that an oversized list is refused before the callers reserve
    // room for it.
    const Json* List(std::string_view name, size_t maxLen) {
        const Json* v = Field(name);
        if (!v) return Fail(name, "is missing"), nullptr;
        if (!v->is_array()) return Fail(name, "is not a list"), nullptr;
        if (v->size() > maxLen)
            return Fail(name, "holds " + std::to_string(v->size()) + " entries, more than " + std::to_string(maxLen)),
                   nullptr;
        return v;
    }
    // One bad entry fails the whole list; out then holds the entries before it, and ReadDt drops
    // the Dt they belong to.
    bool IntList(std::string_view name, std::vector<int32_t>& out, size_t maxLen) {
        const Json* v = List(name, maxLen);
        if (!v) return false;
        out.clear();
        out.reserve(v->size());
        for (const Json& e : *v) {
            int32_t x;
            if (!ToInt(e, x)) return Fail(name, "holds an entry that is not a whole int32 number");
            out.push_back(x);
        }
        return true;
    }
    bool DoubleList(std::string_view name, std::vector<double>& out, size_t maxLen) {
        const Json* v = List(name, maxLen);
        if (!v) return false;
        out.clear();
        out.reserve(v->size());
        for (const Json& e : *v) {
            double x;
            if (!ToDouble(e, x)) return Fail(name, "holds an entry that is not a finite number");
            out.push_back(x);
        }
        return true;
    }
};

bool ReadTile(const Json& e, HexTile& t) {
    if (!e.is_object()) return false;
    // This Reader's message is dropped: ReadDt reports only which entry failed, as hexTiles[3].
    Reader r{e, {}};
    const Json* pos = r.Field("hexPos");
    if (!pos || !pos->is_object()) return false;
    double x, y;
    auto px = pos->find("x"), py = pos->find("y");
    if (px == pos->end() || py == pos->end() || !Reader::ToDouble(*px, x) || !Reader::ToDouble(*py, y)) return false;
    // Keeps the values small for the conversion to float; whether a cell lies there is judged
    // later by CellAt.
    if (std::fabs(x) > 1e6 || std::fabs(y) > 1e6) return false;
    t.hexPos = {float(x), float(y)};
    return r.Int("groupNr", t.groupNr) && r.Int("tileNr", t.tileNr) && r.Int("attachedNodePos", t.attachedNodePos) &&
           r.Int("attachedNodeID", t.attachedNodeID) && r.Int("rotation", t.rotation);
}

// ---- checks ----

std::string Where(std::string_view field, size_t i) { return std::string(field) + "[" + std::to_string(i) + "]"; }

// An empty text means no fault, here and in the checks below. Both ends count as inside, and lo
// equal to hi asks for an exact length: 4 entries with 5..5 give "holds 4 entries instead of 5".
std::string CheckLength(std::string_view field, size_t n, size_t lo, size_t hi) {
    if (n >= lo && n <= hi) return {};
    if (lo == hi)
        return std::string(field) + " holds " + std::to_string(n) + " entries instead of " + std::to_string(lo);
    return std::string(field) + " holds " + std::to_string(n) + " entries, outside " + std::to_string(lo) + ".." +
           std::to_string(hi);
}

// Reports the first entry outside lo..hi, such as tiles_lvl[2] = -1, and passes an empty list. The
// 64-bit bounds let a caller hand in a product that would overflow 32 bits.
std::string CheckInts(std::string_view field, const std::vector<int32_t>& v, int64_t lo, int64_t hi) {
    for (size_t i = 0; i < v.size(); ++i)
        if (v[i] < lo || v[i] > hi)
            return Where(field, i) + " = " + std::to_string(v[i]) + " is outside " + std::to_string(lo) + ".." +
                   std::to_string(hi);
    return {};
}

std::string CheckInt(std::string_view field, int32_t v, int64_t lo, int64_t hi) {
    if (v >= lo && v <= hi) return {};
    return std::string(field) + " = " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
           std::to_string(hi);
}

std::string CheckAmount(std::string_view field, double v, bool mayBeNegative) {
    // NaN must be caught first, because both comparisons below are false for it and would let it
    // through.
    if (!std::isfinite(v)) return std::string(field) + " is not a finite number";
    if (std::fabs(v) > SaveLimits::kMaxAmount) return std::string(field) + " is out of range";
    if (!mayBeNegative && v < 0) return std::string(field) + " is negative";
    return {};
}

// The board index of the cell whose centre is at `p`, or -1 when `p` is no cell centre on the
// board. Checked before any float is turned into an integer.
int32_t CellAt(eng::Vec2 p, const SaveLimits& L) {
    // The window leaves a margin around the board and only bounds the numbers that FromPosition
    // has to convert; the exact test follows further down.
    const float maxX = HexMetrics::cellPitchX * float(L.boardWidth + 1);
    const float maxZ = HexMetrics::rowPitchZ * float(L.boardHeight + 1);
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < -HexMetrics::cellPitchX || p.x > maxX ||
        p.y < -HexMetrics::rowPitchZ || p.y > maxZ)
        return -1;
    const HexCoordinates c = HexCoordinates::FromPosition({p.x, 0, p.y});
    const int32_t col = c.Column(), row = c.Row();
    // The margin lets points just outside the board through, so the cell itself is tested as well.
    if (col < 0 || col >= L.boardWidth || row < 0 || row >= L.boardHeight) return -1;
    const eng::Vec3 centre = HexCoordinates::CellCentre(col, row);
    const float dx = centre.x - p.x, dz = centre.z - p.y;
    // The squared distance allows 0.1 units: 0.05 off on both axes gives 0.005 and passes, 0.1 off
    // on both gives 0.02 and fails.
    if (dx * dx + dz * dz > 0.01f) return -1;
    // Cells are numbered row by row: column 3 of row 2 on a board 10 wide is 23.
    return col + row * L.boardWidth;
}

// Here groupNr is a catalogue entry and tileNr one of its shapes. The bounds stand before the
// lookup, and the size of shapesPerEntry is tested too because nothing here ties it to
// catalogueSize.
bool IsShape(const SaveLimits& L, int32_t groupNr, int32_t tileNr) {
    return groupNr >= 0 && groupNr < L.catalogueSize && size_t(groupNr) < L.shapesPerEntry.size() && tileNr >= 0 &&
           tileNr < L.shapesPerEntry[size_t(groupNr)];
}

// An attached node: none (both -1), or an edge 0..5 carrying a node type the tiles can carry.
bool IsAttachedNode(const SaveLimits& L, int32_t pos, int32_t id) {
    // Only a full pair counts as none: edge -1 with type 2 fails the next line, as does edge 2
    // with type -1.
    if (pos == -1 && id == -1) return true;
    return pos >= 0 && pos <= 5 && id >= 0 && id < L.attachedNodeTypes;
}

}  // namespace

// ---- record form ----

eng::SaveRecord ToRecord(const Dt& d) {
    // Nothing is checked here; the values are written as they are, and ValidateDt judges them when
    // they are read. The names must match those ReadDt asks for letter by letter.
    eng::SaveRecord r;
    r.SetDoubleList("resources", d.resources);
    r.SetIntList("resources_targets_lvls", d.resources_targets_lvls);
    r.SetDouble("coins", d.coins);
    r.SetDouble("crowns", d.crowns);
    r.SetIntList("buildingsUnlocked", d.buildingsUnlocked);
    r.SetInt("buildingsUnlocked_count", d.buildingsUnlocked_count);
    r.SetInt("builded_banks", d.builded_banks);
    r.SetInt("builded_tax_collectors", d.builded_tax_collectors);
    r.SetInt("buyed_tax_collectors", d.buyed_tax_collectors);
    r.SetInt("builded_archTowers", d.builded_archTowers);
    r.SetIntList("maxGroupsSizeCreated", d.maxGroupsSizeCreated);
    r.SetIntList("nrOfGroupsOfTypeCreated", d.nrOfGroupsOfTypeCreated);
    r.SetIntList("buyedPacks", d.buyedPacks);
    std::vector<eng::SaveRecord> tiles;
    tiles.reserve(d.hexTiles.size());
    for (const HexTile& t : d.hexTiles) {
        eng::SaveRecord tr;
        tr.SetVec2("hexPos", t.hexPos);
        tr.SetInt("groupNr", t.groupNr);
        tr.SetInt("tileNr", t.tileNr);
        tr.SetInt("attachedNodePos", t.attachedNodePos);
        tr.SetInt("attachedNodeID", t.attachedNodeID);
        tr.SetInt("rotation", t.rotation);
        tiles.push_back(std::move(tr));
    }
    r.SetRecordList("hexTiles", std::move(tiles));
    r.SetInt("firstTimeBuild", d.firstTimeBuild);
    r.SetDouble("gems", d.gems);
    r.SetDouble("archPoints", d.archPoints);
    r.SetIntList("aCards_groupNr", d.aCards_groupNr);
    r.SetIntList("aCards_tileNr", d.aCards_tileNr);
    r.SetIntList("aCards_r", d.aCards_r);
    r.SetIntList("aCards_aid", d.aCards_aid);
    r.SetIntList("aCards_nrOfCards", d.aCards_nrOfCards);
    // The three lists are written together or not at all, since ReadDt fails a record that has
    // just one or two of them.
    if (d.hasTilesLvl) {
        r.SetIntList("tiles_lvl", d.tiles_lvl);
        r.SetIntList("tiles_buildCostLvl", d.tiles_buildCostLvl);
        r.SetIntList("tiles_pack_lvl", d.tiles_pack_lvl);
    }
    r.SetInt("initTutorialDone", d.initTutorialDone);
    r.SetInt("bankTutorialDone", d.bankTutorialDone);
    r.SetIntList("quest_buildGroupOfSize_lvl", d.quest_buildGroupOfSize_lvl);
    r.SetIntList("quest_achieveRes_lvl", d.quest_achieveRes_lvl);
    r.SetIntList("quest_buildNrOfGroups_lvl", d.quest_buildNrOfGroups_lvl);
    r.SetInt("quest_unlockTile", d.quest_unlockTile);
    r.SetInt("timer_rev_x2_ad", d.timer_rev_x2_ad);
    r.SetInt("revX2Lvl", d.revX2Lvl);
    return r;
}

eng::SaveRecord ToRecord(const Dt2& d) {
    eng::SaveRecord r;
    r.SetString("dateString", d.dateString);
    return r;
}

// The field name differs from Dt2's, so a record of one kind isn't accepted as the other.
eng::SaveRecord ToRecord(const Dt2p& d) {
    eng::SaveRecord r;
    r.SetString("dateString_pause", d.dateString_pause);
    return r;
}

// ---- record text, written directly ----

namespace {

// Builds one JSON object by appending to a string, so that a big board needs no tree of records
// first. Each Key must be followed by exactly one value, and names go in unescaped, so they may
// hold no quote or backslash.
class TextWriter {
  public:
    explicit TextWriter(size_t reserve) { out_.reserve(reserve); }
    // Closes the object and gives the string away, so it is the last call on a writer. At least
    // one field must come before it, as the first Key writes the opening brace.
    std::string Take() {
        out_ += '}';
        return std::move(out_);
    }
    void Key(std::string_view name) {
        out_ += first_ ? '{' : ',';
        first_ = false;
        out_ += '"';
        out_ += name;
        out_ += "\":";
    }
    void Int(int64_t v) {
        // The longest int64 has 20 characters, sign included. to_chars writes no terminator, so
        // r.ptr marks the end.
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }
    void Double(double v) {
        if (!std::isfinite(v)) {
            out_ += std::isnan(v) ? "\"nan\"" : v > 0 ? "\"inf\"" : "\"-inf\"";
            return;
        }
        // A double needs at most 24 characters in either form below, plus the terminator that
        // snprintf adds.
        char buf[32];
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        const std::string_view t(buf, size_t(r.ptr - buf));
#else
        // Standard libraries without floating-point to_chars: 17 digits read back exactly.
        const int n = std::snprintf(buf, sizeof buf, "%.17g", v);
        const std::string_view t(buf, size_t(n > 0 ? n : 0));
#endif
        out_ += t;
        // 250.0 comes out as "250" and becomes "250.0"; 0.5 and 1e+22 are left alone.
        if (t.find_first_of(".e") == std::string_view::npos) out_ += ".0";  // stays a floating number
    }
    // The type of the Dt member picks the overload, so a double of 7 is written as 7.0 and an
    // int32_t as 7.
    void Field(std::string_view name, int32_t v) {
        Key(name);
        Int(v);
    }
    void Field(std::string_view name, double v) {
        Key(name);
        Double(v);
    }
    // An empty list gives [], which is read back as a list of length 0.
    void Field(std::string_view name, const std::vector<int32_t>& v) {
        Key(name);
        out_ += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out_ += ',';
            Int(v[i]);
        }
        out_ += ']';
    }
    void Field(std::string_view name, const std::vector<double>& v) {
        Key(name);
        out_ += '[';
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) out_ += ',';
            Double(v[i]);
        }
        out_ += ']';
    }
    // Writes the tiles straight into the text. The key names are spelled out here, in ToRecord and
    // in ReadTile, and must be kept alike.
    void Tiles(std::string_view name, const std::vector<HexTile>& tiles) {
        Key(name);
        out_ += '[';
        for (size_t i = 0; i < tiles.size(); ++i) {
            const HexTile& t = tiles[i];
            if (i) out_ += ',';
            out_ += "{\"hexPos\":{\"x\":";
            // The float is widened exactly, so 1.1f is written as 1.100000023841858 and narrows
            // back to the same float.
            Double(double(t.hexPos.x));
            out_ += ",\"y\":";
            Double(double(t.hexPos.y));
            out_ += "},\"groupNr\":";
            Int(t.groupNr);
            out_ += ",\"tileNr\":";
            Int(t.tileNr);
            out_ += ",\"attachedNodePos\":";
            Int(t.attachedNodePos);
            out_ += ",\"attachedNodeID\":";
            Int(t.attachedNodeID);
            out_ += ",\"rotation\":";
            Int(t.rotation);
            out_ += '}';
        }
        out_ += ']';
    }

  private:
    std::string out_;
    bool first_ = true;
};

}  // namespace

// Holds the same content as ToRecord(const Dt&) without building the JSON tree. ReadDt finds
// fields by name, so their order carries no meaning for it.
std::string ToRecordText(const Dt& d) {
    // A first guess that saves regrowing the string: 10 tiles reserve 3328 bytes. A longer text
    // still fits and just makes the string grow.
    TextWriter w(2048 + d.hexTiles.size() * 128);
    w.Field("resources", d.resources);
    w.Field("resources_targets_lvls", d.resources_targets_lvls);
    w.Field("coins", d.coins);
    w.Field("crowns", d.crowns);
    w.Field("buildingsUnlocked", d.buildingsUnlocked);
    w.Field("buildingsUnlocked_count", d.buildingsUnlocked_count);
    w.Field("builded_banks", d.builded_banks);
    w.Field("builded_tax_collectors", d.builded_tax_collectors);
    w.Field("buyed_tax_collectors", d.buyed_tax_collectors);
    w.Field("builded_archTowers", d.builded_archTowers);
    w.Field("maxGroupsSizeCreated", d.maxGroupsSizeCreated);
    w.Field("nrOfGroupsOfTypeCreated", d.nrOfGroupsOfTypeCreated);
    w.Field("buyedPacks", d.buyedPacks);
    w.Tiles("hexTiles", d.hexTiles);
    w.Field("firstTimeBuild", d.firstTimeBuild);
    w.Field("gems", d.gems);
    w.Field("archPoints", d.archPoints);
    w.Field("aCards_groupNr", d.aCards_groupNr);
    w.Field("aCards_tileNr", d.aCards_tileNr);
    w.Field("aCards_r", d.aCards_r);
    w.Field("aCards_aid", d.aCards_aid);
    w.Field("aCards_nrOfCards", d.aCards_nrOfCards);
    if (d.hasTilesLvl) {
        w.Field("tiles_lvl", d.tiles_lvl);
        w.Field("tiles_buildCostLvl", d.tiles_buildCostLvl);
        w.Field("tiles_pack_lvl", d.tiles_pack_lvl);
    }
    w.Field("initTutorialDone", d.initTutorialDone);
    w.Field("bankTutorialDone", d.bankTutorialDone);
    w.Field("quest_buildGroupOfSize_lvl", d.quest_buildGroupOfSize_lvl);
    w.Field("quest_achieveRes_lvl", d.quest_achieveRes_lvl);
    w.Field("quest_buildNrOfGroups_lvl", d.quest_buildNrOfGroups_lvl);
    w.Field("quest_unlockTile", d.quest_unlockTile);
    w.Field("timer_rev_x2_ad", d.timer_rev_x2_ad);
    w.Field("revX2Lvl", d.revX2Lvl);
    return w.Take();
}

// ---- reading ----

std::optional<Dt> ReadDt(const eng::SaveRecord& _rec, const SaveLimits& _limits, std::string* _why) {
    Reader r{_rec.json(), {}};
    Dt d;
    constexpr size_t kMax = SaveLimits::kMaxListSlots;
    // The chain stops at the first field that fails, so the message names that field and the later
    // ones stay unread.
    bool ok = r.DoubleList("resources", d.resources, kMax) &&
              r.IntList("resources_targets_lvls", d.resources_targets_lvls, kMax) && r.Double("coins", d.coins) &&
              r.Double("crowns", d.crowns) && r.IntList("buildingsUnlocked", d.buildingsUnlocked, kMax) &&
              r.Int("buildingsUnlocked_count", d.buildingsUnlocked_count) && r.Int("builded_banks", d.builded_banks) &&
              r.Int("builded_tax_collectors", d.builded_tax_collectors) &&
              r.Int("buyed_tax_collectors", d.buyed_tax_collectors) &&
              r.Int("builded_archTowers", d.builded_archTowers) &&
              r.IntList("maxGroupsSizeCreated", d.maxGroupsSizeCreated, kMax) &&
              r.IntList("nrOfGroupsOfTypeCreated", d.nrOfGroupsOfTypeCreated, kMax) &&
              r.IntList("buyedPacks", d.buyedPacks, kMax);
    if (ok) {
        // As many tiles as cells may pass here. ValidateDt is stricter by one, because the
        // castle's cell takes no tile: on a board of 10 by 10, 100 tiles pass here and at most 99
        // there.
        const size_t maxTiles = size_t(_limits.boardWidth) * size_t(_limits.boardHeight);
        const Json* tiles = r.List("hexTiles", maxTiles);
        ok = tiles != nullptr;
        if (ok) {
            d.hexTiles.reserve(tiles->size());
            for (size_t i = 0; i < tiles->size() && ok; ++i) {
                HexTile t;
                if (!ReadTile((*tiles)[i], t)) ok = r.Fail(Where("hexTiles", i), "is not a tile record");
                else d.hexTiles.push_back(t);
            }
        }
    }
    ok = ok && r.Int("firstTimeBuild", d.firstTimeBuild) && r.Double("gems", d.gems) &&
         r.Double("archPoints", d.archPoints) && r.IntList("aCards_groupNr", d.aCards_groupNr, SaveLimits::kMaxCards) &&
         r.IntList("aCards_tileNr", d.aCards_tileNr, SaveLimits::kMaxCards) &&
         r.IntList("aCards_r", d.aCards_r, SaveLimits::kMaxCards) &&
         r.IntList("aCards_aid", d.aCards_aid, SaveLimits::kMaxCards) &&
         r.IntList("aCards_nrOfCards", d.aCards_nrOfCards, SaveLimits::kMaxCards);
    if (ok) {
        // Older records may lack the per-entry levels, all three together.
        const int present = int(r.Field("tiles_lvl") != nullptr) + int(r.Field("tiles_buildCostLvl") != nullptr) +
                            int(r.Field("tiles_pack_lvl") != nullptr);
        if (present == 0) {
            // A record without the levels gets empty lists; ValidateDt then skips their length
            // checks, and its range checks find nothing to refuse.
            d.hasTilesLvl = false;
            d.tiles_lvl = d.tiles_buildCostLvl = d.tiles_pack_lvl = {};
        } else {
            // With one or two of the lists present, the absent one fails as missing.
            ok = r.IntList("tiles_lvl", d.tiles_lvl, kMax) &&
                 r.IntList("tiles_buildCostLvl", d.tiles_buildCostLvl, kMax) &&
                 r.IntList("tiles_pack_lvl", d.tiles_pack_lvl, kMax);
        }
    }
    ok = ok && r.Int("initTutorialDone", d.initTutorialDone) && r.Int("bankTutorialDone", d.bankTutorialDone) &&
         r.IntList("quest_buildGroupOfSize_lvl", d.quest_buildGroupOfSize_lvl, kMax) &&
         r.IntList("quest_achieveRes_lvl", d.quest_achieveRes_lvl, kMax) &&
         r.IntList("quest_buildNrOfGroups_lvl", d.quest_buildNrOfGroups_lvl, kMax) &&
         r.Int("quest_unlockTile", d.quest_unlockTile) && r.Int("timer_rev_x2_ad", d.timer_rev_x2_ad) &&
         r.Int("revX2Lvl", d.revX2Lvl);
    if (!ok) {
        if (_why) *_why = r.why;
        return std::nullopt;
    }
    // Until here only types and upper list lengths are known. Values are judged on the whole Dt,
    // because some rules compare one field with another.
    std::string fault = ValidateDt(d, _limits);
    if (!fault.empty()) {
        if (_why) *_why = std::move(fault);
        return std::nullopt;
    }
    return d;
}

std::optional<Dt> ReadDtText(std::string_view _text, const SaveLimits& _limits, std::string* _why) {
    auto fail = [&](std::string why) -> std::optional<Dt> {
        if (_why) *_why = std::move(why);
        return std::nullopt;
    };
    // Tested before parsing, so an oversized text costs no parse.
    if (_text.size() > SaveLimits::kMaxRecordText)
        return fail("the record is " + std::to_string(_text.size()) + " bytes long, more than a game can be");
    if (_text.find('\0') != std::string_view::npos) return fail("the record holds a NUL byte");
    std::string why;
    auto rec = eng::SaveRecord::FromText(_text, &why);
    if (!rec) return fail("the record is unreadable (" + why + ")");
    return ReadDt(*rec, _limits, _why);
}

// Returns the first fault as text, or an empty text when there is none. It goes in stages, from
// list lengths to numbers, placed tiles and the stack, and a fault in one stage ends the check
// before the next begins.
std::string ValidateDt(const Dt& d, const SaveLimits& L) {
    const size_t res = size_t(SaveLimits::kResourceSlots);
    // At least one entry is asked for even with an empty catalogue, and a negative size can't turn
    // into a huge size_t.
    const size_t cat = size_t(std::max(L.catalogueSize, 1));
    const size_t q = size_t(SaveLimits::kQuestSlots);
    const size_t kMax = SaveLimits::kMaxListSlots;
    const int32_t lastEntry = L.catalogueSize - 1;
    const int32_t cells = L.boardWidth * L.boardHeight;
    std::string e;
    // The checks of a stage are all run, but only the first fault is kept.
    auto first = [&e](std::string f) {
        if (e.empty()) e = std::move(f);
    };

    // List lengths: per resource, per catalogue entry, per quest kind.
    first(CheckLength("resources", d.resources.size(), res, res));
    first(CheckLength("resources_targets_lvls", d.resources_targets_lvls.size(), res, res));
    first(CheckLength("maxGroupsSizeCreated", d.maxGroupsSizeCreated.size(), res, res));
    first(CheckLength("nrOfGroupsOfTypeCreated", d.nrOfGroupsOfTypeCreated.size(), res, res));
    first(CheckLength("buildingsUnlocked", d.buildingsUnlocked.size(), std::max<size_t>(cat, SaveLimits::kUnlockSlots),
                      kMax));
    first(CheckLength("buyedPacks", d.buyedPacks.size(), cat, kMax));
    if (d.hasTilesLvl) {
        first(CheckLength("tiles_lvl", d.tiles_lvl.size(), cat, kMax));
        // Exactly as long as tiles_lvl, so one entry index fits all three lists.
        first(CheckLength("tiles_buildCostLvl", d.tiles_buildCostLvl.size(), d.tiles_lvl.size(), d.tiles_lvl.size()));
        first(CheckLength("tiles_pack_lvl", d.tiles_pack_lvl.size(), d.tiles_lvl.size(), d.tiles_lvl.size()));
    }
    // When the levels are absent, ReadDt leaves tiles_lvl empty and this can't fail.
    if (d.buyedPacks.size() < d.tiles_lvl.size())
        first("buyedPacks holds fewer entries than tiles_lvl (" + std::to_string(d.buyedPacks.size()) + " < " +
              std::to_string(d.tiles_lvl.size()) + ")");
    first(CheckLength("quest_buildGroupOfSize_lvl", d.quest_buildGroupOfSize_lvl.size(), q, q));
    first(CheckLength("quest_achieveRes_lvl", d.quest_achieveRes_lvl.size(), q, q));
    first(CheckLength("quest_buildNrOfGroups_lvl", d.quest_buildNrOfGroups_lvl.size(), q, q));
    if (!e.empty()) return e;

    // Numbers: amounts finite (currencies may run below zero, resources may not), counts and
    // levels not negative and bounded.
    first(CheckAmount("coins", d.coins, true));
    first(CheckAmount("crowns", d.crowns, true));
    first(CheckAmount("gems", d.gems, true));
    first(CheckAmount("archPoints", d.archPoints, true));
    for (size_t i = 0; i < d.resources.size(); ++i) first(CheckAmount(Where("resources", i), d.resources[i], false));
    first(CheckInts("resources_targets_lvls", d.resources_targets_lvls, 0, SaveLimits::kMaxLevel));
    first(CheckInts("buildingsUnlocked", d.buildingsUnlocked, 0, 2));
    // With a catalogue of 12 entries, the values 0..11 pass.
    first(CheckInt("buildingsUnlocked_count", d.buildingsUnlocked_count, 0, lastEntry));
    first(CheckInt("builded_banks", d.builded_banks, 0, cells));
    first(CheckInt("builded_tax_collectors", d.builded_tax_collectors, 0, lastEntry));
    first(CheckInt("buyed_tax_collectors", d.buyed_tax_collectors, 0, lastEntry));
    first(CheckInt("builded_archTowers", d.builded_archTowers, 0, cells));
    // A cell has six edges, so the bound is six per cell: 600 on a board of 10 by 10. The factor
    // is widened before multiplying, so the product can't overflow 32 bits.
    first(CheckInts("maxGroupsSizeCreated", d.maxGroupsSizeCreated, 0, int64_t(cells) * 6));
    first(CheckInts("nrOfGroupsOfTypeCreated", d.nrOfGroupsOfTypeCreated, 0, SaveLimits::kMaxCount));
    first(CheckInts("buyedPacks", d.buyedPacks, 0, SaveLimits::kMaxLevel));
    first(CheckInt("firstTimeBuild", d.firstTimeBuild, 0, 1));
    first(CheckInts("tiles_lvl", d.tiles_lvl, 0, SaveLimits::kMaxLevel));
    first(CheckInts("tiles_buildCostLvl", d.tiles_buildCostLvl, 0, SaveLimits::kMaxLevel));
    first(CheckInts("tiles_pack_lvl", d.tiles_pack_lvl, 0, SaveLimits::kMaxLevel));
    first(CheckInt("initTutorialDone", d.initTutorialDone, 0, 1));
    first(CheckInt("bankTutorialDone", d.bankTutorialDone, -1, 1));
    first(CheckInts("quest_buildGroupOfSize_lvl", d.quest_buildGroupOfSize_lvl, 0, SaveLimits::kMaxLevel));
    first(CheckInts("quest_achieveRes_lvl", d.quest_achieveRes_lvl, 0, SaveLimits::kMaxLevel));
    first(CheckInts("quest_buildNrOfGroups_lvl", d.quest_buildNrOfGroups_lvl, 0, SaveLimits::kMaxLevel));
    first(CheckInt("quest_unlockTile", d.quest_unlockTile, 0, SaveLimits::kMaxLevel));
    first(CheckInt("timer_rev_x2_ad", d.timer_rev_x2_ad, 0, SaveLimits::kMaxBonusSeconds));
    first(CheckInt("revX2Lvl", d.revX2Lvl, 0, SaveLimits::kMaxBonusLevel));
    if (!e.empty()) return e;

    // Placed tiles: a known kind and shape, a turn of -5..5, an attached node a tile can carry,
    // on a cell centre of the board, never the castle's cell, at most one per cell.
    if (d.hexTiles.size() >= size_t(std::max(cells, 1)))
        return "hexTiles holds " + std::to_string(d.hexTiles.size()) + " tiles, more than the board's cells";
    std::vector<bool> taken(size_t(std::max(cells, 0)), false);
    for (size_t i = 0; i < d.hexTiles.size(); ++i) {
        const HexTile& t = d.hexTiles[i];
        const std::string w = Where("hexTiles", i);
        if (!IsShape(L, t.groupNr, t.tileNr))
            return w + " is of unknown kind " + std::to_string(t.groupNr) + "/" + std::to_string(t.tileNr);
        if (t.rotation < -5 || t.rotation > 5) return w + " is turned " + std::to_string(t.rotation) + " steps";
        if (!IsAttachedNode(L, t.attachedNodePos, t.attachedNodeID))
            return w + " carries attached node " + std::to_string(t.attachedNodeID) + " on edge " +
                   std::to_string(t.attachedNodePos);
        // A result of 0 or more is below width times height, so it is a valid index into taken.
        const int32_t cell = CellAt(t.hexPos, L);
        if (cell < 0) return w + " does not stand on a cell of the board";
        if (cell == L.castleCell) return w + " stands on the castle's cell";
        if (taken[size_t(cell)]) return w + " stands on a cell that already has a tile";
        taken[size_t(cell)] = true;
    }

    // The stack: five lists of one length, known kinds, counts bounded one by one and together.
    const size_t n = d.aCards_groupNr.size();
    if (d.aCards_tileNr.size() != n || d.aCards_r.size() != n || d.aCards_aid.size() != n ||
        d.aCards_nrOfCards.size() != n)
        return "the five aCards lists differ in length";
    // 64 bits, so that adding many counts can't overflow before the sum is tested.
    int64_t total = 0;
    for (size_t i = 0; i < n; ++i) {
        const std::string w = Where("aCards", i);
        if (!IsShape(L, d.aCards_groupNr[i], d.aCards_tileNr[i]))
            return w + " is of unknown kind " + std::to_string(d.aCards_groupNr[i]) + "/" +
                   std::to_string(d.aCards_tileNr[i]);
        // aCards_r is judged as the edge and aCards_aid as the node type, by the same rule as for
        // a placed tile.
        if (!IsAttachedNode(L, d.aCards_r[i], d.aCards_aid[i]))
            return w + " carries attached node " + std::to_string(d.aCards_aid[i]) + " on edge " +
                   std::to_string(d.aCards_r[i]);
        first(CheckInt(Where("aCards_nrOfCards", i), d.aCards_nrOfCards[i], 0, SaveLimits::kMaxTilesPerCard));
        if (!e.empty()) return e;
        total += d.aCards_nrOfCards[i];
    }
    if (total > SaveLimits::kMaxTilesInStack)
        return "the stack holds " + std::to_string(total) + " tiles, more than " +
               std::to_string(SaveLimits::kMaxTilesInStack);
    return {};
}

namespace {

// Reads a record with one text field, for Dt2 and Dt2p alike. The text is checked for its type and
// length and taken over as it stands; whether it names a valid date isn't judged here.
template <typename T>
std::optional<T> ReadDateRecord(std::string_view _text, const char* field, std::string* _why) {
    auto fail = [&](std::string why) -> std::optional<T> {
        if (_why) *_why = std::move(why);
        return std::nullopt;
    };
    // The whole record is bounded before parsing, the field itself again after it.
    if (_text.size() > 4096) return fail("the record is too long for a time record");
    if (_text.find('\0') != std::string_view::npos) return fail("the record holds a NUL byte");
    std::string why;
    auto rec = eng::SaveRecord::FromText(_text, &why);
    if (!rec) return fail("the record is unreadable (" + why + ")");
    auto it = rec->json().find(field);
    if (it == rec->json().end() || !it->is_string())
        return fail(std::string("field \"") + field + "\" is missing or not text");
    const std::string& s = it->template get_ref<const std::string&>();
    if (s.size() > SaveLimits::kMaxDateText) return fail(std::string("field \"") + field + "\" is too long");
    T out;
    // Only the branch for T is compiled, so each record type needs just its own field.
    if constexpr (std::is_same_v<T, Dt2>) out.dateString = s;
    else out.dateString_pause = s;
    return out;
}

}  // namespace

std::optional<Dt2> ReadDt2Text(std::string_view _text, std::string* _why) {
    return ReadDateRecord<Dt2>(_text, "dateString", _why);
}

// Pairs with ToRecord(const Dt2p&): a text that holds only dateString fails here.
std::optional<Dt2p> ReadDt2pText(std::string_view _text, std::string* _why) {
    return ReadDateRecord<Dt2p>(_text, "dateString_pause", _why);
}
