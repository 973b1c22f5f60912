/*
 * Turns the game state Dt and two small time records into save records or JSON text, and reads
 * them back. ReadDtText checks and parses the text, ReadDt lays the stored fields over a new game
 * through Reader, and RepairDt brings lengths, ranges, tiles and the card stack to what a game can
 * hold. Reader leaves marker values for bad list entries and relies on that repair to replace
 * them, so the repair must come after it. SaveRepairs gathers what was changed or dropped, and
 * PlayerLine makes the player's message from it. ToRecord, ToRecordText and ReadDt have to change
 * together.
 */
#include "game/persistence/SaveData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "game/hex/HexCoordinates.h"
#include "game/hex/HexMetrics.h"

namespace {

using Json = eng::SaveRecord::Json;

// An entry of a stored list that is not a number of its kind reads as one of these: outside every
// range, so the repair that follows sets it right like any other value out of range.
constexpr int32_t kBadInt = std::numeric_limits<int32_t>::min();
// NaN fails the finite test in Fixer::Amount, so a bad resource entry ends as 0. A bad integer,
// read as -2147483648, is raised by Fixer::Ints to the lower bound, such as 0 for a level.
constexpr double kBadDouble = std::numeric_limits<double>::quiet_NaN();

std::string Where(std::string_view field, size_t i) { return std::string(field) + "[" + std::to_string(i) + "]"; }

// ---- reading fields: a field missing or of the wrong type keeps the value it was given ----

struct Reader {
    const Json& j;
    SaveRepairs& rep;

    void Bad(std::string_view field, std::string_view problem) {
        rep.notes.push_back("field \"" + std::string(field) + "\" " + std::string(problem));
        ++rep.valuesRepaired;
    }
    const Json* Field(std::string_view name) const {
        auto it = j.find(name);
        return it == j.end() ? nullptr : &*it;
    }
    // Accepts the three ways JSON holds a number, as long as the value is whole and fits int32: 3
    // and 3.0 give 3, while 3.5 and 3000000000 are refused. A refusal leaves `out` as it was.
    static bool ToInt(const Json& v, int32_t& out) {
        // Tested first because the library counts unsigned numbers as integers too:
        // 18446744073709551615 read as int64 would wrap to -1 and pass the range test below.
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
            // Written as a negated range so that NaN is refused as well, and tested before the
            // cast, since converting a double outside the int32 range is undefined.
            if (!(d >= -2147483648.0 && d <= 2147483647.0) || std::trunc(d) != d) return false;
            out = int32_t(d);
            return true;
        }
        return false;
    }
    static bool ToDouble(const Json& v, double& out) {
        // Only plain numbers: the store's "inf" and "nan" texts are not amounts a game can hold.
        if (!v.is_number()) return false;
        out = v.get<double>();
        return std::isfinite(out);
    }
    // The caller passes `out` filled with the new-game value, which stays because a failed ToInt
    // writes nothing.
    void Int(std::string_view name, int32_t& out) {
        const Json* v = Field(name);
        if (!v) return Bad(name, "is missing; the new-game value is taken");
        if (!ToInt(*v, out)) Bad(name, "is not a whole number in the int32 range; the new-game value is taken");
    }
    void Double(std::string_view name, double& out) {
        const Json* v = Field(name);
        if (!v) return Bad(name, "is missing; the new-game value is taken");
        if (!ToDouble(*v, out)) Bad(name, "is not a finite number; the new-game value is taken");
    }
    // The list under `name`, at most `maxLen` entries of it; nullptr (and `out` untouched) when
    // there is none.
    const Json* List(std::string_view name, size_t maxLen, size_t& n) {
        const Json* v = Field(name);
        if (!v) return Bad(name, "is missing; the new-game value is taken"), nullptr;
        if (!v->is_array()) return Bad(name, "is not a list; the new-game value is taken"), nullptr;
        n = v->size();
        if (n > maxLen) {
            Bad(name, "holds " + std::to_string(n) + " entries; the first " + std::to_string(maxLen) + " are kept");
            n = maxLen;
        }
        return v;
    }
    // Replaces `out` when the field is a list, even an empty one; otherwise the new-game list
    // stays. A bad entry keeps its place with a marker value, because the position says which
    // resource or catalogue entry a number belongs to: [5,"x",7] becomes 5, -2147483648, 7, and
    // dropping the text would shift the 7.
    template <typename T>
    void NumberList(std::string_view name, std::vector<T>& out, size_t maxLen) {
        size_t n = 0;
        const Json* v = List(name, maxLen, n);
        if (!v) return;
        out.clear();
        out.reserve(n);
        bool bad = false;
        for (size_t i = 0; i < n; ++i) {
            T x{};
            bool ok;
            if constexpr (std::is_same_v<T, double>) ok = ToDouble((*v)[i], x);
            else ok = ToInt((*v)[i], x);
            if (!ok) {
                bad = true;
                x = std::is_same_v<T, double> ? T(kBadDouble) : T(kBadInt);
            }
            out.push_back(x);
        }
        // Counted once per list; the entries themselves are set right by the repair.
        if (bad) rep.notes.push_back("field \"" + std::string(name) + "\" holds entries that are not numbers");
    }
};

