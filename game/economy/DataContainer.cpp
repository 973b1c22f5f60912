/*
 * Keeps the player's balances, the building catalogue with its levels and counters, and the list
 * of placed tiles, and works out prices, production and the coin cap from them. The methods that
 * add to or remove from a balance store the new amount first and then raise balanceChanged, so
 * listeners read the current value. Derived values are stored, not computed on reading: whoever
 * changes a level, a pack count or a content table must call the matching Recalculate method
 * afterwards. Those methods check their index against the lists they read, and a bad one is logged
 * and changes nothing.
 */
#include "game/economy/DataContainer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/persistence/SaveEvents.h"
#include "platform/core/Engine.h"
#include "platform/services/Analytics.h"
#include "platform/services/Log.h"
#include "platform/services/Social.h"
#include "platform/time/Scheduler.h"

DataContainer* DataContainer::instance = nullptr;
// The events are static, so listeners can subscribe without holding a container.
eng::Event<DataContainer::BalanceChange> DataContainer::balanceChanged;
eng::Event<int32_t> DataContainer::rebuildStoredTile;
eng::Event<size_t> DataContainer::storedIslandRebuilt;
eng::Event<std::vector<int32_t>&> DataContainer::resourceLabelsShownAsked;
eng::Event<> DataContainer::allCoinsCollect;
eng::Event<> DataContainer::buildBank;
eng::Event<> DataContainer::removeCoins;

namespace {

// Single-precision value of -0.1: each build-cost level takes this share of the undiscounted price.
constexpr double kBuildCostStep = double(-0.1f);

// Exponent 0 gives 1, so a level or count of zero leaves the base price as it is; a negative count
// would divide instead.
float PowF(float base, int32_t exponent) { return std::pow(base, float(exponent)); }

}  // namespace

// Replaces the whole buildingsList, including the levels and pack counts held in its entries, so
// applying content over a game in progress discards those. Nothing derived is refreshed here: the
// coin cap and production follow in Start, the prices only when their Recalculate methods are
// called.
void DataContainer::ApplyContent(const EconomyContent& _content) {
    buildingsList = _content.buildingsList;
    buildings_basePrice = _content.buildings_basePrice;
    buildings_priceMultiplier = _content.buildings_priceMultiplier;
    buildings_unlockCost = _content.buildings_unlockCost;
    buildings_baseProd = _content.buildings_baseProd;
    buildings_prodMultiplier = _content.buildings_prodMultiplier;
    buildings_baseUpgradePrice = _content.buildings_baseUpgradePrice;
    buildings_upgradepriceMultiplier = _content.buildings_upgradepriceMultiplier;
    buildings_tilesPack_baseUpgradePrice = _content.buildings_tilesPack_baseUpgradePrice;
    buildings_tilesPack_priceMultiplier = _content.buildings_tilesPack_priceMultiplier;
    buildCost_baseUpgradePrice = _content.buildCost_baseUpgradePrice;
    buildCost_priceMultiplier = _content.buildCost_priceMultiplier;
    buildCost_maxLvl = _content.buildCost_maxLvl;
    resources_targets = _content.resources_targets;
}

// ---- lifecycle ----

void DataContainer::Awake() {
    instance = this;
    // The catalogue bounds what a stored record may hold.
    limitsSub_ = eng::Subscription(SaveRequests::limits, [this](SaveLimits& _limits) { FillSaveLimits(_limits); });
    eng::Analytics::Default().Initialize();
    coinPopups.clear();
}

// Saving and loading follow the enabled state, while the limits subscription lasts from Awake to
// OnDestroy: a disabled container still answers for the catalogue's bounds.
void DataContainer::OnEnable() { SubscribeSaveEvents(saveSub_, loadSub_, this); }

void DataContainer::OnDisable() {
    saveSub_.Reset();
    loadSub_.Reset();
}

void DataContainer::Start() {
    // The cap depends on builded_banks, so it is worked out before listeners are told of it.
    RecalculateCoinsMax();
    Changed(Balance::coinsCap);
    for (size_t id = 0; id < buildingsList.size(); ++id) RecalculateTilesProd(int32_t(id));
    if (eng::Engine::current())
        eng::Invoke(
            this, "InitSocialService", [] { eng::Social::Default().Initialize(); }, 1.0f);
}

void DataContainer::OnDestroy() {
    limitsSub_.Reset();
    // A newer container may already have taken the static pointer; only the current owner clears
    // it.
    if (instance == this) instance = nullptr;
}

