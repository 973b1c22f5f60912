/*
 * Renders effects from recipes, decides for each play request whether and how loudly it sounds,
 * and passes the outcome to an optional backend. An accepted effect becomes a voice, a record of
 * start, computed end, gain and pitch; the clock alone ends it, so the bookkeeping is the same
 * without a device. Loops are not voices: their gain is worked out from the wanted flag, bus and
 * master volume, and UpdateLoops must run after any of these changes. Voices and loops meet in
 * PeakInUse, which tells Play how much room is left.
 */
#include "platform/feedback/SoundMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/services/Log.h"

namespace eng {

namespace {
// Only NaN differs from itself; std::clamp alone would let it through.
float UnitGain(float v) { return v == v ? std::clamp(v, 0.0f, 1.0f) : 1.0f; }

// Cents of the quick repeats, in turn: small steps around the written pitch, never the same twice.
constexpr float kRepeatCents[] = {0, 35, -25, 55, -45, 15, -10, 45};
}  // namespace

const char* SoundBusName(SoundBus bus) {
    switch (bus) {
        case SoundBus::Effects: return "effects";
        case SoundBus::Ambience: return "ambience";
        case SoundBus::Music: return "music";
    }
    return "effects";
}

void SoundMixer::Define(std::string_view name, const SoundTone& tone) {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) it = sounds_.emplace(std::string(name), Slot{}).first;
    Slot& s = it->second;
    // With an unchanged recipe only the tone's settings are replaced: running voices go on and the
    // backend loads nothing.
    const bool same = s.samples && s.tone.recipe == tone.recipe;
    s.tone = tone;
    if (!same) {
        s.samples = std::make_shared<const std::vector<float>>(synth::Render(tone.recipe));
        s.peak = float(synth::Peak(*s.samples));
        s.seconds = float(s.samples->size()) / float(synth::kRate);
        const std::vector<float>& x = *s.samples;
        // The division rounds up, so 600 samples get (600 + 255) / 256 = 3 blocks. The walk from
        // the back carries the largest value so far and stores it at samples 512, 256 and 0, so
        // each entry covers its block and all that follow.
        s.tailPeak.assign((x.size() + kBlock - 1) / kBlock, 0.0f);
        float m = 0;
        for (size_t i = x.size(); i-- > 0;) {
            m = std::max(m, std::fabs(x[i]));
            if (i % kBlock == 0) s.tailPeak[i / kBlock] = m;
        }
        // A sound redefined while it sounds: its voices end now (their blocks are gone).
        std::erase_if(voices_, [&](const VoiceOn& v) { return v.name == it->first; });
        if (s.samples->empty()) Log::Warning("sound: '" + it->first + "' has no notes; it plays silence");
        if (backend_.load) backend_.load(it->first, *s.samples, synth::kRate);
    }
}

void SoundMixer::DefineLoop(std::string_view name, SoundBus bus, float volume, float peak, LoopMaker make) {
    auto it = loops_.find(name);
    if (it == loops_.end()) it = loops_.emplace(std::string(name), Loop{}).first;
    Loop& l = it->second;
    l.bus = bus;
    l.volume = UnitGain(volume);
    l.make = std::move(make);
    // While older samples are still in place the peak may only rise, so the budget never counts
    // them too low. NaN becomes 1, the most cautious value.
    l.peak = std::max(l.samples ? l.peak : 0.0f, peak == peak ? std::clamp(peak, 0.0f, 1.0f) : 1.0f);
    if (backend_.load) MakeLoop(it->first, l);
    UpdateLoops();
}

void SoundMixer::MakeLoop(const std::string& name, Loop& l) {
    std::shared_ptr<const std::vector<float>> made = l.make ? l.make() : nullptr;
    // An empty vector stands for a maker that gave nothing, so samples is not null after this call
    // and Samples can dereference it.
    if (!made) made = std::make_shared<const std::vector<float>>();
    if (made == l.samples) return;
    // The running loop is stopped before its samples are replaced. With sentGain at 0, the
    // UpdateLoops that each caller makes next starts it again with the new ones.
    if (l.sentGain > 0 && backend_.loop) backend_.loop(name, 0);
    l.sentGain = 0;
    l.samples = std::move(made);
    // The budget trusts the samples over what was said of them.
    l.peak = std::max(l.peak, float(synth::Peak(*l.samples)));
    if (l.samples->empty()) Log::Warning("sound: the loop '" + name + "' is empty");
    if (backend_.load) backend_.load(name, *l.samples, synth::kRate);
}

