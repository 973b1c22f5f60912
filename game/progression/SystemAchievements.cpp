#include "game/progression/SystemAchievements.h"

SystemAchievements* SystemAchievements::instance = nullptr;

void SystemAchievements::Awake() { instance = this; }

void SystemAchievements::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SystemAchievements::Check_Buildgroups() { ++checkBuildgroupsCalls; }
void SystemAchievements::Check_UnlockTiles() { ++checkUnlockTilesCalls; }
