#pragma once
// The local game service: sign-in of the local player, achievement descriptions, progress reports
// kept in the save store under a key of their own, and a request for the achievements screen.
// Answers arrive through callbacks, at once (there is no remote side).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/services/DateTime.h"

namespace eng {

class SaveStore;

struct AchievementDescription {
    std::string id;
    std::string title;
    std::string unachievedDescription;
    std::string achievedDescription;
};

struct Achievement {
    std::string id;
    double percentCompleted = 0;  // 0 .. 100
    bool completed = false;
    DateTime lastReportedDate;
    DateTime completedDate;  // when progress first reached 100 (meaningful while `completed`)
};

class GameService {
  public:
    static constexpr std::string_view kStoreKey = "Orvale_Achievements";

    // Achievements are read from and written to `store` (may be null: then kept in memory only).
    void SetStore(SaveStore* store);
    void SetDescriptions(std::vector<AchievementDescription> descriptions);

    void Activate() { activated_ = true; }
    bool IsActivated() const { return activated_; }

    void Authenticate(const std::function<void(bool success)>& done);
    bool IsAuthenticated() const { return authenticated_; }

    void LoadAchievementDescriptions(const std::function<void(const std::vector<AchievementDescription>&)>& done);
    void LoadAchievements(const std::function<void(const std::vector<Achievement>&)>& done);

    // The player's achievement `id`, or null when nothing was reported for it.
    const Achievement* Find(std::string_view id) const;

    // Progress only rises; a report below the stored progress keeps the stored one. A report that
    // changes neither the progress nor the completion is answered without writing the store. Fails for an
    // unknown id (when descriptions are set), a non-finite progress, or when the store refuses.
    void ReportProgress(std::string_view id, double percent, const std::function<void(bool success)>& done);

    // Asks for the service's achievements screen: whoever draws it listens to
    // `achievementsUIRequested`.
    void ShowAchievementsUI() {
        ++achievementsUIRequests_;
        achievementsUIRequested.Raise();
    }
    Event<> achievementsUIRequested;
    int AchievementsUIRequests() const { return achievementsUIRequests_; }

    // Make sign-in and reports fail, to drive the callers' failure paths in tests.
    void SetSimulateFailure(bool fail) { simulateFailure_ = fail; }
    // Back to a fresh, unconnected service (the store's data is left alone).
    void Reset();

    static GameService& Default();

  private:
    void LoadFromStore();
    bool SaveToStore();

    SaveStore* store_ = nullptr;
    bool storeUnreadable_ = false;  // never save over achievements that could not be read
    std::vector<AchievementDescription> descriptions_;
    std::map<std::string, Achievement, std::less<>> achievements_;
    bool activated_ = false;
    bool authenticated_ = false;
    bool simulateFailure_ = false;
    int achievementsUIRequests_ = 0;
};

}  // namespace eng
