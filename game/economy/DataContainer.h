#pragma once
// The game's economy: the four currencies, the resources and their level targets, the tile-type
// catalogue with each type's purchase and upgrade progress, the price and production tables, the
// counters of special tiles on the board, the list of placed tiles that is saved and the registry
// of coin popups. Every other part of the game reads and changes the economy through it.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/economy/Data_Building.h"
#include "game/economy/EconomyContent.h"
#include "game/persistence/HexTile.h"
#include "game/persistence/SaveData.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/time/Routine.h"

class World_CoinPopup;
class UI_ParticleBurst;
namespace eng {
class Camera;
}

class DataContainer : public eng::Component {
  public:
    enum class Type : int32_t {
        houses = 0,
        forest = 1,
        wheat = 2,
        water = 3,
        apple = 4,
        wine = 5,
        factory = 6,
        coal_mine = 7
    };

    // What a new game starts with (the same values as a new game's save record).
    static constexpr double kNewGameCoins = Dt::kNewGameCoins;
    static constexpr double kNewGameGems = Dt::kNewGameGems;
    static constexpr double kNewGameArchPoints = Dt::kNewGameArchPoints;
    static constexpr int32_t kUnlockSlots = Dt::kUnlockSlots;
    static std::vector<int32_t> NewGameBuildingsUnlocked() { return Dt::NewGameBuildingsUnlocked(); }

    static DataContainer* instance;
    static DataContainer* Instance() { return instance; }

    // Class-wide events; every coin popup listens to all three while it is enabled.
    static eng::Event<> allCoinsCollect;
    static eng::Event<> buildBank;
    static eng::Event<> removeCoins;

    // What changed in the balances, for whoever shows them (the HUD's counters, the shop's mark).
    // Raised after the change, once per change; `resource` is the resource's index for
    // Balance::resource.
    enum class Balance : uint8_t { coins, crowns, gems, archPoints, coinsCap, resource, everything };
    struct BalanceChange {
        Balance what;
        int32_t resource = -1;
    };
    static eng::Event<BalanceChange> balanceChanged;
    // Raised while a stored island is laid again (LoadHexTiles): once per stored tile with its
    // index in hexTiles, in list order, then once with the number of tiles when the last is down.
    // The tile builder answers both.
    static eng::Event<int32_t> rebuildStoredTile;
    static eng::Event<size_t> storedIslandRebuilt;
    // The resources the player has met, in the order their labels show on the HUD (which answers).
    static eng::Event<std::vector<int32_t>&> resourceLabelsShownAsked;

    // How many times production pays right now: 2 while a doubled-income offer runs, else 1. The
    // offers controller points it at its factor while it exists.
    static inline const int32_t* revenueMultiplierSource = nullptr;
    static int32_t RevenueMultiplier() { return revenueMultiplierSource ? *revenueMultiplierSource : 1; }

    eng::Camera* mainCam = nullptr;

    // Scene configuration (ApplyContent).
    std::vector<Data_Building> buildingsList;
    std::vector<eng::Template> aloneNodes_slot;  // attached-node meshes by catalogue index
    std::vector<int32_t> buildings_basePrice;
    std::vector<float> buildings_priceMultiplier;
    std::vector<int32_t> buildings_unlockCost;
    std::vector<int32_t> buildings_baseProd;
    std::vector<float> buildings_prodMultiplier;
    std::vector<int32_t> buildings_baseUpgradePrice;
    std::vector<float> buildings_upgradepriceMultiplier;
    std::vector<int32_t> buildings_tilesPack_baseUpgradePrice;
    std::vector<float> buildings_tilesPack_priceMultiplier;
    std::vector<int32_t> buildCost_baseUpgradePrice;
    std::vector<float> buildCost_priceMultiplier;
    // Build-cost levels beyond this take nothing more off (the discount would reach the whole price).
    int32_t buildCost_maxLvl = EconomyContent::kBuildCostLvlLimit;

