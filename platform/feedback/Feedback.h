#pragma once
// Named feedback effects (camera shake, panel and button animations, particles, sounds). The
// scene registers each effect under its name with play and stop callbacks; game code plays and
// stops them by name. Every play and stop is recorded (name, count, time), so headless runs and
// tests can see what would have been shown. An unknown name is logged once and does nothing.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct FeedbackEffect {
    std::function<void()> play;  // either may be empty (headless effects only record)
    std::function<void()> stop;
};

class Feedback {
  public:
    struct Stats {
        int plays = 0;
        int stops = 0;
        bool playing = false;  // the last call was Play
        double lastPlayTime = -1;
        double lastStopTime = -1;
    };
    struct Entry {
        std::string_view name;  // lives as long as the Feedback (until Clear)
        bool play = true;       // false: stop
        double time = 0;
    };

    // Replaces an effect of the same name; its counts are kept. Callbacks usually point into scene
    // objects: pass the scene (or object) as `owner` and call UnregisterOwner when it goes away,
    // so no callback outlives what it points to.
    void Register(std::string_view name, FeedbackEffect effect = {}, const void* owner = nullptr);
    void Unregister(std::string_view name);
    void UnregisterOwner(const void* owner);
    bool Has(std::string_view name) const;

    // False (and a log line the first time for this name) when no effect has that name.
    bool Play(std::string_view name);
    bool Stop(std::string_view name);
    void StopAll();

    // Told the name of every effect played (known or not) before it plays: the sounds follow the
    // effects this way. Kept by Clear.
    void SetPlayListener(std::function<void(std::string_view)> listener) { listener_ = std::move(listener); }

    // Seconds stamped on the records; the scene hands in its clock. Zero until set.
    void SetTimeSource(std::function<double()> now) { now_ = std::move(now); }

    Stats StatsOf(std::string_view name) const;
    int PlayCount(std::string_view name) const { return StatsOf(name).plays; }
    // The most recent plays and stops, oldest first (at most kHistoryLimit).
    static constexpr size_t kHistoryLimit = 4096;
    const std::vector<Entry>& History() const { return history_; }
    void ClearHistory();
    // Drops every effect, record and remembered unknown name.
    void Clear();

    static Feedback& Default();

  private:
    struct Slot {
        // Shared, so that playing holds it without copying its callbacks while they run (one
        // may register or unregister effects, this one included).
        std::shared_ptr<const FeedbackEffect> effect;
        Stats stats;
        const void* owner = nullptr;
    };
    bool Trigger(std::string_view name, bool play);

    std::map<std::string, Slot, std::less<>> effects_;
    std::set<std::string, std::less<>> reportedUnknown_;
    std::vector<Entry> history_;
    // Every name the history has held, so that a record copies no string.
    std::set<std::string, std::less<>> historyNames_;
    std::function<double()> now_;
    std::function<void(std::string_view)> listener_;
};

}  // namespace eng
