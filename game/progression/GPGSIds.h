#pragma once
// The game service's achievement identifiers: fourteen lists, 115 identifiers in all. A table in
// code rather than content data: the identifiers are what the service keeps the player's progress
// under, so they belong to the build, never change with a content edit, and the compiler checks
// every one's length.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class GPGSIds {
  public:
    static constexpr size_t kIdLength = 18;
    static constexpr int32_t kTypes = 12;  // the production types with a level-up list

    // In the order declared.
    static const std::vector<std::string> achievement_lvl_up_houses;
    static const std::vector<std::string> achievement_lvl_up_forests;
    static const std::vector<std::string> achievement_lvl_up_wheat_farms;
    static const std::vector<std::string> achievement_lvl_up_water;
    static const std::vector<std::string> achievement_lvl_up_vineyard;
    static const std::vector<std::string> achievement_lvl_up_silver_mines;
    static const std::vector<std::string> achievement_lvl_up_corn_farms;
    static const std::vector<std::string> achievement_lvl_up_gold_mines;
    static const std::vector<std::string> achievement_lvl_up_coal_mines;
    static const std::vector<std::string> achievement_lvl_up_industry;
    static const std::vector<std::string> achievement_lvl_up_apple_orchard;
    static const std::vector<std::string> achievement_lvl_up_cows_pasture;
    static const std::vector<std::string> achievement_build_groups;
    static const std::vector<std::string> achievement_unlock_tiles;

    // The level-up list of catalogue type `_type` (0..11), or null for any other type.
    static const std::vector<std::string>* LvlUpList(int32_t _type);

    enum class Kind : uint8_t { levelUp, buildGroups, unlockTiles };
    struct ListInfo {
        const char* name;
        const std::vector<std::string>* ids;
        Kind kind;
        int32_t type;  // catalogue type of a level-up list, else -1
    };
    // The fourteen lists in the order declared.
    static const std::array<ListInfo, 14>& Lists();
    // Every identifier, list by list in the order declared.
    static std::vector<std::string> All();
};
