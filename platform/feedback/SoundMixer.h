#pragma once
// The one mixer every game sound goes through: named sounds (short synthesized tones), a master
// volume, and a shortest interval per sound so that a burst of requests (thirty coins landing in
// a second) plays as a few ticks instead of a noise. The front end that has a sound device hands
// in a backend that loads and plays the tones; without one (headless, tests) sounds are only
// counted, so what would have been heard can be checked.
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace eng {

struct SoundTone {
    float startHz = 880;
    float endHz = 1320;
    float seconds = 0.12f;
    float volume = 1.0f;       // of this sound, before the master volume
    float minInterval = 0.0f;  // seconds between two plays; requests in between are skipped
};

class SoundMixer {
  public:
    // What a front end's audio does with the mixer's sounds.
    struct Backend {
        std::function<void(const std::string& name, const SoundTone& tone)> load;
        std::function<void(std::string_view name, float gain)> play;
    };

    // Defines (or redefines) a sound; the backend, if any, loads it at once.
    void Define(std::string_view name, const SoundTone& tone);
    bool Has(std::string_view name) const;
    // Plays a sound at its volume x the master volume. False when the name is unknown or the
    // request falls inside the sound's shortest interval (then nothing plays).
    bool Play(std::string_view name);

    // 0 (silent) .. 1; values outside are clamped, anything that is not a number counts as 1.
    void SetMasterVolume(float volume);
    float masterVolume() const { return master_; }

    // Installs the backend and loads every sound defined so far; an empty backend detaches.
    void SetBackend(Backend backend);
    // Seconds the shortest intervals are measured in; the engine's real time unless set.
    void SetTimeSource(std::function<double()> now) { now_ = std::move(now); }

    // Plays started and requests skipped by the interval, per sound (zero for unknown names).
    int PlayCount(std::string_view name) const;
    int SkippedCount(std::string_view name) const;
    void ResetCounts();

    static SoundMixer& Default();

  private:
    struct Slot {
        SoundTone tone;
        double lastPlay = -1e300;
        int plays = 0;
        int skipped = 0;
    };
    double Now() const;

    std::map<std::string, Slot, std::less<>> sounds_;
    Backend backend_;
    std::function<double()> now_;
    float master_ = 1.0f;
};

}  // namespace eng