    // Player state; new-game values.
    std::vector<double> resources = std::vector<double>(EconomyContent::kResourceCount, 0.0);
    std::vector<int32_t> resources_targets_lvls = std::vector<int32_t>(EconomyContent::kResourceCount, 0);
    std::vector<int32_t> resources_targets = std::vector<int32_t>(EconomyContent::kResourceCount, 12);
    double coins = kNewGameCoins;
    double coins_max = 0;
    double crowns = 0;
    double gems = kNewGameGems;
    double archPoints = kNewGameArchPoints;
    double coinsPerMin = 0;
    std::vector<int32_t> buildingsUnlocked = NewGameBuildingsUnlocked();
    int32_t buildingsUnlocked_count = 0;
    int32_t bonusAdMultiplier = 2;
    int32_t welcomeBonusAdMultiplier = 3;
    int32_t productionCooldownTime = 3;
    std::vector<World_CoinPopup*> coinPopups;
    int32_t builded_banks = 0;
    int32_t builded_tax_collectors = 0;
    int32_t buyed_tax_collectors = 0;
    int32_t builded_archTowers = 0;
    std::vector<int32_t> maxGroupsSizeCreated = std::vector<int32_t>(EconomyContent::kResourceCount, 0);
    std::vector<int32_t> nrOfGroupsOfTypeCreated = std::vector<int32_t>(EconomyContent::kResourceCount, 0);
    std::vector<HexTile> hexTiles;
    int32_t firstTimeBuild = 1;

    // Shared look of buttons and texts (sprite names and colours).
    std::string sprite_button_active;
    std::string sprite_button_inactive;
    eng::Color color_text_active;
    eng::Color color_text_inactive;
    eng::Color color_text_green;
    eng::Color color_text_white;
    // Sparkles at the counters, played as a flying reward lands (may be null).
    UI_ParticleBurst* particle_coins_add = nullptr;
    UI_ParticleBurst* particle_crowns_add = nullptr;
    UI_ParticleBurst* particle_gems_add = nullptr;
    UI_ParticleBurst* particle_archPoints_add = nullptr;

    // Takes the catalogue entries, tables and starting targets of the loaded content.
    void ApplyContent(const EconomyContent& _content);

    // Lifecycle.
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The save record (DataContainerSave.cpp): copy the stored fields into / out of the save
    // driver's record; loading then rebuilds the board from the stored tiles, in list order, as
    // many tiles a frame as fit in a slice of work time (at least one).
    //
    // The rebuild happens behind the splash, where nobody sees the frames in between, and on a
    // software rasteriser each of those frames costs more than the whole rebuild of a full
    // island: so the slice is long. 50 ms brings a full island back in two or three frames
    // natively and in a handful on a phone, while the splash and the page stay responsive
    // (no task near the browsers' long-task limits).
    static constexpr double kRebuildSliceSeconds = 0.05;
    static inline double rebuildSliceSeconds = kRebuildSliceSeconds;
    // Seconds of work as the slice measures them: a steady clock; tests put a fake one in to
    // count frames independently of the machine's speed. Nothing the player or the runner sends
    // reaches either.
    using WorkClock = double (*)();
    static double SteadySeconds();
    static inline WorkClock rebuildClock = &SteadySeconds;
    // Frames the last rebuild of stored tiles took (0 before any), for the load's log line and
    // the measurements.
    static inline int32_t lastRebuildFrames = 0;
    void SaveNew(Dt& _d);
    void LoadNew(const Dt& _d);
    eng::Routine LoadHexTiles();

    // Currencies. None of them checks anything: callers test affordability first.
    void AddCoins(int32_t _amount);
    void AddCoins(double _amount);
    void RemoveCoins(int32_t _amount);
    void RemoveCoins(double _amount);
    void AddCrowns(double _amount);
    void RemoveCrowns(int32_t _amount);
    void AddGems(double _amount);
    void RemoveGems(int32_t _amount);
    void RemoveGems(double _amount);
    void AddArchPoints(double _amount);
    void RemoveArchPoints(int32_t _amount);

    // Resources.
    void AddResource(int32_t _idx, double _amount);
    void ResetResources();

    // "houses" 0 ... "gold_mine" 11, "none" -2, anything else -1 (exact, case-sensitive).
    static int32_t ChangeBuildingNameToID(std::string_view _name);

    // Placed tiles.
    void AddHexTile(eng::Vec2 _hexPos, int32_t _groupNr, int32_t _tileNr, int32_t _attachedNodePos,
                    int32_t _attachedNodeID, int32_t _rotation);
    int32_t FindHexTileIdxByPos(eng::Vec2 _hexPos) const;
    void RemoveHexTile(eng::Vec2 _hexPos);

