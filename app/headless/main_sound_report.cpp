// The loudness table of the game's sounds: every effect, the sea and the music as synthesized,
// and the worst burst through the mixer. Writes docs/sound.md (or the file given); with
// --wav DIR also writes every sound as a WAV file to listen to.
//   orvale_sound_report [--wav DIR] [OUT.md]
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/scene/GameSounds.h"
#include "platform/audio/Synth.h"

namespace {

namespace synth = eng::synth;

// There is no default case, so a compiler that warns about unhandled enum values can point out a
// new voice. Until it has a name here it prints as "?".
const char* VoiceName(synth::Voice v) {
    switch (v) {
        case synth::Voice::Soft: return "soft";
        case synth::Voice::Pluck: return "pluck";
        case synth::Voice::Bell: return "bell";
        case synth::Voice::Swish: return "swish";
        case synth::Voice::Thud: return "thud";
        case synth::Voice::Pad: return "pad";
    }
    return "?";
}

// Note 60 gives 60 % 12 = 0, "C", and 60 / 12 - 1 = 4, so "C4"; 69 gives "A4". The number must not
// be negative, since the remainder would then index before the table.
std::string NoteName(int midi) {
    static const char* names[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    return std::string(names[midi % 12]) + std::to_string(midi / 12 - 1);
}

// Text longer than the buffer is cut off by snprintf, not written past its end.
std::string Fmt(double v, int decimals = 1) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
}

// Makes one table line whose eight cells must match the header written in main. The gain is a
// linear factor, and multiplying by it equals adding its decibels, so the samples are measured
// only once. A gain of 0.5 is about -6 dB and turns a peak of -3.0 into about -9.0 as heard.
std::string Row(const std::string& name, const std::string& what, std::span<const float> s, float gain) {
    const synth::Levels l = synth::Measure(s);
    const double g = synth::ToDb(gain);
    return "| " + name + " | " + what + " | " + Fmt(l.seconds, 2) + " | " + Fmt(l.peakDb) + " | " + Fmt(l.rmsDb) +
           " | " + Fmt(l.loudestDb) + " | " + Fmt(l.peakDb + g) + " | " + Fmt(l.loudestDb + g) + " |\n";
}

}  // namespace

