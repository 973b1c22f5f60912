// The economy state's part of the save record: what it copies into and out of the save driver's
// record, and the rebuild of the board from the stored tiles.
#include <algorithm>
#include <chrono>
#include <string>

#include "game/economy/DataContainer.h"
#include "game/persistence/SaveEvents.h"
#include "platform/core/Engine.h"
#include "platform/services/Log.h"
#include "platform/time/Scheduler.h"

void DataContainer::SaveNew(Dt& d) {
    d.resources = resources;
    d.resources_targets_lvls = resources_targets_lvls;
    d.coins = coins;
    d.crowns = crowns;
    d.buildingsUnlocked = buildingsUnlocked;
    d.buildingsUnlocked_count = buildingsUnlocked_count;
    d.builded_banks = builded_banks;
    d.builded_tax_collectors = builded_tax_collectors;
    d.buyed_tax_collectors = buyed_tax_collectors;
    d.builded_archTowers = builded_archTowers;
    d.maxGroupsSizeCreated = maxGroupsSizeCreated;
    d.nrOfGroupsOfTypeCreated = nrOfGroupsOfTypeCreated;
    d.hexTiles = hexTiles;
    d.firstTimeBuild = firstTimeBuild;
    d.gems = gems;
    d.archPoints = archPoints;
    // Per catalogue entry, written by index: the lists hold a slot for every entry.
    const size_t n = buildingsList.size();
    for (auto* list : {&d.buyedPacks, &d.tiles_lvl, &d.tiles_buildCostLvl, &d.tiles_pack_lvl})
        if (list->size() < n) list->resize(n, 0);
    d.hasTilesLvl = true;
    for (size_t i = 0; i < n; ++i) {
        const Data_Building& e = buildingsList[i];
        d.buyedPacks[i] = e.buyedPacks;
        if (e.buildingType != Data_Building::BuildingType::normal) continue;
        d.tiles_lvl[i] = e.lvl;
        d.tiles_buildCostLvl[i] = e.buildCostLvl;
        d.tiles_pack_lvl[i] = e.tilesPackLvl;
    }
}

void DataContainer::LoadNew(const Dt& d) {
    resources = d.resources;
    resources_targets_lvls = d.resources_targets_lvls;
    coins = d.coins;
    crowns = d.crowns;
    buildingsUnlocked = d.buildingsUnlocked;
    buildingsUnlocked_count = d.buildingsUnlocked_count;
    // A game saved when unlocking an earlier type lowered the count to it: the count is the
    // highest normal type unlocked.
    int32_t highest = 0;
    for (size_t i = 0; i < buildingsUnlocked.size() && i < buildingsList.size(); ++i)
        if (buildingsUnlocked[i] == 1 && buildingsList[i].buildingType == Data_Building::BuildingType::normal)
            highest = int32_t(i);
    if (highest > buildingsUnlocked_count) {
        eng::Log::Info("load: buildingsUnlocked_count " + std::to_string(buildingsUnlocked_count) +
                       " is below unlocked type " + std::to_string(highest) + "; raised to it");
        buildingsUnlocked_count = highest;
    }
    builded_banks = d.builded_banks;
    builded_tax_collectors = d.builded_tax_collectors;
    buyed_tax_collectors = d.buyed_tax_collectors;
    builded_archTowers = d.builded_archTowers;
    maxGroupsSizeCreated = d.maxGroupsSizeCreated;
    nrOfGroupsOfTypeCreated = d.nrOfGroupsOfTypeCreated;
    hexTiles = d.hexTiles;
    firstTimeBuild = d.firstTimeBuild;
    gems = d.gems;
    archPoints = d.archPoints;
    if (d.hasTilesLvl) {
        // The record was checked to hold a slot for every entry; slots beyond the catalogue wait.
        const size_t n = std::min(d.tiles_lvl.size(), buildingsList.size());
        for (size_t i = 0; i < n; ++i) {
            Data_Building& e = buildingsList[i];
            if (e.buildingType == Data_Building::BuildingType::normal) {
                e.lvl = d.tiles_lvl[i];
                e.buildCostLvl = d.tiles_buildCostLvl[i];
                e.tilesPackLvl = d.tiles_pack_lvl[i];
            }
            if (i < d.buyedPacks.size()) e.buyedPacks = d.buyedPacks[i];
        }
    }
    for (size_t id = 0; id < resources_targets_lvls.size(); ++id) UpdateResourceTarget(int32_t(id));
    eng::StartRoutine(this, LoadHexTiles());
    RecalculateCoinsMax();
    for (size_t id = 0; id < buildingsList.size(); ++id) RecalculateTilesCost(int32_t(id));
    Changed(Balance::everything);
    if (buyed_tax_collectors < builded_tax_collectors) buyed_tax_collectors = builded_tax_collectors;
}

double DataContainer::SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

eng::Routine DataContainer::LoadHexTiles() {
    co_await eng::Seconds{0.1f};
    const size_t n = hexTiles.size();
    const WorkClock clock = rebuildClock ? rebuildClock : &SteadySeconds;
    // A slice that is not a positive number of seconds rebuilds one tile a frame.
    const double slice = rebuildSliceSeconds > 0 ? rebuildSliceSeconds : 0.0;
    const double started = clock();
    int32_t frames = 0;
    for (size_t i = 0; i < n;) {
        co_await eng::EndOfFrame{};
        ++frames;
        const double from = clock();
        // In list order whatever the slice holds: the same board however fast the machine is.
        do {
            rebuildStoredTile.Raise(int32_t(i));
            ++i;
        } while (i < n && clock() - from < slice);
    }
    lastRebuildFrames = frames;
    if (n > 0)
        eng::Log::Info("load: " + std::to_string(n) + " stored tiles rebuilt in " + std::to_string(frames) +
                       " frames, " + std::to_string(int((clock() - started) * 1000.0 + 0.5)) + " ms");
    storedIslandRebuilt.Raise(n);
}
