/*
 * Reads the island rules and the player's island record from JSON and works out from them how far
 * the current island has come. The rules are read leniently, field by field, with built-in values
 * filling the gaps; the record is taken whole or not at all. StandingOf then compares the present
 * levels with the record's start levels and applies the goal and crown thresholds.
 */
#include "game/progression/IslandProgress.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/AssetDir.h"
#include "platform/services/Log.h"
#include "platform/services/Random.h"
#include "platform/services/StrictJson.h"

using json = nlohmann::json;

namespace {

// data/islands.json is a few hundred bytes; anything near this is not that file.
constexpr size_t kMaxRulesBytes = 64 * 1024;

// A whole number of `_j` within [lo, hi].
bool IntIn(const json& _j, int64_t _lo, int64_t _hi, int32_t& _out) {
    // A number written as 5.0 is a float to the parser and is refused.
    if (!_j.is_number_integer()) return false;
    const int64_t v = _j.get<int64_t>();
    if (v < _lo || v > _hi) return false;
    _out = int32_t(v);
    return true;
}

// Fills _out only once every element has passed, so a bad list leaves the caller's value as it
// was.
bool IntList(const json& _j, size_t _maxSize, int64_t _lo, int64_t _hi, std::vector<int32_t>& _out) {
    if (!_j.is_array() || _j.size() > _maxSize) return false;
    std::vector<int32_t> v;
    for (const json& e : _j) {
        int32_t x = 0;
        if (!IntIn(e, _lo, _hi, x)) return false;
        v.push_back(x);
    }
    _out = std::move(v);
    return true;
}

}  // namespace

int32_t IslandRules::GoalOf(int32_t _island) const {
    if (levelUpsGoal.empty()) return 1;
    // Islands past the end of the list reuse its last goal: with goals 5, 8, 10, island 7 needs 10
    // and island -1 is treated as island 0.
    const size_t i = std::min(size_t(std::max(_island, 0)), levelUpsGoal.size() - 1);
    return levelUpsGoal[i];
}

IslandRules IslandRules::FromJson(std::string_view _text, std::string& _error) {
    IslandRules r;
    _error.clear();
    // With exceptions turned off, malformed text gives a discarded value, which fails the object
    // test below.
    const json j = json::parse(_text, nullptr, false);
    if (!j.is_object()) {
        _error = "not a JSON object";
        return r;
    }
    // Collects the names of all rejected fields, as in "islandCount, mapSeconds"; a field that is
    // merely absent is no error.
    auto bad = [&_error](const char* _field) { _error += (_error.empty() ? "" : ", ") + std::string(_field); };
    if (j.contains("islandCount") && !IntIn(j["islandCount"], 1, IslandRecord::kMaxIslands, r.islandCount))
        bad("islandCount");
    std::vector<int32_t> goals;
    if (j.contains("levelUpsGoal")) {
        if (IntList(j["levelUpsGoal"], size_t(IslandRecord::kMaxIslands), 1, 100000, goals) && !goals.empty())
            r.levelUpsGoal = goals;
        else bad("levelUpsGoal");
    }
    std::vector<int32_t> crowns;
    if (j.contains("crownTypes")) {
        // Exactly three thresholds in ascending order; equal neighbours are accepted.
        if (IntList(j["crownTypes"], 3, 0, 1000, crowns) && crowns.size() == 3 &&
            std::is_sorted(crowns.begin(), crowns.end()))
            r.crownTypes = crowns;
        else bad("crownTypes");
    }
    if (j.contains("mapSeconds")) {
        const json& s = j["mapSeconds"];
        if (s.is_number() && s.get<double>() >= 0 && s.get<double>() <= 30) r.mapSeconds = s.get<double>();
        else bad("mapSeconds");
    }
    return r;
}

const IslandRules& IslandRules::Shipped() {
    // The file is read on the first call only; later edits need a restart.
    static const IslandRules rules = [] {
        const std::string path = eng::AssetDir() + "/data/islands.json";
        std::string text, error;
        if (!eng::ReadBoundedFile(path, kMaxRulesBytes, text, &error)) {
            eng::Log::Warning("islands: data/islands.json " + error + "; the built-in numbers are used");
            return IslandRules{};
        }
        IslandRules r = FromJson(text, error);
        if (!error.empty()) eng::Log::Warning("islands: data/islands.json: " + error + "; the built-in value is used");
        return r;
    }();
    return rules;
}

std::string IslandRecord::ToText() const {
    return json{{"v", 1}, {"lvlsDone", lvlsDone}, {"crowns", crownsCollected}, {"startLevels", startLevels}}.dump();
}

bool IslandRecord::FromText(std::string_view _text, std::string& _error) {
    if (_text.size() > 64 * 1024) {
        _error = "too long";
        return false;
    }
    const json j = json::parse(_text, nullptr, false);
    if (!j.is_object()) {
        _error = "not a JSON object";
        return false;
    }
    int32_t version = 0;
    if (!j.contains("v") || !IntIn(j["v"], 1, 1, version)) {
        _error = "unknown version";
        return false;
    }
    // Parsed into a local record, so a failure at any field leaves this one unchanged.
    IslandRecord r;
    if (!j.contains("lvlsDone") || !IntIn(j["lvlsDone"], 0, kMaxIslands, r.lvlsDone)) {
        _error = "bad lvlsDone";
        return false;
    }
    // One crown count per finished island: lvlsDone 2 needs exactly two entries.
    if (!j.contains("crowns") || !IntList(j["crowns"], size_t(kMaxIslands), 0, 3, r.crownsCollected) ||
        r.crownsCollected.size() != size_t(r.lvlsDone)) {
        _error = "bad crowns";
        return false;
    }
    if (!j.contains("startLevels") || !IntList(j["startLevels"], 64, 0, kMaxLevel, r.startLevels)) {
        _error = "bad startLevels";
        return false;
    }
    *this = std::move(r);
    return true;
}

// With thresholds 2, 4, 6, five types earn 2 crowns.
int32_t CrownsFor(int32_t _types, const IslandRules& _rules) {
    int32_t c = 0;
    for (int32_t need : _rules.crownTypes)
        if (_types >= need) ++c;
    return std::min(c, 3);
}

IslandStanding StandingOf(const IslandRecord& _record, const std::vector<int32_t>& _levels, const IslandRules& _rules) {
    IslandStanding s;
    // Once all islands are done this equals islandCount, one past the last zero-based index.
    s.island = std::min(_record.lvlsDone, _rules.islandCount);
    s.allDone = _record.lvlsDone >= _rules.islandCount;
    s.goal = _rules.GoalOf(s.island);
    for (size_t r = 0; r < _levels.size(); ++r) {
        // A resource without a start level counts from 0. Start levels 3, 1 and present levels 5,
        // 1, 2 give gains 2, 0, 2: four level-ups over two types.
        const int32_t from = r < _record.startLevels.size() ? _record.startLevels[r] : 0;
        const int32_t gained = std::max(0, _levels[r] - from);
        s.levelUps += gained;
        if (gained > 0) ++s.types;
    }
    s.crowns = CrownsFor(s.types, _rules);
    return s;
}

// Callers share one generator, so each draw moves the sequence on for the others too.
eng::Random& MenuRandom() {
    static eng::Random r(0x15A7D5ull);
    return r;
}