bool SoundMixer::Has(std::string_view name) const { return sounds_.find(name) != sounds_.end(); }
bool SoundMixer::HasLoop(std::string_view name) const { return loops_.find(name) != loops_.end(); }

std::vector<std::string> SoundMixer::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, slot] : sounds_) out.push_back(name);
    return out;
}

// An effect hides a loop of the same name. Asking for a loop may render it here, and the span owns
// nothing: redefining the sound may free what it views.
std::span<const float> SoundMixer::Samples(std::string_view name) {
    if (auto it = sounds_.find(name); it != sounds_.end() && it->second.samples) return *it->second.samples;
    if (auto it = loops_.find(name); it != loops_.end()) {
        if (!it->second.samples) {
            MakeLoop(it->first, it->second);
            UpdateLoops();
        }
        return *it->second.samples;
    }
    return {};
}

double SoundMixer::Now() const {
    if (now_) return now_();
    if (Engine* e = Engine::current()) return e->clock().realtimeSinceStartup();
    return 0;
}

void SoundMixer::Prune(double now) {
    // A clock set back (a new engine) ends every voice: their times mean nothing any more.
    if (now < lastNow_) voices_.clear();
    lastNow_ = now;
    // A voice ending exactly now is already over and frees its place.
    std::erase_if(voices_, [now](const VoiceOn& v) { return v.end <= now; });
}

// The checks run in order: silence, interval, then voices and budget. A refused request leaves
// lastPlay alone, so it does not prolong the interval or advance the pitch pattern.
bool SoundMixer::Play(std::string_view name) {
    auto it = sounds_.find(name);
    if (it == sounds_.end()) {
        Log::Warning("sound: no sound named '" + std::string(name) + "'");
        return false;
    }
    Slot& s = it->second;
    if (requestListener_) requestListener_(it->first, Now());
    const Bus& effects = buses_[int(SoundBus::Effects)];
    const float gain = UnitGain(s.tone.volume) * effects.gain * master_;
    if (!effects.on || gain <= 0 || s.peak <= 0) {
        ++s.counts.silenced;
        return false;
    }
    const double now = Now();
    // A clock set back (a new engine) starts the interval afresh.
    if (now >= s.lastPlay && now - s.lastPlay < double(s.tone.minInterval)) {
        ++s.counts.skipped;
        return false;
    }
    Prune(now);
    const float peakNow = s.tailPeak.empty() ? s.peak : s.tailPeak.front();
    const int mine =
        int(std::count_if(voices_.begin(), voices_.end(), [&](const VoiceOn& v) { return v.name == it->first; }));
    // Can be zero or negative when loops already fill the budget; the gain then drops below the
    // limit and the request is refused.
    float room = kPeakBudget - PeakInUse();
    float g = gain;
    // Past the budget the new voice is played softer; much softer would not be heard: skip it.
    if (peakNow * g > room) g = room / peakNow;
    // With a gain of 1, a peak of 0.8 and 0.3 of room, g is 0.375 and the voice plays; with 0.2 of
    // room it is 0.25, under 0.3 of the wanted gain, and counts as capped. A maxVoices below 1 is
    // taken as 1.
    if (int(voices_.size()) >= kMaxVoices || mine >= std::max(1, s.tone.maxVoices) || g < 0.3f * gain) {
        ++s.counts.capped;
        return false;
    }
    // Must be read before lastPlay is set below. The first play after a second's pause gets step
    // 0, the written pitch.
    const bool quickRepeat = now >= s.lastPlay && now - s.lastPlay < 1.0;
    s.repeat = quickRepeat ? s.repeat + 1 : 0;
    // The pattern's largest step (55 cents) stands for the sound's whole spread.
    const float spreadCents = 1200.0f * std::log2(1.0f + std::clamp(s.tone.pitchSpread, 0.0f, 0.5f));
    // A spread of 0.03 is about 51 cents, so the step of 35 gives about 32.6 cents and a pitch
    // near 1.019; the step of 55 gives 1.03.
    const float cents = kRepeatCents[size_t(s.repeat) % std::size(kRepeatCents)] / 55.0f * spreadCents;
    const float pitch = std::pow(2.0f, cents / 1200.0f);
    s.lastPlay = now;
    ++s.counts.plays;
    // A higher pitch runs through the samples faster, so the voice ends sooner. The tailPeak
    // pointer stays good because map nodes do not move and no sound is ever removed from sounds_.
    voices_.push_back({it->first, now, now + double(s.seconds / pitch), g, pitch, &s.tailPeak});
    if (backend_.play) backend_.play(it->first, g, pitch);
    return true;
}

