#pragma once
// One entry of the tile-type catalogue: what the shop shows, the type's tile shapes and its
// purchase and upgrade progress. Entries come from the content data (content/data/catalogue.json
// and tiles.json); the game never creates them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Scene.h"

class Data_Building {
  public:
    // The numbers are stored and compared: keep them.
    enum class Currency : int32_t { coin = 0, crown = 1, gem = 2 };
    enum class BuildingType : int32_t { normal = 0, special = 1, bonus = 2 };
    enum class BonusBuildingType : int32_t {
        none = 0,
        houses = 1,
        forest = 2,
        wheat = 3,
        water = 4,
        apple = 5,
        wine = 6,
        factory = 7,
        coal_mine = 8,
        corn = 9,
        silver_mine = 10,
        cows = 11,
        gold_mine = 12
    };

    // Enumeration names as text: the shop hands the currency's name to the number formatter as the
    // icon name, and turns a bonus type's name into a catalogue index.
    static std::string_view CurrencyName(Currency c);
    static std::string_view BuildingTypeName(BuildingType t);
    static std::string_view BonusBuildingTypeName(BonusBuildingType t);
    // Parse an enumeration name; false when the text names no value.
    static bool ParseCurrency(std::string_view name, Currency& out);
    static bool ParseBuildingType(std::string_view name, BuildingType& out);
    static bool ParseBonusBuildingType(std::string_view name, BonusBuildingType& out);

    using Edges = std::array<int32_t, 6>;

    std::string name;  // the type's own name, as the content and the saves know it
    std::string description;
    // What the player reads: the text table's "tile.<name>" (and ".description") in the current
    // language, or the content's own text when no table has it.
    const std::string& ShownName() const;
    const std::string& ShownDescription() const;
    std::string ui_button_img;  // sprite name of the shop button icon
    int32_t icon_ID = 0;        // number of the type's icon in the rich-text sprite sheet
    double actualPrice = 0;
    int32_t resNeededMultiplier = 0;
    // Templates of the type's tile shapes, indexed by tileNr; the scene builds them from
    // tiles_edges (one edge value per edge index, the template's nodesNumbers).
    std::vector<eng::Template> tiles_prefabs;
    std::vector<Edges> tiles_edges;
    std::vector<std::string> tiles_img;  // sprite names of the same shapes, same index
    int32_t buyedPacks = 0;
    int32_t lvl = 0;
    double actualProd = 0;
    double actualUpgradePrice = 0;
    int32_t buildCostLvl = 0;
    double buildCost_actualUpgradePrice = 0;
    int32_t tilesPackLvl = 0;
    double tilesPack_actualUpgradePrice = 0;
    Currency currency = Currency::coin;
    BuildingType buildingType = BuildingType::normal;
    BonusBuildingType bonusBuildingType = BonusBuildingType::none;
    int32_t resNeeded_amount = 0;
};