// Callers pass the size of the shortest list they are about to index, so one check covers them
// all: with 12 buildings but 11 base prices, id 11 is refused.
bool DataContainer::CheckIndex(int32_t _id, size_t _size, const char* _operation) const {
    if (_id >= 0 && size_t(_id) < _size) return true;
    eng::Log::Error(std::string("DataContainer::") + _operation + ": index " + std::to_string(_id) +
                    " is outside its list of " + std::to_string(_size) + "; nothing changed");
    return false;
}

void DataContainer::FillSaveLimits(SaveLimits& L) const {
    // Without a catalogue there is nothing to bound by, and the limits keep the values they came
    // with.
    if (buildingsList.empty()) return;
    L.catalogueSize = int32_t(buildingsList.size());
    // The longer of an entry's two shape lists counts, so an entry with 3 prefabs and 4 edge sets
    // allows 4 shapes.
    L.shapesPerEntry.clear();
    for (const Data_Building& b : buildingsList)
        L.shapesPerEntry.push_back(int32_t(std::max(b.tiles_prefabs.size(), b.tiles_edges.size())));
    // Counts only the unbroken run of filled slots from the start: filled, filled, empty, filled
    // gives 2. A run of 0 leaves the limit untouched.
    size_t nodes = 0;
    while (nodes < aloneNodes_slot.size() && nodes < buildingsList.size() && aloneNodes_slot[nodes]) ++nodes;
    if (nodes > 0) L.attachedNodeTypes = int32_t(nodes);
}

// ---- currencies ----

void DataContainer::Changed(Balance _what, int32_t _resource) { balanceChanged.Raise({_what, _resource}); }

void DataContainer::AddCoins(int32_t _amount) { AddCoins(double(_amount)); }

// The amount is added as given; coins_max is not applied here, so a caller that honours the cap
// compares with it first.
void DataContainer::AddCoins(double _amount) {
    coins += _amount;
    Changed(Balance::coins);
}

void DataContainer::RemoveCoins(int32_t _amount) { RemoveCoins(double(_amount)); }

// There is no floor at zero: whether the player can afford the amount is for the caller to settle
// beforehand.
void DataContainer::RemoveCoins(double _amount) {
    coins -= _amount;
    // The lower balance is stored and announced before removeCoins is raised, so popups that try
    // again already see the room that was freed.
    Changed(Balance::coins);
    // Coin popups held back by the cap try again.
    if (removeCoins.SubscriberCount() > 0) removeCoins.Raise();
}

void DataContainer::AddCrowns(double _amount) {
    crowns += _amount;
    Changed(Balance::crowns);
}

void DataContainer::RemoveCrowns(int32_t _amount) {
    crowns -= _amount;
    Changed(Balance::crowns);
}

void DataContainer::AddGems(double _amount) {
    gems += _amount;
    Changed(Balance::gems);
}

void DataContainer::RemoveGems(int32_t _amount) { RemoveGems(double(_amount)); }

void DataContainer::RemoveGems(double _amount) {
    gems -= _amount;
    Changed(Balance::gems);
}

void DataContainer::AddArchPoints(double _amount) {
    archPoints += _amount;
    Changed(Balance::archPoints);
}

void DataContainer::RemoveArchPoints(int32_t _amount) {
    archPoints -= _amount;
    Changed(Balance::archPoints);
}

// ---- resources ----

void DataContainer::AddResource(int32_t _idx, double _amount) {
    // This also turns away the -1 and -2 that ChangeBuildingNameToID gives for names without an
    // id.
    if (!CheckIndex(_idx, resources.size(), "AddResource")) return;
    resources[size_t(_idx)] += _amount;
    Changed(Balance::resource, _idx);
}

// Raises no balanceChanged, unlike AddResource; a caller whose display must follow has to refresh
// it itself.
void DataContainer::ResetResources() { std::fill(resources.begin(), resources.end(), 0.0); }

// The id is the name's position in the list, so "wheat" gives 2 and reordering the names would
// change the ids. The name "none" gives -2, to tell it from an unknown name, which gives -1.
int32_t DataContainer::ChangeBuildingNameToID(std::string_view _name) {
    static constexpr std::string_view kNames[] = {"houses",  "forest",    "wheat", "water",       "apple", "wine",
                                                  "factory", "coal_mine", "corn",  "silver_mine", "cows",  "gold_mine"};
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == _name) return int32_t(i);
    if (_name == "none") return -2;
    return -1;
}

// ---- placed tiles ----

void DataContainer::AddHexTile(eng::Vec2 _hexPos, int32_t _groupNr, int32_t _tileNr, int32_t _attachedNodePos,
                               int32_t _attachedNodeID, int32_t _rotation) {
    hexTiles.push_back(HexTile{_hexPos, _groupNr, _tileNr, _attachedNodePos, _attachedNodeID, _rotation});
}

