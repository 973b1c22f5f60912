/*
 * Plays named sounds through one process-wide State: sample buffers by name, a fixed ring of
 * voices for short sounds, and a separate source for each loop. Register fills the buffers, Play
 * and SetLoop look them up, and AttachMixer routes a SoundMixer's loads and plays into the same
 * calls. Init has to come before Register for a sound to be heard, because without a context only
 * the name is kept. Shutdown resets the whole state, after which Init can run again.
 */
#include "platform/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/audio/Synth.h"
#include "platform/feedback/SoundMixer.h"
#include "platform/services/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng {

namespace {
constexpr int kVoices = SoundMixer::kMaxVoices + 2;  // a little more than the mixer ever asks for

struct State {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    ALuint sources[kVoices] = {};
    int nextVoice = 0;
    std::unordered_map<std::string, ALuint> buffers;
    std::unordered_map<std::string, bool> known;    // registered names (also when silent)
    std::unordered_map<std::string, ALuint> loops;  // a source of its own for each loop
    // The last gain asked for, kept even without a device; LoopPlaying answers from it and not
    // from the source.
    std::unordered_map<std::string, float> loopGains;
    bool muted = false;
    bool initialised = false;
    int plays = 0;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

std::vector<int16_t> Audio::SynthBlip(int sampleRate, float startHz, float endHz, float seconds) {
    const int n = std::max(1, int(float(sampleRate) * seconds));
    std::vector<int16_t> out(size_t(n), 0);
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        float t = float(i) / float(n);
        float hz = startHz + (endHz - startHz) * t;
        // The phase is summed sample by sample because the pitch glides; multiplying the current
        // hz by the elapsed time would sweep too far.
        phase += 2.0 * 3.14159265358979 * double(hz) / double(sampleRate);
        float attack = std::min(1.0f, float(i) / (0.006f * float(sampleRate)));
        // exp(-5) alone would leave about 0.7% of the level at the end; the (1 - t) factor takes
        // it down to nearly nothing, so the blip ends without a click.
        float env = attack * std::exp(-5.0f * t) * (1.0f - t);
        float s = float(std::sin(phase)) * 0.8f + float(std::sin(phase * 2.0)) * 0.15f;
        out[size_t(i)] = int16_t(std::clamp(s * env, -1.0f, 1.0f) * 26000.0f);
    }
    return out;
}

bool Audio::Init() {
    State& s = S();
    // A repeated call reports the first outcome; a device that failed to open is not tried again
    // until Shutdown clears the flag.
    if (s.initialised) return s.context != nullptr;
    s.initialised = true;
    s.plays = 0;
    s.device = alcOpenDevice(nullptr);
    if (s.device) {
        s.context = alcCreateContext(s.device, nullptr);
        if (!s.context || !alcMakeContextCurrent(s.context)) {
            // The context goes before the device, since OpenAL will not close a device that still
            // has one.
            if (s.context) alcDestroyContext(s.context);
            s.context = nullptr;
            alcCloseDevice(s.device);
            s.device = nullptr;
        }
    }
    if (!s.context) {
        Log::Warning("audio: no sound device; sounds are silent");
    } else {
        alGenSources(kVoices, s.sources);
        if (alGetError() != AL_NO_ERROR) Log::Warning("audio: cannot make sound sources");
    }
    // Done without a device too, so that the name is known and Play accepts it.
    Register("blip", SynthBlip(), 22050);
    return s.context != nullptr;
}

void Audio::Shutdown() {
    State& s = S();
    if (s.context) {
        // Sources are deleted before buffers because OpenAL refuses to delete a buffer still
        // attached to one. The context goes after both, as these calls need it current.
        alSourceStopv(kVoices, s.sources);
        alDeleteSources(kVoices, s.sources);
        for (auto& [name, src] : s.loops) {
            alSourceStop(src);
            alDeleteSources(1, &src);
        }
        for (auto& [name, buf] : s.buffers) alDeleteBuffers(1, &buf);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(s.context);
    }
    if (s.device) alcCloseDevice(s.device);
    // Also forgets the registered names, loop gains, play count and mute setting.
    s = State{};
}

bool Audio::available() { return S().context != nullptr; }

void Audio::Register(const std::string& name, const std::vector<int16_t>& samples, int sampleRate) {
    State& s = S();
    // Noted before the early return, so a sound with no samples or no device is still known to
    // Play.
    s.known[name] = true;
    if (!s.context || samples.empty() || sampleRate <= 0) return;
    auto it = s.buffers.find(name);
    ALuint buf = 0;
    if (it != s.buffers.end()) {
        // A buffer still queued on a source cannot be refilled: stop the voices first.
        alSourceStopv(kVoices, s.sources);
        for (ALuint src : s.sources) alSourcei(src, AL_BUFFER, 0);
        if (auto l = s.loops.find(name); l != s.loops.end()) {
            alSourceStop(l->second);
            alSourcei(l->second, AL_BUFFER, 0);
            // A replaced loop is left stopped with its gain at zero; it takes another SetLoop to
            // hear the new samples.
            s.loopGains[name] = 0;
        }
        buf = it->second;
    } else {
        alGenBuffers(1, &buf);
        s.buffers[name] = buf;
    }
    alBufferData(buf, AL_FORMAT_MONO16, samples.data(), ALsizei(samples.size() * sizeof(int16_t)), sampleRate);
    if (alGetError() != AL_NO_ERROR) Log::Warning("audio: cannot load sound '" + name + "'");
}

bool Audio::Has(std::string_view name) { return S().known.count(std::string(name)) > 0; }

bool Audio::Play(std::string_view name, float volume, float pitch) {
    State& s = S();
    if (!Has(name)) {
        Log::Warning("audio: no sound named '" + std::string(name) + "'");
        return false;
    }
    // Counts accepted requests, heard or not: the muted and deviceless cases return true just
    // below.
    ++s.plays;
    if (!s.context || s.muted) return true;
    auto it = s.buffers.find(std::string(name));
    if (it == s.buffers.end()) return true;
    // Round-robin voices: the oldest sound gives way.
    ALuint src = s.sources[s.nextVoice];
    s.nextVoice = (s.nextVoice + 1) % kVoices;
    // OpenAL rejects a buffer change on a playing source, so the voice is stopped first.
    alSourceStop(src);
    alSourcei(src, AL_BUFFER, ALint(it->second));
    alSourcef(src, AL_GAIN, std::clamp(volume, 0.0f, 1.0f));
    // Zero, negative or NaN pitch falls back to normal speed; the rest is held within an octave
    // down or up.
    alSourcef(src, AL_PITCH, pitch > 0 ? std::clamp(pitch, 0.5f, 2.0f) : 1.0f);
    alSourcePlay(src);
    return true;
}

void Audio::SetLoop(std::string_view name, float gain) {
    State& s = S();
    const std::string key(name);
    if (!Has(name)) {
        Log::Warning("audio: no loop named '" + key + "'");
        return;
    }
    // Only NaN differs from itself, and it becomes silence here; clamp would let it through.
    gain = gain == gain ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
    const float was = s.loopGains[key];
    s.loopGains[key] = gain;
    if (!s.context) return;
    auto buf = s.buffers.find(key);
    if (buf == s.buffers.end()) return;
    auto it = s.loops.find(key);
    if (it == s.loops.end()) {
        // No source is made just to be silent. One made earlier is kept after a stop and reused.
        if (gain <= 0) return;
        ALuint src = 0;
        alGenSources(1, &src);
        if (alGetError() != AL_NO_ERROR) {
            Log::Warning("audio: cannot make a voice for the loop '" + key + "'");
            return;
        }
        it = s.loops.emplace(key, src).first;
    }
    const ALuint src = it->second;
    if (gain <= 0) {
        alSourceStop(src);
        return;
    }
    alSourcef(src, AL_GAIN, gain);
    ALint state = 0;
    alGetSourcei(src, AL_SOURCE_STATE, &state);
    // A loop already running just takes the new gain and keeps its place: 0.4 to 0.7 goes on
    // playing, while 0 to 0.7 attaches the buffer and starts from the beginning.
    if (was <= 0 || state != AL_PLAYING) {
        alSourcei(src, AL_BUFFER, ALint(buf->second));
        alSourcei(src, AL_LOOPING, AL_TRUE);
        alSourcePlay(src);
    }
}

bool Audio::LoopPlaying(std::string_view name) {
    auto it = S().loopGains.find(std::string(name));
    return it != S().loopGains.end() && it->second > 0;
}

void Audio::StopSounds() {
    State& s = S();
    if (s.context) alSourceStopv(kVoices, s.sources);
}

void Audio::AttachMixer(SoundMixer& mixer) {
    SoundMixer::Backend b;
    // The callbacks capture nothing and reach the shared State, so the mixer holds no pointer to
    // an Audio object.
    b.load = [](const std::string& name, const std::vector<float>& samples, int rate) {
        Register(name, synth::ToPcm16(samples), rate);
    };
    b.play = [](std::string_view name, float gain, float pitch) { Play(name, gain, pitch); };
    b.loop = [](std::string_view name, float gain) { SetLoop(name, gain); };
    b.stopEffects = [] { StopSounds(); };
    mixer.SetBackend(std::move(b));
}

void Audio::DetachMixer(SoundMixer& mixer) { mixer.SetBackend({}); }

void Audio::SetMuted(bool m) { S().muted = m; }
bool Audio::muted() { return S().muted; }
int Audio::playCount() { return S().plays; }

// Emscripten's OpenAL keeps its Web Audio contexts in AL.contexts. Those not suspended are passed
// over, so calling this on every touch does no harm; natively it does nothing.
void Audio::Resume() {
#ifdef __EMSCRIPTEN__
    // The body is JavaScript: keep the formatter, which reads it as C++, away from it.
    // clang-format off
    EM_ASM({
        if (typeof AL !== "undefined" && AL.contexts) {
            for (var id in AL.contexts) {
                var c = AL.contexts[id];
                if (c && c.audioCtx && c.audioCtx.state === "suspended") c.audioCtx.resume();
            }
        }
    });
    // clang-format on
#endif
}

}  // namespace eng
