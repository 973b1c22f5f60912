/*
 * Keeps named effects in a map and turns a play or stop request into a lookup, updated counts, a
 * history record and last the effect's callback. Play, Stop and StopAll all end in Trigger, so
 * counts and history follow one path. The callback runs last because it may change the map the
 * earlier steps read.
 */
#include "platform/feedback/Feedback.h"

#include "platform/services/Log.h"

namespace eng {

void Feedback::Register(std::string_view name, FeedbackEffect effect, const void* owner) {
    auto it = effects_.find(name);
    if (it == effects_.end()) it = effects_.emplace(std::string(name), Slot{}).first;
    // A fresh object replaces the old one instead of changing it, so an old callback still running
    // keeps its effect alive through Trigger's copy.
    it->second.effect = std::make_shared<const FeedbackEffect>(std::move(effect));
    it->second.owner = owner;
}

void Feedback::Unregister(std::string_view name) {
    const auto it = effects_.find(name);
    if (it != effects_.end()) effects_.erase(it);
}

void Feedback::UnregisterOwner(const void* owner) {
    // A null owner matches every effect registered without one.
    std::erase_if(effects_, [&](const auto& e) { return e.second.owner == owner; });
}

bool Feedback::Has(std::string_view name) const { return effects_.find(name) != effects_.end(); }

bool Feedback::Play(std::string_view name) { return Trigger(name, true); }
bool Feedback::Stop(std::string_view name) { return Trigger(name, false); }

bool Feedback::Trigger(std::string_view name, bool play) {
    // Comes before the lookup, so a listener that registers or removes effects cannot leave a
    // stale iterator behind.
    if (play && listener_) listener_(name);
    const auto it = effects_.find(name);
    if (it == effects_.end()) {
        if (reportedUnknown_.insert(std::string(name)).second)
            Log::Warning("feedback: no effect named \"" + std::string(name) + "\"; ignored");
        return false;
    }
    const double t = now_ ? now_() : 0.0;
    Stats& st = it->second.stats;
    if (play) {
        ++st.plays;
        st.playing = true;
        st.lastPlayTime = t;
    } else {
        ++st.stops;
        st.playing = false;
        st.lastStopTime = t;
    }
    // The history is for tests and debugging; a long session keeps only its recent part.
    // It takes its whole room at once, so that filling it takes nothing more from the heap.
    if (history_.size() >= kHistoryLimit) history_.erase(history_.begin(), history_.begin() + kHistoryLimit / 2);
    if (history_.capacity() < kHistoryLimit) history_.reserve(kHistoryLimit);
    // The record views the copy in historyNames_, because the key in effects_ dies with
    // Unregister.
    auto name_it = historyNames_.find(it->first);
    if (name_it == historyNames_.end()) name_it = historyNames_.insert(it->first).first;
    history_.push_back({*name_it, play, t});
    // Held here: the callback may register or unregister effects, this one included.
    const std::shared_ptr<const FeedbackEffect> fx = it->second.effect;
    if (fx)
        if (const std::function<void()>& fn = play ? fx->play : fx->stop) fn();
    return true;
}

void Feedback::StopAll() {
    // The names are copied first since a stop callback may change effects_; the Has check then
    // passes over, without a warning, an effect that an earlier callback removed.
    std::vector<std::string> names;
    for (const auto& [name, slot] : effects_)
        if (slot.stats.playing) names.push_back(name);
    for (const auto& n : names)
        if (Has(n)) Stop(n);
}

Feedback::Stats Feedback::StatsOf(std::string_view name) const {
    const auto it = effects_.find(name);
    return it == effects_.end() ? Stats{} : it->second.stats;
}

void Feedback::ClearHistory() {
    // historyNames_ stays, so names taken from earlier entries remain valid.
    history_.clear();
    for (auto& [name, slot] : effects_) slot.stats = Stats{};
}

void Feedback::Clear() {
    effects_.clear();
    reportedUnknown_.clear();
    history_.clear();
    historyNames_.clear();
}

Feedback& Feedback::Default() {
    static Feedback f;
    return f;
}

}  // namespace eng
