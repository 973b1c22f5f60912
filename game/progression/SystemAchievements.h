#pragma once
// Achievements of the platform's game service. Until their own work lands they only count the
// checks they are asked for.
#include <cstdint>

#include "platform/core/Component.h"

class DataContainer;

class SystemAchievements : public eng::Component {
  public:
    static SystemAchievements* instance;
    static SystemAchievements* Instance() { return instance; }

    DataContainer* dataC = nullptr;
    bool buttonwait = false;
    int32_t checkBuildgroupsCalls = 0;  // Check_Buildgroups requests received
    int32_t checkUnlockTilesCalls = 0;  // Check_UnlockTiles requests received

    void Awake() override;
    void OnDestroy() override;

    void Check_Buildgroups();
    void Check_UnlockTiles();
};
