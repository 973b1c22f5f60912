/*
 * Turns economy state into achievement reports for the game service and handles sign-in and the
 * achievements screen. Each Check method reads a level, group sizes or an unlocked index and
 * passes entry numbers to its Complete method, which chooses the id list. ReportEntry then checks
 * the number against that list, and ReportAchievement sends the id and counts it. Entries that
 * cannot be matched to an id are logged and counted as skipped.
 */
#include "game/progression/SystemAchievements.h"

#include <iterator>
#include <string>

#include "game/economy/DataContainer.h"
#include "game/progression/GPGSIds.h"
#include "platform/services/GameService.h"
#include "platform/services/Log.h"
#include "platform/time/Routine.h"
#include "platform/time/Scheduler.h"

SystemAchievements* SystemAchievements::instance = nullptr;

namespace {

// Takes the economy state, activates the service a second later and signs the player in three
// seconds after that.
eng::Routine StartUp(SystemAchievements* _self) {
    if (!_self->dataC) _self->dataC = DataContainer::Instance();
    co_await eng::Seconds{1.0f};
    _self->Service().Activate();
    co_await eng::Seconds{3.0f};
    // The player may have been signed in during the wait, for instance through the achievements
    // button, so the state is asked again here.
    if (!_self->Service().IsAuthenticated()) _self->login();
}

}  // namespace

void SystemAchievements::Awake() { instance = this; }

void SystemAchievements::OnDestroy() {
    // The routine works on a raw pointer to this object, so it must not resume after the object is
    // gone.
    startRoutine_.Stop();
    if (instance == this) instance = nullptr;
}

void SystemAchievements::Start() { startRoutine_ = eng::StartRoutine(this, StartUp(this)); }

// Looked up at each call, so a service set later is used from the next call on.
eng::GameService& SystemAchievements::Service() { return service ? *service : eng::GameService::Default(); }

void SystemAchievements::Check_LvlUp(int32_t _type) {
    ++checkLvlUpCalls;
    if (!dataC) dataC = DataContainer::Instance();
    if (!dataC) return;
    if (_type < 0 || size_t(_type) >= dataC->resources_targets_lvls.size()) {
        eng::Log::Warning("achievements: no level of type " + std::to_string(_type) + ", nothing reported");
        ++reportsSkipped;
        return;
    }
    const int32_t level = dataC->resources_targets_lvls[size_t(_type)];
    // Reports each threshold reached, not just the newest: level 9 passes 3, 5 and 8, sends
    // entries 0, 1 and 2, and stops at 10. The early break relies on the thresholds being in
    // ascending order.
    for (int32_t i = 0; i < int32_t(std::size(kLvlThresholds)); ++i) {
        if (level < kLvlThresholds[i]) break;
        Complete_LvlUp(_type, i);
    }
}

void SystemAchievements::Complete_LvlUp(int32_t _type, int32_t _nr) {
    const std::vector<std::string>* list = GPGSIds::LvlUpList(_type);
    if (!list) {
        eng::Log::Warning("achievements: type " + std::to_string(_type) + " has no level achievements, entry " +
                          std::to_string(_nr) + " not reported");
        ++reportsSkipped;
        return;
    }
    ReportEntry(list, _nr, "level-up");
}

void SystemAchievements::Check_Buildgroups() {
    ++checkBuildgroupsCalls;
    if (!dataC) dataC = DataContainer::Instance();
    if (!dataC) return;
    // Goes through every recorded size for each threshold, so one entry can be sent several times:
    // sizes 6 and 9 send entry 0 twice and entry 1 once.
    for (int32_t i = 0; i < int32_t(std::size(kGroupThresholds)); ++i)
        for (int32_t size : dataC->maxGroupsSizeCreated)
            if (size >= kGroupThresholds[i]) Complete_Buildgroups(i);
}

void SystemAchievements::Complete_Buildgroups(int32_t _nr) {
    ReportEntry(&GPGSIds::achievement_build_groups, _nr, "build-group");
}

void SystemAchievements::Check_UnlockTiles(int32_t _unlocked) {
    ++checkUnlockTilesCalls;
    // The index itself is the entry number, so unlocking type 4 reports entry 4 alone. A negative
    // value, the default, falls through to the count.
    if (_unlocked >= 0) return Complete_UnlockTiles(_unlocked);
    if (!dataC) dataC = DataContainer::Instance();
    if (!dataC) return;
    Complete_UnlockTiles(dataC->buildingsUnlocked_count);
}

void SystemAchievements::Complete_UnlockTiles(int32_t _nr) {
    ReportEntry(&GPGSIds::achievement_unlock_tiles, _nr, "unlock-tiles");
}

// Dereferences _list without a check, so callers must pass a real list; Complete_LvlUp filters out
// the null one beforehand.
void SystemAchievements::ReportEntry(const std::vector<std::string>* _list, int32_t _nr, const char* _what) {
    if (_nr < 0 || size_t(_nr) >= _list->size()) {
        eng::Log::Warning(std::string("achievements: ") + _what + " entry " + std::to_string(_nr) +
                          " is outside its list of " + std::to_string(_list->size()) + ", not reported");
        ++reportsSkipped;
        return;
    }
    ReportAchievement((*_list)[size_t(_nr)]);
}

void SystemAchievements::ReportAchievement(const std::string& _id) {
    ++reportsSent;
    reported.push_back(_id);
    // The answer may arrive after this object is destroyed, so the callback holds a weak reference
    // and counts a failure only while the object lives. reportsSent was already raised, so a
    // failed report appears in both counters.
    eng::Weak<SystemAchievements> weak(this);
    Service().ReportProgress(_id, 100.0, [weak](bool _success) {
        eng::Log::Info(_success ? "Reported achievement" : "Failed to report achievement");
        if (!_success && weak) ++weak->reportsFailed;
    });
}

void SystemAchievements::OpenAchievementUI() {
    // Further taps are dropped until the timer below clears the flag after kButtonBlockSeconds, so
    // a double tap opens the screen once.
    if (buttonwait) return;
    buttonwait = true;
    eng::Invoke(
        this, "ButtonWait", [this] { buttonwait = false; }, kButtonBlockSeconds);
    if (!Service().IsAuthenticated()) login();
    ++screenOpens;
    Service().ShowAchievementsUI();
}

void SystemAchievements::login() {
    eng::GameService& s = Service();
    // The callback captures the service and not this component, so it does not depend on the
    // component still existing; the service must outlive the request.
    s.Authenticate([&s](bool _success) {
        if (!_success) {
            eng::Log::Info("Authentication failed");
            return;
        }
        eng::Log::Info("Authentication successful");
        s.LoadAchievementDescriptions([](const std::vector<eng::AchievementDescription>& _list) {
            if (_list.empty()) {
                eng::Log::Info("Failed to load achievement descriptions");
                return;
            }
            eng::Log::Info("Got " + std::to_string(_list.size()) + " achievement descriptions");
            std::string lines = "Achievement Descriptions:\n";
            for (const auto& d : _list) lines += "\t" + d.id + " " + d.title + " " + d.unachievedDescription + "\n";
            eng::Log::Info(lines);
        });
        s.LoadAchievements([](const std::vector<eng::Achievement>& _list) {
            if (_list.empty()) eng::Log::Info("Error: no achievements found");
            else eng::Log::Info("Got " + std::to_string(_list.size()) + " achievements");
        });
    });
}
