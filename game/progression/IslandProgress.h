#pragma once
// Which islands are finished, how many crowns each earned, and how far the current one is. An
// island is finished by levelling the island's resources up: a number of level-ups counted from
// the levels the island started with. The crowns it earns (0..3) say how many different resource
// types took part. The numbers come from the content data (data/islands.json); the record lives in
// the store under a key of its own, written in the commit of a save, beside the save record and
// never inside it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct IslandRules {
    int32_t islandCount = 9;
    // Level-ups that finish island i (the last entry serves the islands after it).
    std::vector<int32_t> levelUpsGoal = {8, 9, 10, 11, 12, 13, 14, 15, 16};
    // Distinct resource types levelled on the island for 1, 2 and 3 crowns.
    std::vector<int32_t> crownTypes = {2, 4, 6};
    // Seconds the map shows before the island opens, where the player sees it (a tap enters sooner).
    double mapSeconds = 1.5;

    int32_t GoalOf(int32_t _island) const;
    // Reads the rules from their JSON text; a missing or bad field keeps its default and is named
    // in `_error` (empty when all was read).
    static IslandRules FromJson(std::string_view _text, std::string& _error);
    // The shipped rules (data/islands.json of the assets), read once.
    static const IslandRules& Shipped();
};

struct IslandRecord {
    static constexpr std::string_view kStoreKey = "Orvale_Islands";
    static constexpr int32_t kMaxIslands = 1000;
    static constexpr int32_t kMaxLevel = 1000000;

    int32_t lvlsDone = 0;
    std::vector<int32_t> crownsCollected;  // one per finished island, 0..3
    std::vector<int32_t> startLevels;      // each resource's level when the current island began

    std::string ToText() const;
    // Reads a stored record; false (with the reason in `_error`) for anything that is not one, the
    // record then left as it was.
    bool FromText(std::string_view _text, std::string& _error);
};

struct IslandStanding {
    int32_t island = 0;    // the current island (0-based); == islandCount when all are done
    int32_t levelUps = 0;  // level-ups on this island so far
    int32_t goal = 0;      // level-ups that finish it
    int32_t types = 0;     // resource types levelled on it
    int32_t crowns = 0;    // what finishing now would earn
    bool allDone = false;  // every island of the map is finished
    bool met() const { return !allDone && levelUps >= goal; }
};

namespace eng {
class Random;
}
// The menu's own draws (island looks, circle drift), apart from the game's, so that showing the
// map changes nothing the game draws.
eng::Random& MenuRandom();

// Where the player stands, from the record and the resources' levels now.
IslandStanding StandingOf(const IslandRecord& _record, const std::vector<int32_t>& _levels, const IslandRules& _rules);
// Crowns for levelling `_types` resource types on one island.
int32_t CrownsFor(int32_t _types, const IslandRules& _rules);
