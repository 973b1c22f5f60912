/*
 * Appends each reported popup to one shared static list, oldest first.
 */
#include "game/economy/World_CoinPopup.h"

std::vector<World_CoinPopup::Spawn> World_CoinPopup::spawns;

void World_CoinPopup::RecordSpawn(int32_t _nr, int32_t _amount, int32_t _id, bool _loaded) {
    spawns.push_back({_nr, _amount, _id, _loaded});
}