int32_t DataContainer::FindHexTileIdxByPos(eng::Vec2 _hexPos) const {
    for (size_t i = 0; i < hexTiles.size(); ++i) {
        const float dx = hexTiles[i].hexPos.x - _hexPos.x;
        const float dy = hexTiles[i].hexPos.y - _hexPos.y;
        // Compares squared distance, so positions less than about 0.00001 apart count as the same:
        // a gap of 0.000005 matches, one of 0.0001 does not. If several records match, the first
        // one added wins.
        if (dx * dx + dy * dy < 1e-10f) return int32_t(i);
    }
    return -1;
}

void DataContainer::RemoveHexTile(eng::Vec2 _hexPos) {
    const int32_t i = FindHexTileIdxByPos(_hexPos);
    // Erasing shifts every later record down by one, so an index obtained earlier from
    // FindHexTileIdxByPos may no longer fit. A position without a record changes nothing.
    if (i >= 0) hexTiles.erase(hexTiles.begin() + i);
}

// ---- banks and tax collectors ----

void DataContainer::AllCoinsCollect() { allCoinsCollect.Raise(); }

void DataContainer::BuildBank() { buildBank.Raise(); }

void DataContainer::AddBank() {
    // The count is the exponent of the cap, so it must change before RecalculateCoinsMax. The
    // buildBank event comes last, when the new cap is in place.
    builded_banks += 1;
    RecalculateCoinsMax();
    Changed(Balance::coinsCap);
    BuildBank();
}

void DataContainer::RemoveBank() {
    // The next bank pack gets cheaper again.
    if (CheckIndex(EconomyContent::kBankIndex, buildingsList.size(), "RemoveBank"))
        buildingsList[size_t(EconomyContent::kBankIndex)].buyedPacks -= 1;
    // Needs the pack count already lowered above, since the price is a power of it.
    RecalculateTilesCost(EconomyContent::kBankIndex);
    builded_banks -= 1;
    RecalculateCoinsMax();
    Changed(Balance::coinsCap);
}

// ---- derived values ----
// Wherever a float multiplier takes part, the product is computed in single precision and the
// single-precision result is kept in the double field.

void DataContainer::RecalculateCoinsMax() {
    constexpr int32_t bank = EconomyContent::kBankIndex;
    if (!CheckIndex(bank, std::min(buildings_basePrice.size(), buildings_priceMultiplier.size()),
                    "RecalculateCoinsMax"))
        return;
    // A base of 1000 and a multiplier of 2 give a cap of 1000 without banks and 8000 with three.
    // RecalculateTilesCost reads the same two table entries for the bank's pack price, so editing
    // either one moves both the cap and the price.
    coins_max = double(float(buildings_basePrice[bank]) * PowF(buildings_priceMultiplier[bank], builded_banks));
}

void DataContainer::RecalculateTilesProd(int32_t _id) {
    if (!CheckIndex(_id, std::min({buildingsList.size(), buildings_baseProd.size(), buildings_prodMultiplier.size()}),
                    "RecalculateTilesProd"))
        return;
    Data_Building& e = buildingsList[size_t(_id)];
    // Production grows in a straight line: base 10, multiplier 3 and level 2 give 16.
    e.actualProd =
        double(buildings_prodMultiplier[size_t(_id)] * float(e.lvl) + float(buildings_baseProd[size_t(_id)]));
}

// Returns what one more level would add, not the new total, and stores nothing: base 10,
// multiplier 3 and level 2 give 19 - 16 = 3.
float DataContainer::RecalculateTilesNextProd(int32_t _id) {
    if (!CheckIndex(_id, std::min({buildingsList.size(), buildings_baseProd.size(), buildings_prodMultiplier.size()}),
                    "RecalculateTilesNextProd"))
        return 0.0f;
    const Data_Building& e = buildingsList[size_t(_id)];
    const float m = buildings_prodMultiplier[size_t(_id)];
    const float base = float(buildings_baseProd[size_t(_id)]);
    const float next = m * float(e.lvl + 1) + base;
    const float now = m * float(e.lvl) + base;
    return next - now;
}

// The price grows with each pack bought, then the build-cost discount comes off: base 100,
// multiplier 1.5 and 2 packs give 225, and 3 discount levels within the cap take off about 67.5,
// leaving about 157.5.
void DataContainer::RecalculateTilesCost(int32_t _id) {
    if (!CheckIndex(_id, std::min({buildingsList.size(), buildings_basePrice.size(), buildings_priceMultiplier.size()}),
                    "RecalculateTilesCost"))
        return;
    Data_Building& e = buildingsList[size_t(_id)];
    const float p =
        float(buildings_basePrice[size_t(_id)]) * PowF(buildings_priceMultiplier[size_t(_id)], e.buyedPacks);
    // Levels past the cap take nothing more off, so a pack never becomes free or pays the buyer.
    const int32_t lvl = std::min(e.buildCostLvl, std::clamp(buildCost_maxLvl, 0, EconomyContent::kBuildCostLvlLimit));
    // A price past the float range stays infinite ("TOO MUCH"); the discount would make it NaN.
    e.actualPrice =
        std::isfinite(p) ? double(p) + double(p) * lvl * kBuildCostStep : std::numeric_limits<double>::infinity();
}

