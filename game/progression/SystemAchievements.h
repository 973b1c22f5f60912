#pragma once
// Achievements of the platform's game service: signs the player in and reports levels reached
// per tile type, the largest groups built and the tile types unlocked, each as complete
// (progress 100). The service keeps them, so a report sent again is harmless and nothing here
// remembers what was reported. The achievements button opens the service's own screen.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/time/RoutineHandle.h"

class DataContainer;

namespace eng {
class GameService;
}

class SystemAchievements : public eng::Component {
  public:
    static SystemAchievements* instance;
    static SystemAchievements* Instance() { return instance; }

    // Levels (on `resources_targets_lvls`) and group sizes (on `maxGroupsSizeCreated`) that earn
    // the entries of their lists, in order.
    static constexpr int32_t kLvlThresholds[8] = {3, 5, 8, 10, 12, 15, 18, 20};
    static constexpr int32_t kGroupThresholds[6] = {5, 8, 10, 12, 15, 20};
    static constexpr float kButtonBlockSeconds = 2.0f;

    DataContainer* dataC = nullptr;
    // The service reported to; the program's own when left unset.
    eng::GameService* service = nullptr;
    bool buttonwait = false;

    // What was asked and sent since the object woke, for the runner and tests.
    int32_t checkLvlUpCalls = 0;
    int32_t checkBuildgroupsCalls = 0;
    int32_t checkUnlockTilesCalls = 0;
    int32_t reportsSent = 0;
    int32_t reportsFailed = 0;
    int32_t reportsSkipped = 0;         // an index outside its list
    std::vector<std::string> reported;  // ids in the order sent
    int32_t screenOpens = 0;

    void Awake() override;
    void OnDestroy() override;
    void Start() override;

    void Check_LvlUp(int32_t _type);
    void Complete_LvlUp(int32_t _type, int32_t _nr);
    void Check_Buildgroups();
    void Complete_Buildgroups(int32_t _nr);
    // `_unlocked`: the catalogue index just unlocked. The shop's count keeps the highest type
    // unlocked (types may be unlocked in any order), so it is passed on; without it the count is used.
    void Check_UnlockTiles(int32_t _unlocked = -1);
    void Complete_UnlockTiles(int32_t _nr);
    void ReportAchievement(const std::string& _id);
    void OpenAchievementUI();
    void login();
    void ResetAchivements() {}

    eng::GameService& Service();

  private:
    void ReportEntry(const std::vector<std::string>* _list, int32_t _nr, const char* _what);
    eng::RoutineHandle startRoutine_;
};