// Takes the tile whole or refuses it: one missing or wrong field gives false. `t` may then be
// partly filled, so the caller has to discard it. Ranges such as the rotation's are left to
// RepairDt.
bool ReadTile(const Json& e, HexTile& t) {
    if (!e.is_object()) return false;
    auto pos = e.find("hexPos");
    if (pos == e.end() || !pos->is_object()) return false;
    double x, y;
    auto px = pos->find("x"), py = pos->find("y");
    if (px == pos->end() || py == pos->end() || !Reader::ToDouble(*px, x) || !Reader::ToDouble(*py, y)) return false;
    // Comes before the narrowing to float, which is undefined for a double beyond float's range.
    if (std::fabs(x) > 1e6 || std::fabs(y) > 1e6) return false;
    t.hexPos = {float(x), float(y)};
    auto num = [&e](const char* name, int32_t& out) {
        auto it = e.find(name);
        return it != e.end() && Reader::ToInt(*it, out);
    };
    return num("groupNr", t.groupNr) && num("tileNr", t.tileNr) && num("attachedNodePos", t.attachedNodePos) &&
           num("attachedNodeID", t.attachedNodeID) && num("rotation", t.rotation);
}

// The board index of the cell whose centre is at `p`, or -1 when `p` is no cell centre on the
// board. Checked before any float is turned into an integer.
int32_t CellAt(eng::Vec2 p, const SaveLimits& L) {
    // A coarse box around the board with a margin on each side, which turns away infinite and far
    // coordinates before FromPosition sees them. The `y` of the position is the world's z.
    const float maxX = HexMetrics::cellPitchX * float(L.boardWidth + 1);
    const float maxZ = HexMetrics::rowPitchZ * float(L.boardHeight + 1);
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < -HexMetrics::cellPitchX || p.x > maxX ||
        p.y < -HexMetrics::rowPitchZ || p.y > maxZ)
        return -1;
    const HexCoordinates c = HexCoordinates::FromPosition({p.x, 0, p.y});
    const int32_t col = c.Column(), row = c.Row();
    if (col < 0 || col >= L.boardWidth || row < 0 || row >= L.boardHeight) return -1;
    const eng::Vec3 centre = HexCoordinates::CellCentre(col, row);
    const float dx = centre.x - p.x, dz = centre.z - p.y;
    // The distance is squared, so 0.01 allows 0.1 world units: an offset of 0.05 on both axes
    // gives 0.005 and passes, 0.1 on both gives 0.02 and fails.
    if (dx * dx + dz * dz > 0.01f) return -1;
    // Cells are numbered row by row: on a board 10 wide, column 3 of row 2 is cell 23. RepairDt
    // indexes `taken` and compares `castleCell` with the same number.
    return col + row * L.boardWidth;
}

// The sign is tested before the cast to size_t, and the list's own size besides `catalogueSize`,
// so `shapesPerEntry` is not indexed past its end if the two disagree.
bool IsShape(const SaveLimits& L, int32_t groupNr, int32_t tileNr) {
    return groupNr >= 0 && groupNr < L.catalogueSize && size_t(groupNr) < L.shapesPerEntry.size() && tileNr >= 0 &&
           tileNr < L.shapesPerEntry[size_t(groupNr)];
}

// A node type a tile can carry.
bool IsNodeType(const SaveLimits& L, int32_t id) { return id >= 0 && id < L.attachedNodeTypes; }

// A placed tile's attached node: none (both -1), or an edge 0..5 carrying a node type.
bool IsTileNode(const SaveLimits& L, int32_t pos, int32_t id) {
    if (pos == -1 && id == -1) return true;
    return pos >= 0 && pos <= 5 && IsNodeType(L, id);
}

// A card's stored node: as a tile's, and also the stack's own "edge -1 with the drawn type" (a
// shape without an edge for the node keeps the type it drew; the tile carries no node).
bool IsCardNode(const SaveLimits& L, int32_t pos, int32_t id) {
    return IsTileNode(L, pos, id) || (pos == -1 && IsNodeType(L, id));
}

}  // namespace

// ---- record form ----