void DataContainer::RecalculateUpgradeCost(int32_t _id) {
    if (!CheckIndex(_id,
                    std::min({buildingsList.size(), buildings_baseUpgradePrice.size(),
                              buildings_upgradepriceMultiplier.size()}),
                    "RecalculateUpgradeCost"))
        return;
    Data_Building& e = buildingsList[size_t(_id)];
    // The exponent is the current level, so this is the price of the next one: base 50 and
    // multiplier 2 cost 50 at level 0 and 400 at level 3.
    e.actualUpgradePrice = double(float(buildings_baseUpgradePrice[size_t(_id)]) *
                                  PowF(buildings_upgradepriceMultiplier[size_t(_id)], e.lvl));
}

// Uses the same clamped cap as RecalculateTilesCost, so a level reported as available still lowers
// the pack price. A bad id answers false without a log entry, and a cap of zero or less means no
// level is for sale.
bool DataContainer::CanUpgradeBuildCost(int32_t _id) const {
    if (_id < 0 || size_t(_id) >= buildingsList.size()) return false;
    return buildingsList[size_t(_id)].buildCostLvl <
           std::clamp(buildCost_maxLvl, 0, EconomyContent::kBuildCostLvlLimit);
}

void DataContainer::RecalculateBuildCostUpgradeCost(int32_t _id) {
    if (!CheckIndex(
            _id, std::min({buildingsList.size(), buildCost_baseUpgradePrice.size(), buildCost_priceMultiplier.size()}),
            "RecalculateBuildCostUpgradeCost"))
        return;
    Data_Building& e = buildingsList[size_t(_id)];
    if (!CanUpgradeBuildCost(_id)) {
        // No further level to sell: a price nobody can pay (shown as "TOO MUCH").
        e.buildCost_actualUpgradePrice = std::numeric_limits<double>::infinity();
        return;
    }
    e.buildCost_actualUpgradePrice = double(float(buildCost_baseUpgradePrice[size_t(_id)]) *
                                            PowF(buildCost_priceMultiplier[size_t(_id)], e.buildCostLvl));
}

void DataContainer::RecalculateTilesPackUpgradeCost(int32_t _id) {
    if (!CheckIndex(_id,
                    std::min({buildingsList.size(), buildings_tilesPack_baseUpgradePrice.size(),
                              buildings_tilesPack_priceMultiplier.size()}),
                    "RecalculateTilesPackUpgradeCost"))
        return;
    Data_Building& e = buildingsList[size_t(_id)];
    e.tilesPack_actualUpgradePrice = double(float(buildings_tilesPack_baseUpgradePrice[size_t(_id)]) *
                                            PowF(buildings_tilesPack_priceMultiplier[size_t(_id)], e.tilesPackLvl));
}

// A normal pack holds 5 tiles at level 0 and 8 at level 3. Other packs return before the id is
// looked at, and an id outside the list falls back to the level 0 size.
int32_t DataContainer::RecalculateTilesInPack(int32_t _id, int32_t _normal) {
    if (_normal != 1) return 1;  // special and bonus packs hold one tile
    if (!CheckIndex(_id, buildingsList.size(), "RecalculateTilesInPack")) return 5;
    return buildingsList[size_t(_id)].tilesPackLvl + 5;
}

void DataContainer::UpdateResourceTarget(int32_t _id) {
    if (!CheckIndex(_id, std::min(resources_targets.size(), resources_targets_lvls.size()), "UpdateResourceTarget"))
        return;
    // Overwrites the target that came with the content: level 0 gives 12 and level 2 gives 36.
    resources_targets[size_t(_id)] = 12 * resources_targets_lvls[size_t(_id)] + 12;
}

void DataContainer::RecalculateResourcesNeededToBuyTiles(int32_t _id) {
    if (!CheckIndex(_id, buildingsList.size(), "RecalculateResourcesNeededToBuyTiles")) return;
    Data_Building& e = buildingsList[size_t(_id)];
    // Needs grow with the packs already bought: none for the first pack, and 30 after three packs
    // with a multiplier of 10.
    e.resNeeded_amount = e.buyedPacks * e.resNeededMultiplier;
}
