/*
 * Keeps the player's achievement progress in a map by id and mirrors it to one record in the save
 * store. Attaching a store replaces the map with what that store holds. After that, a report is
 * merged into the map first and the whole map is then written out, with the merge undone if the
 * write fails. Callbacks run before the method that takes them returns.
 */
#include "platform/services/GameService.h"

#include <algorithm>
#include <cmath>

#include "platform/services/Log.h"
#include "platform/store/SaveStore.h"

namespace eng {

// Progress held in memory before this call is dropped, not merged, because loading clears the map
// first. The pointer is kept without ownership, so the store must outlive its use here.
void GameService::SetStore(SaveStore* store) {
    store_ = store;
    LoadFromStore();
}

void GameService::SetDescriptions(std::vector<AchievementDescription> descriptions) {
    descriptions_ = std::move(descriptions);
}

void GameService::Authenticate(const std::function<void(bool)>& done) {
    authenticated_ = !simulateFailure_;
    if (done) done(authenticated_);
}

void GameService::LoadAchievementDescriptions(
    const std::function<void(const std::vector<AchievementDescription>&)>& done) {
    static const std::vector<AchievementDescription> kNone;
    if (done) done(simulateFailure_ ? kNone : descriptions_);
}

void GameService::LoadAchievements(const std::function<void(const std::vector<Achievement>&)>& done) {
    std::vector<Achievement> list;
    if (!simulateFailure_)
        for (const auto& [id, a] : achievements_) list.push_back(a);
    if (done) done(list);
}

void GameService::ReportProgress(std::string_view id, double percent, const std::function<void(bool)>& done) {
    auto finish = [&](bool ok) {
        if (done) done(ok);
    };
    // With no descriptions set, any id that is not empty is accepted.
    const bool known =
        descriptions_.empty() || std::any_of(descriptions_.begin(), descriptions_.end(),
                                             [&](const AchievementDescription& d) { return d.id == id; });
    // Without the finite check an infinite report would be clamped to 100 and complete the
    // achievement.
    if (simulateFailure_ || id.empty() || !known || !std::isfinite(percent)) {
        if (!simulateFailure_)
            Log::Warning("game service: progress for unknown achievement \"" + std::string(id) + "\" ignored");
        return finish(false);
    }
    percent = std::clamp(percent, 0.0, 100.0);
    auto it = achievements_.find(id);
    const bool isNew = it == achievements_.end();
    Achievement before;
    if (isNew) before.id = std::string(id);
    else before = it->second;
    Achievement after = before;
    // With 40 stored, a report of 25 leaves 40, and a report of 120, clamped to 100, completes it.
    after.percentCompleted = std::max(before.percentCompleted, percent);
    after.completed = after.percentCompleted >= 100.0;
    after.lastReportedDate = DateTime::Now();
    // Set only on the step up to 100, so later reports keep the first completion date.
    if (after.completed && !before.completed) after.completedDate = after.lastReportedDate;
    // A first report of 0 still counts as a change and is written, since it adds an entry.
    const bool unchanged = !isNew && after.percentCompleted == before.percentCompleted;
    achievements_.insert_or_assign(std::string(id), after);
    // The same progress again (every level-up reports the thresholds below it once more) keeps
    // the store as it is; only the date of the last report moves, in memory.
    if (unchanged) return finish(true);
    if (!SaveToStore()) {
        // Keep memory in step with what is stored.
        if (isNew) achievements_.erase(std::string(id));
        else achievements_.insert_or_assign(std::string(id), before);
        return finish(false);
    }
    finish(true);
}

// The pointer leads into the map, so a reload of the store ends its life.
const Achievement* GameService::Find(std::string_view id) const {
    auto it = achievements_.find(id);
    return it == achievements_.end() ? nullptr : &it->second;
}

void GameService::LoadFromStore() {
    achievements_.clear();
    storeUnreadable_ = false;
    if (!store_) return;
    const RecordRead read = store_->ReadRecord(kStoreKey, SaveRecord());
    storeUnreadable_ = read.status == RecordStatus::Unreadable;
    const SaveRecord& rec = read.record;
    for (const SaveRecord& r : rec.GetRecordList("achievements", {})) {
        Achievement a;
        a.id = r.GetString("id", "");
        if (a.id.empty()) continue;
        a.percentCompleted = std::clamp(r.GetDouble("percent", 0), 0.0, 100.0);
        // NaN compares false with both bounds, so the clamp does not remove it.
        if (std::isnan(a.percentCompleted)) a.percentCompleted = 0;
        // Completion is worked out from the percentage and not stored, so the two cannot disagree.
        a.completed = a.percentCompleted >= 100.0;
        a.lastReportedDate = DateTime::FromUtcTicks(r.GetInt64("utcTicks", 0)).value_or(DateTime());
        // Older records have no completion date: the last report stands in for it.
        a.completedDate = DateTime::FromUtcTicks(r.GetInt64("completedTicks", a.lastReportedDate.UtcTicks()))
                              .value_or(a.lastReportedDate);
        achievements_.insert_or_assign(a.id, a);
    }
}

bool GameService::SaveToStore() {
    // Success without a store lets ReportProgress keep the change in memory.
    if (!store_) return true;
    if (storeUnreadable_) {
        Log::Warning("game service: achievements not saved, the stored ones could not be read");
        return false;
    }
    std::vector<SaveRecord> list;
    for (const auto& [id, a] : achievements_) {
        SaveRecord r;
        r.SetString("id", a.id);
        r.SetDouble("percent", a.percentCompleted);
        r.SetInt64("utcTicks", a.lastReportedDate.UtcTicks());
        // Left out while unfinished, when the date has no meaning.
        if (a.completed) r.SetInt64("completedTicks", a.completedDate.UtcTicks());
        list.push_back(std::move(r));
    }
    SaveRecord rec;
    rec.SetRecordList("achievements", list);
    return store_->SetRecord(kStoreKey, rec);
}

// The store pointer and the descriptions stay set; progress is read from the store again, or ends
// empty without one.
void GameService::Reset() {
    activated_ = authenticated_ = simulateFailure_ = false;
    achievementsUIRequests_ = 0;
    LoadFromStore();
}

GameService& GameService::Default() {
    static GameService g;
    return g;
}

}  // namespace eng