float SoundMixer::LoopTarget(const Loop& l) const {
    const Bus& b = buses_[int(l.bus)];
    if (!l.wanted || !b.on || l.peak <= 0) return 0;
    return l.volume * b.gain * master_;
}

void SoundMixer::UpdateLoops() {
    for (auto& [name, l] : loops_) {
        const float g = LoopTarget(l);
        // sentGain is the last gain sent, so the backend hears only changes. It is kept without a
        // backend too, which lets LoopPlaying answer there.
        if (g == l.sentGain) continue;
        l.sentGain = g;
        if (backend_.loop) backend_.loop(name, g);
    }
}

void SoundMixer::SetLoopWanted(std::string_view name, bool wanted) {
    auto it = loops_.find(name);
    if (it == loops_.end()) {
        Log::Warning("sound: no loop named '" + std::string(name) + "'");
        return;
    }
    it->second.wanted = wanted;
    UpdateLoops();
}

bool SoundMixer::LoopPlaying(std::string_view name) const { return LoopGain(name) > 0; }

float SoundMixer::LoopGain(std::string_view name) const {
    auto it = loops_.find(name);
    return it == loops_.end() ? 0.0f : it->second.sentGain;
}

void SoundMixer::SetMasterVolume(float volume) {
    master_ = UnitGain(volume);
    UpdateLoops();
}

void SoundMixer::SetBusGain(SoundBus bus, float gain) {
    buses_[int(bus)].gain = UnitGain(gain);
    UpdateLoops();
}

void SoundMixer::SetBusEnabled(SoundBus bus, bool on) {
    Bus& b = buses_[int(bus)];
    if (b.on == on) return;
    b.on = on;
    if (bus == SoundBus::Effects && !on) {
        // Forgetting the voices gives their peaks back to the budget. Switching on again does not
        // revive them, while wanted loops do return through UpdateLoops.
        voices_.clear();
        if (backend_.stopEffects) backend_.stopEffects();
    }
    UpdateLoops();
}

void SoundMixer::SetBackend(Backend backend) {
    backend_ = std::move(backend);
    // The new backend has heard nothing yet, so zeroing makes UpdateLoops send every audible loop
    // again, after the loading below.
    for (auto& [name, l] : loops_) l.sentGain = 0;
    if (backend_.load) {
        for (const auto& [name, slot] : sounds_)
            if (slot.samples) backend_.load(name, *slot.samples, synth::kRate);
        for (auto& [name, l] : loops_) {
            // Loops not rendered so far are made now, and MakeLoop hands them to the backend
            // itself.
            if (l.samples) backend_.load(name, *l.samples, synth::kRate);
            else MakeLoop(name, l);
        }
    }
    UpdateLoops();
}

float SoundMixer::PeakLeft(const VoiceOn& v, double now) {
    // The block holding the sample the voice plays now, or an earlier one: never less than what is left.
    const double played = std::max(0.0, now - v.start) * v.pitch * synth::kRate;
    // Sample 700 falls in block 2, whose entry covers everything from sample 512 on.
    const size_t block = size_t(played) / kBlock;
    if (!v.tailPeak || block >= v.tailPeak->size()) return 0;
    return (*v.tailPeak)[block] * v.gain;
}

int SoundMixer::ActiveVoices() {
    Prune(Now());
    return int(voices_.size());
}

int SoundMixer::ActiveVoices(std::string_view name) {
    Prune(Now());
    return int(std::count_if(voices_.begin(), voices_.end(), [&](const VoiceOn& v) { return v.name == name; }));
}

float SoundMixer::PeakInUse() {
    Prune(Now());
    float sum = 0;
    const double now = Now();
    // Adds the peaks as if they all fell on the same instant, with each loop at its full peak
    // throughout.
    for (const VoiceOn& v : voices_) sum += PeakLeft(v, now);
    for (const auto& [name, l] : loops_) sum += l.peak * l.sentGain;
    return sum;
}

SoundMixer::Counts SoundMixer::CountsOf(std::string_view name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? Counts{} : it->second.counts;
}

void SoundMixer::ResetCounts() {
    for (auto& [name, slot] : sounds_) {
        slot.counts = {};
        // Lies so far back that no interval holds up the next play.
        slot.lastPlay = -1e300;
        slot.repeat = 0;
    }
    voices_.clear();
}

SoundMixer& SoundMixer::Default() {
    static SoundMixer m;
    return m;
}

}  // namespace eng
