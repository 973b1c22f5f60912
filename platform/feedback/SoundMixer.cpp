/*
 * Maps names to tones and decides for each request whether it is let through. A request passes the
 * name lookup, then the interval test against the last play, and reaches the backend only if one
 * is installed and the gain is above zero.
 */
#include "platform/feedback/SoundMixer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/services/Log.h"

namespace eng {

void SoundMixer::Define(std::string_view name, const SoundTone& tone) {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) it = sounds_.emplace(std::string(name), Slot{}).first;
    it->second.tone = tone;
    if (backend_.load) backend_.load(it->first, tone);
}

bool SoundMixer::Has(std::string_view name) const { return sounds_.find(name) != sounds_.end(); }

double SoundMixer::Now() const {
    if (now_) return now_();
    if (Engine* e = Engine::current()) return e->clock().realtimeSinceStartup();
    return 0;
}

bool SoundMixer::Play(std::string_view name) {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) {
        Log::Warning("sound: no sound named '" + std::string(name) + "'");
        return false;
    }
    Slot& s = it->second;
    const double now = Now();
    // A clock set back (a new engine) starts the interval afresh.
    if (now >= s.lastPlay && now - s.lastPlay < double(s.tone.minInterval)) {
        // lastPlay stays as it was, so a steady burst still gets through: with an interval of 0.1
        // and a play at 10.00, a request at 10.05 is skipped and one at 10.12 plays.
        ++s.skipped;
        return false;
    }
    s.lastPlay = now;
    ++s.plays;
    const float gain = std::clamp(s.tone.volume, 0.0f, 1.0f) * master_;
    // A muted sound or a missing backend still counts as a play and still starts the interval.
    if (backend_.play && gain > 0) backend_.play(it->first, gain);
    return true;
}

void SoundMixer::SetMasterVolume(float volume) {
    // Only NaN differs from itself, and clamp would pass it on unchanged.
    if (!(volume == volume)) volume = 1.0f;
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

void SoundMixer::SetBackend(Backend backend) {
    backend_ = std::move(backend);
    if (backend_.load)
        for (const auto& [name, slot] : sounds_) backend_.load(name, slot.tone);
}

int SoundMixer::PlayCount(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? 0 : it->second.plays;
}

int SoundMixer::SkippedCount(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? 0 : it->second.skipped;
}

void SoundMixer::ResetCounts() {
    for (auto& [name, slot] : sounds_) {
        slot.plays = slot.skipped = 0;
        // Far in the past, so that the next Play is not held back by the interval.
        slot.lastPlay = -1e300;
    }
}

SoundMixer& SoundMixer::Default() {
    static SoundMixer m;
    return m;
}

}  // namespace eng
