#pragma once
// Short sounds by name. OpenAL natively (any device, or the null driver), Web Audio on the web
// through emscripten's OpenAL. Without a sound device everything still works, silently.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class SoundMixer;

class Audio {
  public:
    // Opens the default device. Never fails start-up: without a device it logs once and stays
    // silent (Play still counts). Registers the built-in "blip".
    static bool Init();
    static void Shutdown();
    static bool available();  // a device and context are open

    // Mono 16-bit samples under a name (replaces a sound of the same name).
    static void Register(const std::string& name, const std::vector<int16_t>& samples, int sampleRate);
    // Starts a sound; false when the name is unknown. Silent (but true) without a device.
    static bool Play(std::string_view name, float volume = 1.0f, float pitch = 1.0f);
    // A registered sound played round and round on a voice of its own at `gain`; zero stops it.
    // In the browser it is heard once the first touch has resumed the page's audio.
    static void SetLoop(std::string_view name, float gain);
    static bool LoopPlaying(std::string_view name);
    // Stops every short sound (not the loops).
    static void StopSounds();
    static bool Has(std::string_view name);

    static void SetMuted(bool muted);
    static bool muted();
    // Web: browsers start audio suspended until a user gesture; call from a touch or click.
    static void Resume();

    static int playCount();  // sounds started since Init

    // Makes this audio the mixer's backend: the mixer's tones are synthesized and loaded, and its
    // plays come here with the master volume applied. Detach before Shutdown.
    static void AttachMixer(SoundMixer& mixer);
    static void DetachMixer(SoundMixer& mixer);

    // A short rising blip with a soft attack and decay.
    static std::vector<int16_t> SynthBlip(int sampleRate = 22050, float startHz = 880, float endHz = 1320,
                                          float seconds = 0.12f);
};

}  // namespace eng
