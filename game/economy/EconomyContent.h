#pragma once
// The economy's scene configuration, read from the data files at start: the 27 catalogue entries
// (catalogue.json), the price and production tables with the unlock costs and the starting resource
// targets (economy.json), and the edge values of every tile shape and of the castle (tiles.json).
//
// Loading checks everything the game relies on. A missing, malformed or inconsistent file gives a
// failed result whose message names the file, the entry and the problem; the caller logs it and
// refuses to start the scene.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/Data_Building.h"

struct ContentLoadResult;

class EconomyContent {
  public:
    using Edges = Data_Building::Edges;

    static constexpr int32_t kCatalogueSize = 27;
    static constexpr int32_t kResourceCount = 14;       // one slot per producing catalogue index
    static constexpr int32_t kNormalTypeCount = 12;     // 0-11: houses ... gold mine
    static constexpr int32_t kShapesPerNormalType = 5;  // tileNr 0-4
    static constexpr int32_t kTaxCollectorIndex = 12;
    static constexpr int32_t kBankIndex = 13;
    static constexpr int32_t kFirstBonusIndex = 15;
    static constexpr int32_t kMaxEdgeValue = kResourceCount;  // an edge value v feeds resource v - 1
    // Edge-0 marks of the special tiles.
    static constexpr int32_t kTaxCollectorMark = -2;
    static constexpr int32_t kBankMark = -3;
    static constexpr int32_t kArchTowerMark = -4;
    static constexpr int32_t kNoProduction = -1;
    // Each build-cost level takes a tenth of the undiscounted pack price off; at ten levels nothing
    // (or less) would be left, so nine is the most any data file may allow.
    static constexpr int32_t kBuildCostLvlLimit = 9;
    static constexpr std::string_view kArchitectsTowerName = "Architect's Tower";
    // Icon numbers of the currencies in the shared sprite sheet; tile types use other numbers.
    static constexpr std::array<int32_t, 4> kCurrencyIcons{6, 10, 14, 15};

    std::vector<Data_Building> buildingsList;

    std::vector<int32_t> buildings_basePrice;
    std::vector<float> buildings_priceMultiplier;
    std::vector<int32_t> buildings_baseProd;
    std::vector<float> buildings_prodMultiplier;
    std::vector<int32_t> buildings_baseUpgradePrice;
    std::vector<float> buildings_upgradepriceMultiplier;
    std::vector<int32_t> buildings_tilesPack_baseUpgradePrice;
    std::vector<float> buildings_tilesPack_priceMultiplier;
    std::vector<int32_t> buildCost_baseUpgradePrice;
    std::vector<float> buildCost_priceMultiplier;
    std::vector<int32_t> buildings_unlockCost;
    std::vector<int32_t> resources_targets;
    int32_t buildCost_maxLvl = kBuildCostLvlLimit;

    Edges castleEdges{};

    // Edge values (by edge index, as the template lies) of shape `_tileNr` of catalogue entry
    // `_groupNr`; null when there is no such shape.
    const Edges* TileEdges(int32_t _groupNr, int32_t _tileNr) const;
    // Catalogue index of the architect's tower (found by its name), -1 when missing.
    int32_t ArchitectsTowerIndex() const;
    // The special tile a first edge value marks: -2 tax collector (12), -3 bank (13), -4 the
    // architect's tower; -1 for any other value.
    int32_t SpecialEntryOfMark(int32_t _edgeValue) const;
    // The mark every edge of a special entry's tiles carries (see tiles.json), 0 for other entries.
    int32_t MarkOfEntry(int32_t _groupNr) const;

    // Whether an attached node may be written onto edge `_edge` of shape `_tileNr`: edges 2-4 of
    // shape 0, 3-4 of shape 1, 4 of shape 3.
    static bool IsAttachedNodeEdge(int32_t _tileNr, int32_t _edge);

    // Reads catalogue.json, economy.json and tiles.json from `_dir`.
    static ContentLoadResult Load(const std::string& _dir);
    // The data shipped with the game.
    static std::string ShippedDataDir();
};

struct ContentLoadResult {
    bool ok = false;
    std::string message;  // on failure: "<file>: <entry>: <problem>"
    EconomyContent content;
};
