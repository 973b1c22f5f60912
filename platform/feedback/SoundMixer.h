#pragma once
// The one mixer every game sound goes through. Sounds are synthesized from recipes when they are
// defined; each belongs to a bus (effects, ambience, music) with its own gain and on/off switch,
// under one master volume. A burst of requests (thirty coins landing in a second) stays pleasant:
// a shortest interval per sound, a voice cap per sound and overall, a slight change of pitch on
// quick repeats, and a peak budget: the peaks of everything sounding at once (loops included) never
// add up past -1 dBFS, so the sum cannot clip. The front end that has a sound device hands in a
// backend that loads and plays the samples; without one (headless, tests) everything is only
// counted, so what would have been heard can be checked.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/Synth.h"

namespace eng {

enum class SoundBus { Effects, Ambience, Music };
constexpr int kSoundBusCount = 3;
const char* SoundBusName(SoundBus bus);

struct SoundTone {
    synth::Recipe recipe;
    float volume = 1.0f;        // of this sound, before its bus and the master volume
    float minInterval = 0.0f;   // seconds between two plays; requests in between are skipped
    int maxVoices = 3;          // at most this many of this sound at once
    float pitchSpread = 0.03f;  // repeats within a second vary their pitch by up to this fraction
};

class SoundMixer {
  public:
    static constexpr int kMaxVoices = 10;        // effects sounding at once, all sounds together
    static constexpr float kPeakBudget = 0.89f;  // -1 dBFS: the most the peaks may add up to

    // What a front end's audio does with the mixer's sounds.
    struct Backend {
        std::function<void(const std::string& name, const std::vector<float>& samples, int rate)> load;
        std::function<void(std::string_view name, float gain, float pitch)> play;
        // A loop's gain; zero stops it.
        std::function<void(std::string_view name, float gain)> loop;
        std::function<void()> stopEffects;
    };

    // Defines (or redefines) an effect, synthesized from its recipe (not again when it is unchanged);
    // the backend, if any, loads it at once.
    void Define(std::string_view name, const SoundTone& tone);
    // Defines a loop on a bus (the ambience or the music). Its samples are made only when a backend
    // loads them or they are asked for (a loop takes a while to render; headless runs never need
    // it); until then `peak` (its largest |sample|) stands for them in the peak budget. A maker that
    // hands back the samples it gave before is not loaded again.
    using LoopMaker = std::function<std::shared_ptr<const std::vector<float>>()>;
    void DefineLoop(std::string_view name, SoundBus bus, float volume, float peak, LoopMaker make);
    bool Has(std::string_view name) const;
    bool HasLoop(std::string_view name) const;
    std::vector<std::string> Names() const;
    // The synthesized samples of an effect or loop (empty for an unknown name).
    std::span<const float> Samples(std::string_view name);

    // Plays an effect. False when the name is unknown, the effects are switched off, the request
    // falls inside the sound's shortest interval, or no voice or peak budget is left.
    bool Play(std::string_view name);

    // A loop runs while it is wanted, its bus is on and the master volume is not zero.
    void SetLoopWanted(std::string_view name, bool wanted);
    bool LoopPlaying(std::string_view name) const;
    float LoopGain(std::string_view name) const;  // what the device is given (0 when not playing)

    // 0 (silent) .. 1; values outside are clamped, anything that is not a number counts as 1.
    void SetMasterVolume(float volume);
    float masterVolume() const { return master_; }
    void SetBusGain(SoundBus bus, float gain);
    float busGain(SoundBus bus) const { return buses_[int(bus)].gain; }
    // Switching the effects off silences those still sounding at once.
    void SetBusEnabled(SoundBus bus, bool on);
    bool busEnabled(SoundBus bus) const { return buses_[int(bus)].on; }

    // Installs the backend and loads every sound defined so far; an empty backend detaches.
    void SetBackend(Backend backend);
    // Seconds the intervals and voices are measured in; the engine's real time unless set.
    void SetTimeSource(std::function<double()> now) { now_ = std::move(now); }
    // Told every effect asked for, before anything decides whether it sounds (the effects may be
    // switched off): what goes with a sound and not through the speaker, the phone's buzz, follows
    // it this way. `now` is the mixer's time.
    void SetRequestListener(std::function<void(std::string_view name, double now)> listener) {
        requestListener_ = std::move(listener);
    }

    // Effects sounding now and the sum of their peaks (after gains) with the loops'.
    int ActiveVoices();
    int ActiveVoices(std::string_view name);
    float PeakInUse();

    struct Counts {
        int plays = 0;
        int skipped = 0;   // inside the shortest interval
        int capped = 0;    // no voice or peak budget left
        int silenced = 0;  // effects switched off or nothing to hear
    };
    Counts CountsOf(std::string_view name) const;
    int PlayCount(std::string_view name) const { return CountsOf(name).plays; }
    int SkippedCount(std::string_view name) const { return CountsOf(name).skipped; }
    void ResetCounts();

    static SoundMixer& Default();

  private:
    struct Slot {
        SoundTone tone;
        std::shared_ptr<const std::vector<float>> samples;
        float peak = 0;
        float seconds = 0;
        // The largest |sample| from each block of kBlock samples to the end: what a voice started
        // a while ago can still add to the sum.
        std::vector<float> tailPeak;
        double lastPlay = -1e300;
        int repeat = 0;  // quick repeats in a row, for the pitch pattern
        Counts counts;
    };
    struct Loop {
        SoundBus bus = SoundBus::Music;
        float volume = 1;
        LoopMaker make;
        std::shared_ptr<const std::vector<float>> samples;  // null until made
        float peak = 0;
        bool wanted = false;
        float sentGain = 0;
    };
    struct VoiceOn {
        std::string name;
        double start, end;
        float gain, pitch;
        const std::vector<float>* tailPeak;  // of its sound (kept while the sound is defined)
    };
    static constexpr size_t kBlock = 256;
    static float PeakLeft(const VoiceOn& v, double now);
    struct Bus {
        float gain = 1;
        bool on = true;
    };
    double Now() const;
    void Prune(double now);
    float LoopTarget(const Loop& l) const;
    void MakeLoop(const std::string& name, Loop& l);
    void UpdateLoops();

    std::map<std::string, Slot, std::less<>> sounds_;
    std::map<std::string, Loop, std::less<>> loops_;
    std::vector<VoiceOn> voices_;
    Backend backend_;
    std::function<double()> now_;
    std::function<void(std::string_view, double)> requestListener_;
    Bus buses_[kSoundBusCount];
    float master_ = 1.0f;
    double lastNow_ = -1e300;
};

}  // namespace eng