    // Banks and tax collectors on the board.
    // Coin popups: one per closed group, in creation order.
    // The coin popup registry. A popup belongs to the edge groups (it pays for a closed one); the
    // economy state only keeps the list, so these read the popup's group number where the popup's
    // type is known (the caller's), as CalculateCoinsPerMin reads the nodes'.
    template <typename Popup = World_CoinPopup>
    void AddCoinPopup(int32_t _groupNr, Popup* _coinPopup);
    template <typename Popup = World_CoinPopup>
    int32_t FindCoinPopupNr(int32_t _groupNr) const;
    void AllCoinsCollect();
    void BuildBank();
    void AddBank();
    void RemoveBank();

    // Derived values.
    void RecalculateCoinsMax();
    void RecalculateTilesProd(int32_t _id);
    float RecalculateTilesNextProd(int32_t _id);
    void RecalculateTilesCost(int32_t _id);
    void RecalculateUpgradeCost(int32_t _id);
    void RecalculateBuildCostUpgradeCost(int32_t _id);
    void RecalculateTilesPackUpgradeCost(int32_t _id);
    int32_t RecalculateTilesInPack(int32_t _id, int32_t _normal);
    void UpdateResourceTarget(int32_t _id);
    void RecalculateResourcesNeededToBuyTiles(int32_t _id);
    // Whether entry `_id` may take one more build-cost level.
    bool CanUpgradeBuildCost(int32_t _id) const;
    // Income per minute for offline pay: what the board earns by itself while the player plays.
    // Each closed group of a type that tax collectors collect (1 <= productionType <=
    // builded_tax_collectors) pays its type's production once every production cycle
    // (productionCooldownTime seconds), as its coin popup does; open groups and manual types earn
    // nothing by themselves. Rounded up. Takes the node registry's list (anything with
    // productionType, groupNr and hasNeigbour fields).
    template <typename NodeList>
    void CalculateCoinsPerMin(const NodeList& _nodes);

    // Its part of what a stored record may hold: the catalogue's size, shapes and node types.
    void FillSaveLimits(SaveLimits& _limits) const;

  private:
    bool CheckIndex(int32_t _id, size_t _size, const char* _operation) const;
    void Changed(Balance _what, int32_t _resource = -1);

    eng::Subscription saveSub_, loadSub_, limitsSub_;
};

template <typename Popup>
void DataContainer::AddCoinPopup(int32_t _groupNr, Popup* _coinPopup) {
    if (!_coinPopup) return;
    coinPopups.push_back(_coinPopup);
    static_cast<Popup*>(coinPopups.back())->nodeGroupNr = _groupNr;
}

template <typename Popup>
int32_t DataContainer::FindCoinPopupNr(int32_t _groupNr) const {
    for (size_t i = 0; i < coinPopups.size(); ++i)
        if (coinPopups[i] && static_cast<const Popup*>(coinPopups[i])->nodeGroupNr == _groupNr) return int32_t(i);
    return -1;
}

template <typename NodeList>
void DataContainer::CalculateCoinsPerMin(const NodeList& _nodes) {
    // Every edge of a collected type by its group. A group is closed when each of its edges faces
    // an edge of its own type (read from the edges, so it holds while a stored board's labels are
    // still settling); it pays once per cycle, however many edges it has.
    struct Edge {
        int32_t group, type;
        bool matched;
        bool operator<(const Edge& o) const { return group < o.group; }
    };
    std::vector<Edge> edges;
    for (const auto& node : _nodes) {
        const int32_t p = node.productionType;
        if (p >= 1 && p <= builded_tax_collectors && size_t(p - 1) < buildingsList.size())
            edges.push_back({node.groupNr, p, node.hasNeigbour == p});
    }
    std::stable_sort(edges.begin(), edges.end());
    double sum = 0;
    for (size_t i = 0; i < edges.size();) {
        size_t j = i;
        bool closed = true;
        for (; j < edges.size() && edges[j].group == edges[i].group; ++j) closed = closed && edges[j].matched;
        if (closed) sum += buildingsList[size_t(edges[i].type - 1)].actualProd;
        i = j;
    }
    const double cyclesPerMinute = 60.0 / double(std::max(productionCooldownTime, 1));
    coinsPerMin = std::ceil(sum * cyclesPerMinute);
}