// Builds the whole report in memory, then writes it to the file and, if that worked, to stdout.
// Returns 2 for a bad option and 1 when the file cannot be written.
int main(int argc, char** argv) {
    std::string out = "docs/sound.md", wavDir;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // A --wav with no directory after it fails this test and ends in the usage message,
        // because it starts with a dash. Of several plain arguments the last one names the output.
        if (a == "--wav" && i + 1 < argc) wavDir = argv[++i];
        else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "usage: orvale_sound_report [--wav DIR] [OUT.md]\n");
            return 2;
        } else out = std::string(a);
    }

    std::ostringstream md;
    // The voice limit, sample rate and bus gains are inserted from the constants and follow the
    // code. The other figures in this text, such as the 256-sample blocks, the -1 dBFS budget and
    // the 30 % limit, are typed in and must be edited by hand when the sounds or the mixer change.
    md << "# Sound\n\n"
          "Every sound of the game is synthesized at start from a short recipe in "
          "`app/scene/GameSounds.cpp` by the synthesizer in `platform/audio/Synth.cpp`: no sound files. "
          "Effects are a few notes of one voice (soft sine, pluck, FM bell, noise swish, low thud), all in "
          "C major; the sea is filtered noise in slow swells with distant bird chirps; the music is eight bars "
          "at 80 beats a minute (C, Am, F, G, C, Am, Dm, G) of pad chords, a plucked bass and arpeggio and a "
          "few bell notes. Both loops are rendered around a circle (every note's tail runs on into the start; "
          "the sea's last second is cross-faded into its first), so they join without a click.\n\n"
          "Mixing (`platform/feedback/SoundMixer.cpp`): three buses (effects, ambience, music) with their own "
          "gain and switch under the master volume; per sound a shortest interval, a voice cap and a slight "
          "change of pitch on quick repeats; at most "
       << eng::SoundMixer::kMaxVoices
       << " effects at once; and a peak budget: for every sound still sounding the largest sample it has "
          "left (in blocks of 256 samples), times its gain, plus each loop's peak times its gain, may add up "
          "to -1 dBFS at most; a new sound is turned down to fit or, when it would drop below 30 % of its "
          "gain, skipped. The sum therefore cannot clip.\n\n"
          "Settings: *Sound effects* off silences the effects bus at once (what still sounds is stopped); "
          "*Music* off stops the music and the sea (the ambience goes with the music: both are background).\n\n"
          "## How it is measured\n\n"
          "From the synthesized buffers (mono, "
       << synth::kRate
       << " Hz floats): peak = the largest |sample|, RMS = root mean square over the whole buffer (a long "
          "tail lowers it), loudest 100 ms = the root mean square of the loudest 100 ms window (how loud a "
          "sound strikes; the figure to compare between sounds), all in dBFS (0 dB = full scale). *As heard* adds the "
          "bus gain (effects "
       << Fmt(synth::ToDb(kEffectsGain)) << " dB, ambience " << Fmt(synth::ToDb(kAmbienceGain)) << " dB, music "
       << Fmt(synth::ToDb(kMusicGain))
       << " dB). The burst is summed sample by sample as the device would, from the plays and gains the mixer "
          "chose.\n\n"
          "Remake this file (and, with `--wav DIR`, a WAV of every sound to listen to):\n\n"
          "    build/release/app/headless/orvale_sound_report docs/sound.md\n\n"
          "## Levels\n\n"
          "| sound | made of | seconds | peak dBFS | RMS dBFS | loudest 100 ms dBFS | peak as heard | loudest 100 ms "
          "as heard |\n"
          "|---|---|---|---|---|---|---|---|\n";
    eng::SoundMixer m;
    // Fills this local mixer with the sounds before the loop below asks it for their samples by
    // name.
    DefineSoundsInto(m);
    for (const GameSound& s : GameSoundTable()) {
        std::string what = VoiceName(s.tone.recipe.voice);
        // Zero entries are skipped and add no name. A pluck with the notes 60, 64 and 0 reads
        // "pluck C4 E4".
        for (int8_t n : s.tone.recipe.notes)
            if (n) what += " " + NoteName(n);
        // The gain as heard is the effects bus gain times the sound's own volume. The two loops
        // below have only their bus gain.
        md << Row(std::string("`") + s.name + "`", what, m.Samples(s.name), kEffectsGain * s.tone.volume);
        // The WAV gets the samples as synthesized, without the bus gain or the volume, so it
        // matches the plain columns and not the "as heard" ones.
        if (!wavDir.empty()) synth::WriteWav(wavDir + "/" + s.name + ".wav", m.Samples(s.name));
    }
    md << Row("`sea` (loop)", "noise swells, birds", SeaLoopSamples(), kAmbienceGain);
    md << Row("`music` (loop)", "pad, bass, arpeggio, bells", MusicLoopSamples(), kMusicGain);
    if (!wavDir.empty()) {
        synth::WriteWav(wavDir + "/sea.wav", SeaLoopSamples());
        synth::WriteWav(wavDir + "/music.wav", MusicLoopSamples());
    }

    md << "\n## The worst burst\n\n"
          "30 coin pieces, 10 gems and 10 crowns landing within one second, a coin tap, a group closing and a "
          "level-up in the middle, over the music and the sea:\n\n"
          "| coins in 1 s | requests | played | most effects at once | peak budget used | peak dBFS | loudest 100 ms "
          "dBFS |\n"
          "|---|---|---|---|---|---|---|\n";
    // Runs the burst with fewer and with more coins than the 30 described in the text above, each
    // time within one second, which shows how the number of sounds played changes with the
    // requests.
    for (int coins : {10, 30, 60}) {
        const BurstMix b = MixBurst(coins, 1.0);
        const synth::Levels l = synth::Measure(b.mix);
        // The budget figure is a linear sum and is converted to decibels so that it can be
        // compared with the -1 dBFS limit. The peak beside it is measured on the finished mix.
        md << "| " << coins << " | " << b.requests << " | " << b.plays << " | " << b.mostVoices << " | "
           << Fmt(synth::ToDb(b.mostPeakInUse)) << " dBFS | " << Fmt(l.peakDb) << " | " << Fmt(l.loudestDb) << " |\n";
        // Only the burst described in the text is saved to listen to.
        if (!wavDir.empty() && coins == 30) synth::WriteWav(wavDir + "/burst_30.wav", b.mix);
    }
    // Binary mode keeps the line ends as written on every platform, so the report does not differ
    // between systems.
    std::ofstream f(out, std::ios::binary);
    f << md.str();
    // A file that could not be opened leaves the stream failed and the write without effect, so
    // this one check covers the opening as well.
    if (!f) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    // The report holds percent signs, so it is passed as an argument; used as the format itself it
    // would be read as conversions.
    std::printf("%s", md.str().c_str());
    return 0;
}
