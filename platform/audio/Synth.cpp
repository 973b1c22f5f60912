/*
 * Computes sounds as mono float samples, then measures, mixes and stores them. Render plays a
 * recipe's notes through AddNote into a plain buffer, while RenderSea and RenderMusic fill
 * fixed-length loops built to join end to start. Notes are summed without a limit, so each of the
 * three scales its result to a target peak. ToPcm16 is the step from these floats to the 16-bit
 * samples used for playback and WAV files.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/services/Log.h"

namespace eng::synth {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Equal temperament: 69 is 440 Hz and twelve steps double it, so 81 gives 880 and 60 about 261.6.
double Hz(int midi) { return 440.0 * std::pow(2.0, double(midi - 69) / 12.0); }

// A small deterministic noise source: the same recipe always sounds the same.
struct Noise {
    // Has to start non-zero: the shifts and xors below would turn zero into zero for ever.
    uint32_t s;
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(double(s) / 2147483647.5 - 1.0);
    }
};

// Where a note's samples go: into a plain buffer (dropped past its end) or around a loop.
struct Target {
    std::vector<float>& buf;
    bool circular = false;
    // The circular case needs a non-empty buffer, as it divides by the size. In a loop of 10
    // samples, position 12 lands on 2.
    void Add(size_t at, float x) {
        if (circular) buf[at % buf.size()] += x;
        else if (at < buf.size()) buf[at] += x;
    }
};

// Long enough for the envelope to die away: five decay times leave exp(-5), about 0.7%, so a decay
// of 0.5 gives 2.5 s. The 0.9 added for Pad equals the release time in AddNote; change them
// together.
double NoteSeconds(Voice v, float decay) {
    switch (v) {
        case Voice::Swish: return std::max(0.04, double(decay) * 2.5);
        case Voice::Pad: return std::max(0.2, double(decay) + 0.9);
        default: return std::clamp(double(decay) * 5.0, 0.05, 6.0);
    }
}

// Adds one note on top of what the buffer holds, without clipping. Swish and Pluck advance the
// shared noise, so the order of the notes affects how they sound.
void AddNote(Target out, size_t start, Voice v, double hz, float decay, float bright, float amp, int rate,
             Noise& noise) {
    const double len = NoteSeconds(v, decay);
    const size_t n = size_t(len * rate);
    const double w = kTwoPi * hz;
    // Just under half the sample rate; partials above half would fold back as wrong pitches.
    const double nyquist = 0.45 * rate;
    // The floor of 5 ms keeps the divisions by d finite.
    const double d = std::max(0.005, double(decay));
    // Filter and phase state of the voices that need it.
    double low = 0, band = 0, phase = 0;
    int harmonics = 0;
    double env[6] = {}, fall[6] = {}, re[6] = {}, im[6] = {}, turnRe[6] = {}, turnIm[6] = {};
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / rate;
        double x = 0;
        switch (v) {
            case Voice::Soft: {
                const double a = std::min(1.0, t / 0.006);
                x = a * std::exp(-t / d) *
                    (std::sin(w * t) + 0.25 * bright * std::sin(2 * w * t) + 0.06 * bright * std::sin(3 * w * t));
                break;
            }
            case Voice::Pluck: {
                // Harmonic k dies away k^0.8 times as fast as the fundamental; the envelopes and the
                // oscillators run by multiplication, one step a sample.
                if (i == 0) {
                    harmonics = 0;
                    // Keeps at most six harmonics, all below the limit. At 22050 Hz the limit is
                    // 9922.5, so a 3000 Hz note keeps 3000, 6000 and 9000 and stops before 12000.
                    for (int k = 1; k <= 6 && k * hz < nyquist; ++k, ++harmonics) {
                        const size_t h = size_t(k - 1);
                        // With bright at 0.4 the first three start at 1, 0.2 and about 0.053; at
                        // zero only the fundamental is left.
                        env[h] = std::pow(bright, k - 1) / k;
                        fall[h] = std::exp(-std::pow(k, 0.8) / (d * rate));
                        re[h] = 1;
                        im[h] = 0;
                        turnRe[h] = std::cos(k * w / rate);
                        turnIm[h] = std::sin(k * w / rate);
                    }
                }
                const double a = std::min(1.0, t / 0.002);
                double sum = 0;
                for (size_t h = 0; h < size_t(harmonics); ++h) {
                    sum += env[h] * im[h];
                    env[h] *= fall[h];
                    // Each pair (re, im) is a point on the unit circle turned by one sample's
                    // angle, and im is the sine. The new re waits in r because the next line still
                    // needs the old one.
                    const double r = re[h] * turnRe[h] - im[h] * turnIm[h];
                    im[h] = re[h] * turnIm[h] + im[h] * turnRe[h];
                    re[h] = r;
                }
                x = a * sum;
                // A fading 3 ms tick of noise at the strike. Cubing bright nearly removes it from
                // dull notes: 0.4 leaves 0.064 of it.
                if (t < 0.003) x += 0.15 * bright * bright * bright * noise.Next() * (1.0 - t / 0.003);
                break;
            }
            case Voice::Bell: {
                const double a = std::min(1.0, t / 0.004);
                // The depth of the phase modulation fades in about a third of the note's decay, so
                // a rich strike settles into a nearly pure tone.
                const double index = bright * 2.5 * std::exp(-t / (d * 0.35));
                x = a * (std::sin(w * t + index * std::sin(2 * w * t)) * std::exp(-t / d) +
                         (4.01 * hz < nyquist ? 0.15 * std::sin(4.01 * w * t) * std::exp(-t / (d * 0.5)) : 0.0));
                break;
            }
            case Voice::Swish: {
                // A state-variable band-pass swept up an octave; the envelope swells and fades.
                const double centre = hz * (1.0 + t / len);
                const double f = 2.0 * std::sin(std::numbers::pi * std::min(centre, nyquist) / rate);
                const double q = 0.25;  // a narrow band: air, not hiss
                const double in = noise.Next();
                // The order matters: high uses the low just updated, and band then uses that high.
                low += f * band;
                const double high = in - low - q * band;
                band += f * high;
                const double p = t / len;
                // The power of 0.6 moves the peak forward to about 31% of the note, so it swells
                // faster than it fades.
                x = band * std::pow(std::sin(std::numbers::pi * std::pow(p, 0.6)), 2.0) * (0.4 + 0.6 * bright);
                break;
            }
            case Voice::Thud: {
                // The pitch starts at 1.5 times hz and drops towards it within a few hundredths of
                // a second; the phase is summed because the pitch moves.
                phase += kTwoPi * hz * (1.0 + 0.5 * std::exp(-t / 0.03)) / rate;
                const double a = std::min(1.0, t / 0.003);
                x = a * std::exp(-t / d) * (std::sin(phase) + 0.2 * bright * std::sin(2 * phase));
                break;
            }
            case Voice::Pad: {
                const double attack = 0.6, release = 0.9;
                double e = std::min(1.0, t / attack);
                // Smooths the linear ramp so that the level neither starts nor stops rising
                // abruptly.
                e = e * e * (3 - 2 * e);
                if (t > len - release) e *= 0.5 + 0.5 * std::cos(std::numbers::pi * (t - (len - release)) / release);
                // The second oscillator is 0.35% sharp and beats slowly against the first: about
                // 1.5 times a second at 440 Hz.
                x = e * (0.5 * std::sin(w * t) + 0.5 * std::sin(w * 1.0035 * t) + 0.3 * bright * std::sin(2 * w * t));
                break;
            }
        }
        out.Add(start + i, float(x * amp));
    }
}

// For a peak of 2.0 and a target of -6 dB, k is 0.501 / 2, about 0.25. A silent buffer is left
// alone, which avoids dividing by zero.
void Normalise(std::vector<float>& s, float peakDb) {
    const double p = Peak(s);
    if (p <= 0) return;
    const float k = float(std::pow(10.0, peakDb / 20.0) / p);
    for (float& x : s) x *= k;
}

}  // namespace

std::vector<float> Render(const Recipe& r, int rate) {
    int count = 0;
    while (count < int(r.notes.size()) && r.notes[size_t(count)] != 0) ++count;
    // Notes end at the first zero, so 60, 64, 0, 67 plays two. No notes or no valid rate gives an
    // empty buffer.
    if (count == 0 || rate <= 0) return {};
    const double step = std::max(0.0f, r.step);
    // Reaches the last note's start plus its full ring: three notes 0.1 s apart, ringing 0.5 s
    // each, take 0.71 s.
    const double len = step * (count - 1) + NoteSeconds(r.voice, r.decay) + 0.01;
    std::vector<float> out(size_t(len * rate), 0.0f);
    // Seeded from the first note, so recipes that begin on different notes get different noise.
    Noise noise{0x9E3779B9u ^ uint32_t(r.notes[0]) * 2654435761u};
    for (int i = 0; i < count; ++i)
        AddNote({out, false}, size_t(step * i * rate), r.voice, Hz(r.notes[size_t(i)]), r.decay, r.bright, 1.0f, rate,
                noise);
    Normalise(out, std::min(r.peakDb, -0.5f));
    // The last few milliseconds fade to nothing: a sound never ends on a step.
    const size_t fade = std::min(out.size(), size_t(rate / 200));
    // The fade lasts 5 ms, 110 samples at 22050 Hz, and the very last sample is multiplied by
    // zero.
    for (size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= float(i) / float(fade);
    return out;
}

std::vector<float> RenderSea(int rate) {
    const size_t n = size_t(kSeaSeconds * rate), overlap = size_t(rate);
    std::vector<float> b(n + overlap, 0.0f);
    Noise noise{12345u};
    double y1 = 0, y2 = 0, foam = 0;
    // The share of the distance to its input that a one-pole low-pass covers per sample. Deriving
    // it from the rate keeps the tone the same at any rate.
    const double aFoam = 1.0 - std::exp(-kTwoPi * 1500.0 / rate);
    for (size_t i = 0; i < b.size(); ++i) {
        // The swell repeats with the loop: three long waves and two slower ones under them.
        const double u = double(i) / double(n);
        const double wave = 0.5 - 0.5 * std::cos(kTwoPi * 3 * u);
        const double wave2 = 0.5 - 0.5 * std::cos(kTwoPi * 2 * u + 1.3);
        const double swell = 0.2 + 0.6 * std::pow(wave, 1.6) + 0.2 * wave2;
        // A higher swell is brighter as well as louder: the cutoff moves between 390 Hz at a swell
        // of 0.2 and 950 Hz at 1.
        const double cutoff = 250.0 + 700.0 * swell;
        const double a = 1.0 - std::exp(-kTwoPi * cutoff / rate);
        const double w = noise.Next();
        y1 += a * (w - y1);
        y2 += a * (y1 - y2);
        // w - y1 is the high part the first low-pass removed. Below, foam is weighted by the swell
        // squared, so it is heard mostly near the crests.
        foam += aFoam * ((w - y1) - foam);
        b[i] = float(y2 * swell * 2.5 + foam * 0.12 * swell * swell);
    }
    // The end runs into the start: the overlap past the end is faded in over the first second.
    std::vector<float> out(b.begin(), b.begin() + long(n));
    for (size_t i = 0; i < overlap; ++i) {
        // At i = 0 the output is b[n], the sample that follows the loop's last one, so the seam is
        // continuous. The squares of sine and cosine sum to one, which keeps the noise equally
        // loud through the blend.
        const double g = double(i) / double(overlap) * std::numbers::pi / 2;
        out[i] = float(b[i] * std::sin(g) + b[n + i] * std::cos(g));
    }
    // Fixes the sea's level before the birds are added, so their 0.12 stands against a known peak
    // of about 0.89.
    Normalise(out, -1.0f);
    // Distant birds: a few short chirps, far apart, laid around the loop.
    struct Call {
        float at, from, to;
        int chirps;
    };
    const Call calls[] = {
        {3.1f, 2600, 3400, 3}, {11.7f, 3300, 2700, 2}, {16.4f, 2900, 3600, 4}, {19.6f, 3100, 2500, 2}};
    Target t{out, true};
    for (const Call& c : calls) {
        for (int k = 0; k < c.chirps; ++k) {
            // Chirps last 70 or 85 ms in turn and start 140 ms apart, so those of one call do not
            // overlap.
            const double dur = 0.07 + 0.015 * (k % 2);
            const size_t start = size_t((c.at + 0.14 * k) * rate);
            double phase = 0;
            for (size_t i = 0; i < size_t(dur * rate); ++i) {
                const double p = double(i) / (dur * rate);
                phase += kTwoPi * (c.from + (c.to - c.from) * p) / rate;
                const double e = std::pow(std::sin(std::numbers::pi * p), 2.0);
                t.Add(start + i, float(0.12 * e * std::sin(phase + 0.8 * std::sin(phase * 0.5))));
            }
        }
    }
    Normalise(out, kSeaPeakDb);
    return out;
}

std::vector<float> RenderMusic(int rate) {
    // At 80 beats a minute a beat is 0.75 s and a bar 3 s. The eight bars below fill 24 s, and the
    // loop keeps time only if kMusicSeconds equals that.
    const double beat = 60.0 / 80.0, bar = 4 * beat;
    std::vector<float> out(size_t(kMusicSeconds * rate), 0.0f);
    Target t{out, true};  // every note's tail runs around into the start of the loop
    Noise noise{777u};
    auto at = [&](double sec) { return size_t(sec * rate); };
    // C, A minor, F, G, C, A minor, D minor, G: chords close together, a bass under them.
    const int chords[8][3] = {{60, 64, 67}, {60, 64, 69}, {60, 65, 69}, {59, 62, 67},
                              {60, 64, 67}, {60, 64, 69}, {62, 65, 69}, {59, 62, 67}};
    const int roots[8] = {48, 45, 41, 43, 48, 45, 50, 43};
    // Each entry lies seven semitones above the root of the same bar; change the two tables
    // together.
    const int fifths[8] = {55, 52, 48, 50, 55, 52, 57, 50};
    struct Bell {
        int bar;
        double beat;
        int note;
    };
    const Bell bells[] = {{0, 0, 76}, {0, 2, 79},   {1, 0, 76}, {1, 2, 72}, {2, 0, 77}, {2, 2, 76},
                          {3, 0, 74}, {3, 2.5, 71}, {4, 0, 76}, {4, 2, 79}, {5, 0, 81}, {5, 2, 79},
                          {6, 0, 77}, {6, 2, 74},   {7, 0, 74}, {7, 3, 71}};
    const int arp[8] = {0, 1, 2, 3, 2, 1, 2, 1};
    for (int b = 0; b < 8; ++b) {
        const double s = b * bar;
        // A pad of one bar's decay rings 3.9 s, so its release overlaps the next chord's attack,
        // and the last bar's wraps into the first.
        for (int k = 0; k < 3; ++k)
            AddNote(t, at(s), Voice::Pad, Hz(chords[b][k]), float(bar), 0.3f, 0.07f, rate, noise);
        AddNote(t, at(s), Voice::Pluck, Hz(roots[b]), 0.5f, 0.4f, 0.22f, rate, noise);
        AddNote(t, at(s + 2 * beat), Voice::Pluck, Hz(fifths[b]), 0.45f, 0.4f, 0.16f, rate, noise);
        for (int e = 0; e < 8; ++e) {
            const int idx = arp[e];
            // Index 3 stands for the lowest chord tone two octaves up, the others for their tone
            // one octave up: the first bar climbs 72, 76, 79, 84 and turns back.
            const int note = idx == 3 ? chords[b][0] + 24 : chords[b][idx] + 12;
            AddNote(t, at(s + e * beat / 2), Voice::Pluck, Hz(note), 0.28f, 0.35f, e % 2 ? 0.045f : 0.06f, rate, noise);
        }
    }
    for (const Bell& b : bells)
        AddNote(t, at(b.bar * bar + b.beat * beat), Voice::Bell, Hz(b.note), 0.9f, 0.3f, 0.06f, rate, noise);
    Normalise(out, kMusicPeakDb);
    return out;
}

// Pitch sets the reading speed: 2 sounds an octave higher and lasts half as long. A pitch that is
// zero, negative or NaN adds nothing, and whatever runs past the end of out is dropped.
void MixInto(std::vector<float>& out, std::span<const float> src, double startSec, float gain, float pitch, int rate) {
    if (src.empty() || !(pitch > 0) || startSec < 0) return;
    const size_t start = size_t(startSec * rate);
    for (size_t i = 0; start + i < out.size(); ++i) {
        const double pos = double(i) * pitch;
        const size_t j = size_t(pos);
        if (j + 1 >= src.size()) break;
        // Position 2.25 takes 0.75 of sample 2 and 0.25 of sample 3; the check above makes sure
        // the second exists.
        const double f = pos - double(j);
        out[start + i] += float((src[j] * (1 - f) + src[j + 1] * f) * gain);
    }
}

void MixLoop(std::vector<float>& out, std::span<const float> loop, float gain) {
    if (loop.empty()) return;
    for (size_t i = 0; i < out.size(); ++i) out[i] += loop[i % loop.size()] * gain;
}

double Peak(std::span<const float> s) {
    double p = 0;
    for (float x : s) p = std::max(p, double(std::fabs(x)));
    return p;
}

// The floor meets the curve, since 1e-10 is exactly -200 dB, and gives silence a finite value.
double ToDb(double a) { return a > 1e-10 ? 20.0 * std::log10(a) : -200.0; }

Levels Measure(std::span<const float> s, int rate) {
    Levels l;
    if (s.empty()) return l;
    double sum = 0;
    for (float x : s) sum += double(x) * x;
    l.peakDb = ToDb(Peak(s));
    l.rmsDb = ToDb(std::sqrt(sum / double(s.size())));
    // A window of 100 ms slid over the buffer (the whole buffer when it is shorter).
    const size_t w = std::clamp(size_t(rate / 10), size_t(1), s.size());
    double run = 0, most = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        run += double(s[i]) * s[i];
        if (i >= w) run -= double(s[i - w]) * s[i - w];
        // A window counts once it is full: with w = 3 the first covers samples 0 to 2, at i = 2.
        if (i + 1 >= w) most = std::max(most, run);
    }
    l.loudestDb = ToDb(std::sqrt(std::max(0.0, most) / double(w)));
    l.seconds = double(s.size()) / rate;
    return l;
}

bool HasBadSample(std::span<const float> s) {
    // NaN fails every comparison, so the size test alone would let it pass.
    return std::any_of(s.begin(), s.end(), [](float x) { return !std::isfinite(x) || std::fabs(x) > 1.0f; });
}

double LargestStep(std::span<const float> s) {
    double m = 0;
    for (size_t i = 1; i < s.size(); ++i) m = std::max(m, double(std::fabs(s[i] - s[i - 1])));
    return m;
}

double LargestLoopStep(std::span<const float> s) {
    if (s.empty()) return 0;
    // The jump from the last sample back to the first counts too, as it would click on each pass.
    return std::max(LargestStep(s), double(std::fabs(s.front() - s.back())));
}

std::vector<int16_t> ToPcm16(std::span<const float> s) {
    std::vector<int16_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Clamp would pass NaN on, and rounding it to an integer has no defined result, so
        // non-finite samples become silence.
        const float x = std::isfinite(s[i]) ? std::clamp(s[i], -1.0f, 1.0f) : 0.0f;
        out[i] = int16_t(std::lround(x * 32767.0f));
    }
    return out;
}

bool WriteWav(const std::string& path, std::span<const float> samples, int rate) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        Log::Warning("synth: cannot write " + path);
        return false;
    }
    const std::vector<int16_t> pcm = ToPcm16(samples);
    const uint32_t data = uint32_t(pcm.size() * 2);
    // WAV stores numbers low byte first; writing bytes one by one gives the same file on any
    // machine.
    auto u32 = [&](uint32_t v) {
        const unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        std::fwrite(b, 1, 4, f);
    };
    auto u16 = [&](uint16_t v) {
        const unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
        std::fwrite(b, 1, 2, f);
    };
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its first 8 bytes: 36 bytes of header remain, then the samples.
    u32(36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1);
    u16(1);
    u32(uint32_t(rate));
    u32(uint32_t(rate) * 2);
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(data);
    for (int16_t v : pcm) u16(uint16_t(v));
    // Closing writes out what is still buffered, so a failure at that point shows in its result.
    const bool ok = std::fclose(f) == 0;
    if (!ok) Log::Warning("synth: cannot finish " + path);
    return ok;
}

}  // namespace eng::synth