eng::SaveRecord ToRecord(const Dt& d) {
    // The key names are the contract with ReadDt and ToRecordText: a key renamed here alone would
    // read as missing, which costs `hexTiles` or `coins` the whole record and another field its
    // saved value.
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
    // Without levels the three keys are left out together rather than written empty, because
    // ReadDt takes their presence as the sign that the save has levels.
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

eng::SaveRecord ToRecord(const Dt2p& d) {
    eng::SaveRecord r;
    r.SetString("dateString_pause", d.dateString_pause);
    return r;
}

// ---- record text, written directly ----

namespace {

// Builds one JSON object in a single string, without the intermediate records ToRecord makes.
// Names go out unescaped, so they must contain no quote, backslash or control character. Take
// closes the object and moves the text away, so it is called once, after at least one field: the
// opening brace comes with the first key.
class TextWriter {
  public:
    explicit TextWriter(size_t reserve) { out_.reserve(reserve); }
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
        // An int64 takes at most 20 characters with its sign, so to_chars cannot run out of room
        // and its error code goes untested.
        char buf[24];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        out_.append(buf, r.ptr);
    }
    void Double(double v) {
        if (!std::isfinite(v)) {
            out_ += std::isnan(v) ? "\"nan\"" : v > 0 ? "\"inf\"" : "\"-inf\"";
            return;
        }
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
        // 5 comes out as "5", which JSON would read as an integer, so it becomes "5.0"; "2.5" and
        // "1e+30" stay as they are.
        if (t.find_first_of(".e") == std::string_view::npos) out_ += ".0";  // stays a floating number
    }
    void Field(std::string_view name, int32_t v) {
        Key(name);
        Int(v);
    }
    void Field(std::string_view name, double v) {
        Key(name);
        Double(v);
    }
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
    // Writes by hand the nested form ReadTile expects, with the same keys as ToRecord. The float
    // coordinates are widened to double, so 0.1f is written as 0.10000000149011612 and narrows
    // back to the same float.
    void Tiles(std::string_view name, const std::vector<HexTile>& tiles) {
        Key(name);
        out_ += '[';
        for (size_t i = 0; i < tiles.size(); ++i) {
            const HexTile& t = tiles[i];
            if (i) out_ += ',';
            out_ += "{\"hexPos\":{\"x\":";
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

std::string ToRecordText(const Dt& d) {
    // A guess at the final length that spares regrowing: 100 tiles reserve 2048 + 12800 = 14848
    // bytes. A longer text still fits, with another allocation.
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

// ---- what a game can hold ----

namespace {

// The checks below leave a value in range untouched and silent, and note a change along with
// making it. ValidateDt depends on this, since it judges a state by the notes alone.
struct Fixer {
    SaveRepairs& rep;

    // `counts` is false where the loss is tallied in `tilesDropped` or `stackTilesDropped`
    // instead, or where nothing of the player's was lost.
    void Note(std::string line, bool counts = true) {
        rep.notes.push_back(std::move(line));
        if (counts) ++rep.valuesRepaired;
    }
    // Brings a list to between `lo` and `hi` entries. A list of 4 where 6 are needed gets entries
    // 4 and 5 of the new game's list, or zeros where that is shorter too; one above `hi` loses its
    // tail.
    template <typename T>
    void Length(std::string_view field, std::vector<T>& v, size_t lo, size_t hi, const std::vector<T>& defaults) {
        if (v.size() >= lo && v.size() <= hi) return;
        Note(std::string(field) + " holds " + std::to_string(v.size()) + " entries, outside " + std::to_string(lo) +
             ".." + std::to_string(hi));
        const size_t target = v.size() < lo ? lo : hi;
        while (v.size() < target) v.push_back(v.size() < defaults.size() ? defaults[v.size()] : T{});
        v.resize(target);
    }
    // The bounds are int64 so that a product such as cells * 6 fits. When `hi` lies above the
    // int32 range no value can exceed it, so the clamped result still fits int32.
    void Int(std::string_view field, int32_t& v, int64_t lo, int64_t hi) {
        if (v >= lo && v <= hi) return;
        const int32_t to = int32_t(std::clamp<int64_t>(v, lo, hi));
        Note(std::string(field) + " = " + std::to_string(v) + " is outside " + std::to_string(lo) + ".." +
             std::to_string(hi) + "; " + std::to_string(to) + " is taken");
        v = to;
    }
    void Ints(std::string_view field, std::vector<int32_t>& v, int64_t lo, int64_t hi) {
        // The entry's name is made only for an entry that needs a note: a save checks every one.
        for (size_t i = 0; i < v.size(); ++i)
            if (v[i] < lo || v[i] > hi) Int(Where(field, i), v[i], lo, hi);
    }
    // NaN and both infinities become 0, while a finite amount that is too large keeps its sign at
    // the limit. Below zero, -5 coins stay and -5 of a resource become 0.
    void Amount(std::string_view field, double& v, bool mayBeNegative) {
        double to = v;
        if (!std::isfinite(v)) to = 0;
        else if (std::fabs(v) > SaveLimits::kMaxAmount) to = std::copysign(SaveLimits::kMaxAmount, v);
        if (!mayBeNegative && to < 0) to = 0;
        // NaN equals nothing, itself included, so a NaN amount does not slip out here and reaches
        // the assignment.
        if (to == v) return;
        Note(std::string(field) + " = " + std::to_string(v) + " is not an amount a game holds; " + std::to_string(to) +
             " is taken");
        v = to;
    }
};

}  // namespace

// Repairs `d` in place and returns what it did. The order matters: lengths come first, so that the
// number checks also cover entries the filling added; the tiles come before the tutorial flag,
// which depends on whether some are left.
SaveRepairs RepairDt(Dt& d, const SaveLimits& L) {
    SaveRepairs rep;
    Fixer f{rep};
    const Dt& ng = L.newGame;
    const size_t res = size_t(SaveLimits::kResourceSlots);
    const size_t cat = size_t(std::max(L.catalogueSize, 1));
    const size_t q = size_t(SaveLimits::kQuestSlots);
    const size_t kMax = SaveLimits::kMaxListSlots;
    const int32_t lastEntry = std::max(L.catalogueSize - 1, 0);
    const int32_t cells = std::max(L.boardWidth * L.boardHeight, 0);

    // List lengths: per resource, per catalogue entry, per quest kind.
    f.Length("resources", d.resources, res, res, ng.resources);
    f.Length("resources_targets_lvls", d.resources_targets_lvls, res, res, ng.resources_targets_lvls);
    f.Length("maxGroupsSizeCreated", d.maxGroupsSizeCreated, res, res, ng.maxGroupsSizeCreated);
    f.Length("nrOfGroupsOfTypeCreated", d.nrOfGroupsOfTypeCreated, res, res, ng.nrOfGroupsOfTypeCreated);
    f.Length("buildingsUnlocked", d.buildingsUnlocked, std::max<size_t>(cat, SaveLimits::kUnlockSlots), kMax,
             ng.buildingsUnlocked);
    if (d.hasTilesLvl) {
        // The three level lists belong together entry by entry, so they take the length of the
        // longest: with 40 catalogue entries and lists of 40, 42 and 41, they are filled up to 42.
        // std::clamp needs `cat` to be no greater than `kMax`.
        const size_t n =
            std::clamp(std::max({d.tiles_lvl.size(), d.tiles_buildCostLvl.size(), d.tiles_pack_lvl.size()}), cat, kMax);
        f.Length("tiles_lvl", d.tiles_lvl, n, n, ng.tiles_lvl);
        f.Length("tiles_buildCostLvl", d.tiles_buildCostLvl, n, n, ng.tiles_buildCostLvl);
        f.Length("tiles_pack_lvl", d.tiles_pack_lvl, n, n, ng.tiles_pack_lvl);
    }
    // Has to follow the level lists, because it asks for at least as many entries as `tiles_lvl`
    // holds after its repair.
    f.Length("buyedPacks", d.buyedPacks, std::max(cat, d.hasTilesLvl ? d.tiles_lvl.size() : 0), kMax, ng.buyedPacks);
    f.Length("quest_buildGroupOfSize_lvl", d.quest_buildGroupOfSize_lvl, q, q, ng.quest_buildGroupOfSize_lvl);
    f.Length("quest_achieveRes_lvl", d.quest_achieveRes_lvl, q, q, ng.quest_achieveRes_lvl);
    f.Length("quest_buildNrOfGroups_lvl", d.quest_buildNrOfGroups_lvl, q, q, ng.quest_buildNrOfGroups_lvl);

    // Numbers: amounts finite (currencies may run below zero, resources may not), counts and
    // levels not negative and bounded.
    f.Amount("coins", d.coins, true);
    f.Amount("crowns", d.crowns, true);
    f.Amount("gems", d.gems, true);
    f.Amount("archPoints", d.archPoints, true);
    for (size_t i = 0; i < d.resources.size(); ++i) f.Amount(Where("resources", i), d.resources[i], false);
    f.Ints("resources_targets_lvls", d.resources_targets_lvls, 0, SaveLimits::kMaxLevel);
    for (size_t i = 0; i < d.buildingsUnlocked.size(); ++i)
        if (d.buildingsUnlocked[i] < 0 || d.buildingsUnlocked[i] > 2) {
            // A state is not an amount, so 7 is not clamped to 2; it takes the new game's state of
            // the same entry, or 0 past the end of that list.
            const int32_t to = i < ng.buildingsUnlocked.size() ? ng.buildingsUnlocked[i] : 0;
            f.Note(Where("buildingsUnlocked", i) + " = " + std::to_string(d.buildingsUnlocked[i]) +
                   " is no unlock state; the new-game state is taken");
            d.buildingsUnlocked[i] = to;
        }
    f.Int("buildingsUnlocked_count", d.buildingsUnlocked_count, 0, lastEntry);
    f.Int("builded_banks", d.builded_banks, 0, cells);
    f.Int("builded_tax_collectors", d.builded_tax_collectors, 0, cells);
    // Every tax-collector pack bought counts, placed or not.
    f.Int("buyed_tax_collectors", d.buyed_tax_collectors, 0, SaveLimits::kMaxCount);
    f.Int("builded_archTowers", d.builded_archTowers, 0, cells);
    f.Ints("maxGroupsSizeCreated", d.maxGroupsSizeCreated, 0, int64_t(cells) * 6);
    f.Ints("nrOfGroupsOfTypeCreated", d.nrOfGroupsOfTypeCreated, 0, SaveLimits::kMaxCount);
    f.Ints("buyedPacks", d.buyedPacks, 0, SaveLimits::kMaxLevel);
    f.Int("firstTimeBuild", d.firstTimeBuild, 0, 1);
    f.Ints("tiles_lvl", d.tiles_lvl, 0, SaveLimits::kMaxLevel);
    f.Ints("tiles_buildCostLvl", d.tiles_buildCostLvl, 0, SaveLimits::kMaxLevel);
    f.Ints("tiles_pack_lvl", d.tiles_pack_lvl, 0, SaveLimits::kMaxLevel);
    f.Int("initTutorialDone", d.initTutorialDone, 0, 1);
    f.Int("bankTutorialDone", d.bankTutorialDone, -1, 1);
    f.Ints("quest_buildGroupOfSize_lvl", d.quest_buildGroupOfSize_lvl, 0, SaveLimits::kMaxLevel);
    f.Ints("quest_achieveRes_lvl", d.quest_achieveRes_lvl, 0, SaveLimits::kMaxLevel);
    f.Ints("quest_buildNrOfGroups_lvl", d.quest_buildNrOfGroups_lvl, 0, SaveLimits::kMaxLevel);
    f.Int("quest_unlockTile", d.quest_unlockTile, 0, SaveLimits::kMaxLevel);
    f.Int("timer_rev_x2_ad", d.timer_rev_x2_ad, 0, SaveLimits::kMaxBonusSeconds);
    f.Int("revX2Lvl", d.revX2Lvl, 0, SaveLimits::kMaxBonusLevel);

    // Placed tiles: a known kind and shape on a cell centre of the board, never the castle's cell,
    // at most one per cell (the first one kept); a turn of -5..5; an attached node a tile can carry.
    std::vector<bool> taken(size_t(cells), false);
    // Write position for packing the kept tiles to the front. It never passes `i`: with tile 1 of
    // four dropped, tiles 2 and 3 move to slots 1 and 2 and the list is cut to 3.
    size_t kept = 0;
    for (size_t i = 0; i < d.hexTiles.size(); ++i) {
        HexTile t = d.hexTiles[i];
        auto w = [i] { return Where("hexTiles", i); };
        std::string drop;
        // A result of -1 must be caught before `taken` is indexed, which the order of the branches
        // below sees to.
        const int32_t cell = CellAt(t.hexPos, L);
        if (!IsShape(L, t.groupNr, t.tileNr))
            drop = " is of unknown kind " + std::to_string(t.groupNr) + "/" + std::to_string(t.tileNr);
        else if (cell < 0) drop = " does not stand on a cell of the board";
        else if (cell == L.castleCell) drop = " stands on the castle's cell";
        else if (taken[size_t(cell)]) drop = " stands on a cell that already has a tile";
        if (!drop.empty()) {
            f.Note(w() + drop + "; the tile is dropped", false);
            ++rep.tilesDropped;
            continue;
        }
        // Marked once the tile is accepted, so a dropped tile does not bar a later sound one from
        // the same cell.
        taken[size_t(cell)] = true;
        if (t.rotation < -5 || t.rotation > 5) {
            f.Note(w() + " is turned " + std::to_string(t.rotation) + " steps; " + std::to_string(t.rotation % 6) +
                   " is taken");
            // Six steps are a full turn and the remainder keeps its sign in C++, so 8 becomes 2
            // and -7 becomes -1, the same facing within -5..5.
            t.rotation %= 6;
        }
        if (!IsTileNode(L, t.attachedNodePos, t.attachedNodeID)) {
            f.Note(w() + " carries attached node " + std::to_string(t.attachedNodeID) + " on edge " +
                   std::to_string(t.attachedNodePos) + "; the tile is kept without it");
            t.attachedNodePos = t.attachedNodeID = -1;
        }
        d.hexTiles[kept++] = t;
    }
    // Cut here so that the tutorial check below counts the tiles kept and not those dropped.
    d.hexTiles.resize(kept);

    // The first tutorial places its tiles on fixed cells and saves nothing while it runs: a record
    // that holds placed tiles is past it, or the tutorial would wait for cells already built and
    // the game could never save again.
    if (d.initTutorialDone != 1 && !d.hexTiles.empty()) {
        f.Note("initTutorialDone = " + std::to_string(d.initTutorialDone) + " with " +
               std::to_string(d.hexTiles.size()) + " placed tiles; the tutorial is taken as done");
        d.initTutorialDone = 1;
    }

    // The stack: five lists of one length, at most kMaxCards cards of known kinds, each holding
    // 1..kMaxTilesPerCard tiles and kMaxTilesInStack together.
    const size_t lists = std::min({d.aCards_groupNr.size(), d.aCards_tileNr.size(), d.aCards_r.size(),
                                   d.aCards_aid.size(), d.aCards_nrOfCards.size()});
    // The counts in the cut tail are clamped, so a negative or marker value adds nothing to the
    // loss and a huge one no more than a full card.
    if (lists != d.aCards_groupNr.size() || lists != d.aCards_tileNr.size() || lists != d.aCards_r.size() ||
        lists != d.aCards_aid.size() || lists != d.aCards_nrOfCards.size()) {
        // Entries past the shortest list belong to no card the stack can rebuild.
        for (size_t i = lists; i < d.aCards_nrOfCards.size(); ++i)
            rep.stackTilesDropped += std::clamp(d.aCards_nrOfCards[i], 0, SaveLimits::kMaxTilesPerCard);
        f.Note("the five aCards lists differ in length; the entries past the shortest are dropped", false);
        // Counted as a repaired value when no tiles were lost, so PlayerLine still has something
        // to tell: with five group numbers but three counts, the loop above does not run.
        if (rep.stackTilesDropped == 0) ++rep.valuesRepaired;
    }
    size_t cards = 0;
    int64_t total = 0;
    for (size_t i = 0; i < lists; ++i) {
        auto w = [i] { return Where("aCards", i); };
        // A card is the entry at `i` in five lists; its parts are copied, corrected and written
        // back together, so the lists stay aligned.
        const int32_t g = d.aCards_groupNr[i], t = d.aCards_tileNr[i];
        int32_t r = d.aCards_r[i], aid = d.aCards_aid[i], n = d.aCards_nrOfCards[i];
        if (n <= 0) {
            // Holds nothing the player had: dropped without a word to the player.
            f.Note(w() + " holds " + std::to_string(n) + " tiles; the card is dropped", false);
            continue;
        }
        // The most the card could have held: a stored count of 2000000000 on a dropped card is
        // reported to the player as one full card.
        const int32_t held = std::min(n, SaveLimits::kMaxTilesPerCard);
        if (!IsShape(L, g, t)) {
            f.Note(w() + " is of unknown kind " + std::to_string(g) + "/" + std::to_string(t) + "; the card is dropped",
                   false);
            rep.stackTilesDropped += held;
            continue;
        }
        // Once the card count or the tile total has reached its bound, later cards are dropped
        // whole, so the earlier ones win.
        if (cards >= SaveLimits::kMaxCards || total >= SaveLimits::kMaxTilesInStack) {
            f.Note(w() + " is past the stack's bound; the card is dropped", false);
            rep.stackTilesDropped += held;
            continue;
        }
        if (!IsCardNode(L, r, aid)) {
            f.Note(w() + " carries attached node " + std::to_string(aid) + " on edge " + std::to_string(r) +
                   "; its tiles are kept without it");
            r = aid = -1;
        }
        // The cap per card comes before the cap of the stack, and both losses add up. If the caps
        // were 10 and 25, a card of 14 after 20 accepted tiles would lose 4 here and 5 below,
        // leaving 5.
        if (n > SaveLimits::kMaxTilesPerCard) {
            f.Note(w() + " holds " + std::to_string(n) + " tiles; a card holds at most " +
                       std::to_string(SaveLimits::kMaxTilesPerCard),
                   false);
            rep.stackTilesDropped += n - SaveLimits::kMaxTilesPerCard;
            n = SaveLimits::kMaxTilesPerCard;
        }
        if (total + n > SaveLimits::kMaxTilesInStack) {
            // At least 1, because a full stack was turned away above, so no empty card is written.
            const int32_t fits = int32_t(SaveLimits::kMaxTilesInStack - total);
            f.Note(w() + " takes the stack past " + std::to_string(SaveLimits::kMaxTilesInStack) + " tiles; " +
                       std::to_string(fits) + " of its tiles are kept",
                   false);
            rep.stackTilesDropped += n - fits;
            n = fits;
        }
        total += n;
        d.aCards_groupNr[cards] = g;
        d.aCards_tileNr[cards] = t;
        d.aCards_r[cards] = r;
        d.aCards_aid[cards] = aid;
        d.aCards_nrOfCards[cards] = n;
        ++cards;
    }
    // Gives the lists their common length again, also where they came in uneven.
    for (auto* v : {&d.aCards_groupNr, &d.aCards_tileNr, &d.aCards_r, &d.aCards_aid, &d.aCards_nrOfCards})
        v->resize(cards);
    return rep;
}

// Runs the repair on a copy, so check and repair cannot disagree, at the price of copying the
// whole state. Returns the first note, or "" when there was nothing to repair.
std::string ValidateDt(const Dt& _dt, const SaveLimits& _limits) {
    Dt copy = _dt;
    SaveRepairs rep = RepairDt(copy, _limits);
    return rep.empty() ? std::string() : rep.notes.front();
}

// Lost tiles come before anything else: repaired values are mentioned when nothing was lost, and
// "" means there is nothing to tell. With 1 placed tile and 3 stack tiles lost, save.lost.tile is
// filled with 1 and save.lost.stackTiles with 3; save.lost.both joins them and save.lost wraps the
// result.
std::string SaveRepairs::PlayerLine(lang::Language _l) const {
    const lang::Texts& t = lang::Texts::Get();
    auto counted = [&](int n, const char* one, const char* many) {
        return lang::Fill(t.In(n == 1 ? one : many, _l), {std::to_string(n)});
    };
    std::vector<std::string> lost;
    if (tilesDropped > 0) lost.push_back(counted(tilesDropped, "save.lost.tile", "save.lost.tiles"));
    if (stackTilesDropped > 0)
        lost.push_back(counted(stackTilesDropped, "save.lost.stackTile", "save.lost.stackTiles"));
    if (lost.empty()) return valuesRepaired > 0 ? t.In("save.repaired", _l) : "";
    const std::string what = lost.size() > 1 ? lang::Fill(t.In("save.lost.both", _l), {lost[0], lost[1]}) : lost[0];
    return lang::Fill(t.In("save.lost", _l), {what});
}

std::string SaveRepairs::Joined() const {
    std::string s;
    for (const std::string& n : notes) s += (s.empty() ? "" : "; ") + n;
    return s;
}

// ---- reading ----

std::optional<Dt> ReadDt(const eng::SaveRecord& _rec, const SaveLimits& _limits, std::string* _why,
                         SaveRepairs* _repairs) {
    // Leaves `_repairs` untouched, so after a refusal the caller must go by `_why`.
    auto fail = [&](std::string why) -> std::optional<Dt> {
        if (_why) *_why = std::move(why);
        return std::nullopt;
    };
    const Json& j = _rec.json();
    if (!j.is_object()) return fail("the record is not a game record");
    // The island and its purse: without them nothing of the game is left to repair.
    auto tiles = j.find("hexTiles");
    if (tiles == j.end() || !tiles->is_array()) return fail("field \"hexTiles\" is missing or not a list");
    auto coins = j.find("coins");
    double coinsValue = 0;
    if (coins == j.end() || !Reader::ToDouble(*coins, coinsValue))
        return fail("field \"coins\" is missing or not a finite number");

    SaveRepairs rep;
    Reader r{j, rep};
    // Starting from the new game gives a field that cannot be read its fallback in advance.
    Dt d = _limits.newGame;
    constexpr size_t kMax = SaveLimits::kMaxListSlots;
    r.NumberList("resources", d.resources, kMax);
    r.NumberList("resources_targets_lvls", d.resources_targets_lvls, kMax);
    d.coins = coinsValue;
    r.Double("crowns", d.crowns);
    r.NumberList("buildingsUnlocked", d.buildingsUnlocked, kMax);
    r.Int("buildingsUnlocked_count", d.buildingsUnlocked_count);
    r.Int("builded_banks", d.builded_banks);
    r.Int("builded_tax_collectors", d.builded_tax_collectors);
    r.Int("buyed_tax_collectors", d.buyed_tax_collectors);
    r.Int("builded_archTowers", d.builded_archTowers);
    r.NumberList("maxGroupsSizeCreated", d.maxGroupsSizeCreated, kMax);
    r.NumberList("nrOfGroupsOfTypeCreated", d.nrOfGroupsOfTypeCreated, kMax);
    r.NumberList("buyedPacks", d.buyedPacks, kMax);
    // At most one tile a cell: the entries past that many stand twice somewhere.
    const size_t maxTiles = size_t(std::max(_limits.boardWidth * _limits.boardHeight, 0));
    d.hexTiles.clear();
    d.hexTiles.reserve(std::min(tiles->size(), maxTiles));
    for (size_t i = 0; i < tiles->size(); ++i) {
        HexTile t;
        if (i >= maxTiles || !ReadTile((*tiles)[i], t)) {
            rep.notes.push_back(Where("hexTiles", i) + " is not a tile record; it is dropped");
            ++rep.tilesDropped;
        } else {
            d.hexTiles.push_back(t);
        }
    }
    r.Int("firstTimeBuild", d.firstTimeBuild);
    r.Double("gems", d.gems);
    r.Double("archPoints", d.archPoints);
    r.NumberList("aCards_groupNr", d.aCards_groupNr, SaveLimits::kMaxCards);
    r.NumberList("aCards_tileNr", d.aCards_tileNr, SaveLimits::kMaxCards);
    r.NumberList("aCards_r", d.aCards_r, SaveLimits::kMaxCards);
    r.NumberList("aCards_aid", d.aCards_aid, SaveLimits::kMaxCards);
    r.NumberList("aCards_nrOfCards", d.aCards_nrOfCards, SaveLimits::kMaxCards);
    // Older records may lack the per-entry levels, all three together: the catalogue's own stay.
    const bool lvl = r.Field("tiles_lvl"), cost = r.Field("tiles_buildCostLvl"), pack = r.Field("tiles_pack_lvl");
    // One of the three is enough. The absent ones are then noted as missing and keep the new
    // game's lists, which RepairDt brings to a common length.
    d.hasTilesLvl = lvl || cost || pack;
    if (d.hasTilesLvl) {
        r.NumberList("tiles_lvl", d.tiles_lvl, kMax);
        r.NumberList("tiles_buildCostLvl", d.tiles_buildCostLvl, kMax);
        r.NumberList("tiles_pack_lvl", d.tiles_pack_lvl, kMax);
    } else {
        // Cleared because `d` began as a copy of the new game, whose levels would otherwise
        // contradict `hasTilesLvl`.
        d.tiles_lvl.clear();
        d.tiles_buildCostLvl.clear();
        d.tiles_pack_lvl.clear();
    }
    r.Int("initTutorialDone", d.initTutorialDone);
    r.Int("bankTutorialDone", d.bankTutorialDone);
    r.NumberList("quest_buildGroupOfSize_lvl", d.quest_buildGroupOfSize_lvl, kMax);
    r.NumberList("quest_achieveRes_lvl", d.quest_achieveRes_lvl, kMax);
    r.NumberList("quest_buildNrOfGroups_lvl", d.quest_buildNrOfGroups_lvl, kMax);
    r.Int("quest_unlockTile", d.quest_unlockTile);
    r.Int("timer_rev_x2_ad", d.timer_rev_x2_ad);
    r.Int("revX2Lvl", d.revX2Lvl);

    // Its notes number tiles by their place after reading: if stored entry 0 was unreadable,
    // stored entry 5 appears as hexTiles[4].
    SaveRepairs more = RepairDt(d, _limits);
    rep.notes.insert(rep.notes.end(), more.notes.begin(), more.notes.end());
    rep.tilesDropped += more.tilesDropped;
    rep.stackTilesDropped += more.stackTilesDropped;
    rep.valuesRepaired += more.valuesRepaired;
    if (_repairs) *_repairs = std::move(rep);
    return d;
}

// The cheap tests come first: length, then NUL bytes, then the parse. `_why` gets its reason from
// here or from ReadDt, whichever refuses.
std::optional<Dt> ReadDtText(std::string_view _text, const SaveLimits& _limits, std::string* _why,
                             SaveRepairs* _repairs) {
    auto fail = [&](std::string why) -> std::optional<Dt> {
        if (_why) *_why = std::move(why);
        return std::nullopt;
    };
    if (_text.size() > SaveLimits::kMaxRecordText)
        return fail("the record is " + std::to_string(_text.size()) + " bytes long, more than a game can be");
    if (_text.find('\0') != std::string_view::npos) return fail("the record holds a NUL byte");
    std::string why;
    auto rec = eng::SaveRecord::FromText(_text, &why);
    if (!rec) return fail("the record is unreadable (" + why + ")");
    return ReadDt(*rec, _limits, _why, _repairs);
}

namespace {

// Reads a record with one text field for either time type. Nothing is repaired: it returns the
// text or refuses the record. The text is limited in length but not checked to be a date, so the
// caller must be ready for other text.
template <typename T>
std::optional<T> ReadDateRecord(std::string_view _text, const char* field, std::string* _why) {
    auto fail = [&](std::string why) -> std::optional<T> {
        if (_why) *_why = std::move(why);
        return std::nullopt;
    };
    if (_text.size() > 4096) return fail("the record is too long for a time record");
    if (_text.find('\0') != std::string_view::npos) return fail("the record holds a NUL byte");
    std::string why;
    auto rec = eng::SaveRecord::FromText(_text, &why);
    if (!rec) return fail("the record is unreadable (" + why + ")");
    // On JSON that is no object, find gives end(), so a list or a number is refused here too.
    auto it = rec->json().find(field);
    if (it == rec->json().end() || !it->is_string())
        return fail(std::string("field \"") + field + "\" is missing or not text");
    const std::string& s = it->template get_ref<const std::string&>();
    if (s.size() > SaveLimits::kMaxDateText) return fail(std::string("field \"") + field + "\" is too long");
    T out;
    // `if constexpr` keeps the other type's member out of the instantiation; a plain `if` would
    // compile both branches for both types.
    if constexpr (std::is_same_v<T, Dt2>) out.dateString = s;
    else out.dateString_pause = s;
    return out;
}

}  // namespace

// The field name must match the one ToRecord writes for Dt2.
std::optional<Dt2> ReadDt2Text(std::string_view _text, std::string* _why) {
    return ReadDateRecord<Dt2>(_text, "dateString", _why);
}

std::optional<Dt2p> ReadDt2pText(std::string_view _text, std::string* _why) {
    return ReadDateRecord<Dt2p>(_text, "dateString_pause", _why);
}
