#pragma once
// The game's own small synthesizer: every sound is made from a short recipe at start (no sound
// files). Effects are a few notes of one voice (a soft sine, a pluck, an FM bell, a noise swish or
// a low thud), all in C major so that they sit together; the sea and the music are loops rendered
// so that their last sample runs on into their first. Mono floats in [-1, 1].
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace eng::synth {

constexpr int kRate = 22050;

enum class Voice : uint8_t {
    Soft,   // sine with a little second harmonic, quick attack, smooth decay
    Pluck,  // harmonics that die away faster the higher they are, with a tiny click of noise
    Bell,   // two-operator FM, the brightness falling faster than the loudness
    Swish,  // band-passed noise whose centre rises from the note an octave up
    Thud,   // a low sine that drops onto its note
    Pad,    // slow attack and release (the music's chords)
};

struct Recipe {
    Voice voice = Voice::Soft;
    std::array<int8_t, 4> notes{};  // MIDI note numbers, played one after the other; 0 ends the list
    float step = 0.07f;             // seconds between two notes
    float decay = 0.2f;             // seconds for a note to fall to about a third
    float bright = 0.5f;            // 0 dull .. 1 bright
    float peakDb = -9.0f;           // the rendered sound is scaled to this peak (dBFS)
    bool operator==(const Recipe&) const = default;
};

// A recipe's sound; empty for a recipe without notes.
std::vector<float> Render(const Recipe& recipe, int rate = kRate);

// The calm bed: a sea wash of filtered noise swelling in slow waves, birds now and then.
constexpr float kSeaSeconds = 20.0f;
constexpr float kSeaPeakDb = -12.0f;
std::vector<float> RenderSea(int rate = kRate);
// The music: eight bars at 80 beats a minute (24 s), chords, a bass, a plucked arpeggio and a
// few bell notes.
constexpr float kMusicSeconds = 24.0f;
constexpr float kMusicPeakDb = -10.0f;
std::vector<float> RenderMusic(int rate = kRate);

// Adds `src`, resampled by `pitch` and scaled by `gain`, into `out` from `startSec` on (what a
// sound device does with one voice); samples past the end of `out` are dropped.
void MixInto(std::vector<float>& out, std::span<const float> src, double startSec, float gain, float pitch,
             int rate = kRate);
// Adds a loop into `out` over its whole length, from the loop's start.
void MixLoop(std::vector<float>& out, std::span<const float> loop, float gain);

struct Levels {
    double peakDb = -200;     // largest |sample|, in dBFS
    double rmsDb = -200;      // root mean square over the whole buffer, in dBFS
    double loudestDb = -200;  // root mean square of its loudest 100 ms, in dBFS (how loud it strikes)
    double seconds = 0;
};
Levels Measure(std::span<const float> samples, int rate = kRate);
double Peak(std::span<const float> samples);
double ToDb(double amplitude);
// True when a sample is not a number, infinite or outside [-1, 1].
bool HasBadSample(std::span<const float> samples);
// The largest step between neighbouring samples, counting the step from the last to the first.
double LargestLoopStep(std::span<const float> loop);
double LargestStep(std::span<const float> samples);

// 16-bit mono samples for a sound device (clamped).
std::vector<int16_t> ToPcm16(std::span<const float> samples);
// A 16-bit mono WAV file; false (and a log line) when it cannot be written.
bool WriteWav(const std::string& path, std::span<const float> samples, int rate = kRate);

}  // namespace eng::synth
