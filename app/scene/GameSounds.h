#pragma once
// The game's sounds in one place: what every sound is made of (all in C major), which feedback
// effect plays which sound, the sea and the music loops, and the player's settings followed by
// the mixer. The shop's and the offers' panels wire their own buttons' sounds by name (see
// SpendingPanels.cpp and OfferViews.cpp); the coin popups and the flying rewards play theirs from
// their own fields; every name they use is defined here.
#include <span>
#include <vector>

#include "platform/feedback/SoundMixer.h"

struct GameSound {
    const char* name;
    eng::SoundTone tone;
};
// Which sound a feedback effect plays, for the effects whose views play no sound of their own.
struct EffectSound {
    const char* effect;
    const char* sound;
};

// The short buzz of the phone that goes with a sound, where the phone has one and the player
// keeps vibration on (whether or not the sounds are on).
struct SoundBuzz {
    const char* sound;
    int milliseconds;
};

std::span<const GameSound> GameSoundTable();
std::span<const SoundBuzz> SoundBuzzTable();
// Buzzes come at most this often: a burst of sounds is one buzz.
inline constexpr double kBuzzGapSeconds = 0.12;
std::span<const EffectSound> EffectSoundTable();

inline constexpr const char* kSeaLoop = "sea";
inline constexpr const char* kMusicLoop = "music";
// The gains of the three buses.
inline constexpr float kEffectsGain = 1.0f;
inline constexpr float kAmbienceGain = 0.5f;
inline constexpr float kMusicGain = 0.55f;

// The sound a flying reward piece plays when it lands (coins, crowns, gems, arch points: the
// piece kinds 0..3).
const char* ArrivalSound(int pieceKind);

// Defines every sound and both loops in the default mixer, starts the loops, has the feedback
// effects play their sounds, and follows the player's settings from now on (sound effects: the
// effects; music: the music and the sea). Safe to call again: nothing is made twice.
void DefineGameSounds();
// Applies the player's settings to the mixer now.
void ApplySoundSettings();

// Every sound, both loops (wanted) and the bus gains of the game in `mixer` (no settings, no
// feedback): what DefineGameSounds puts in the default mixer, for measuring a mix offline.
void DefineSoundsInto(eng::SoundMixer& mixer);
const std::vector<float>& SeaLoopSamples();
const std::vector<float>& MusicLoopSamples();

// The worst burst a player makes: `coins` coin pieces, a third as many gems and crowns, landing
// over `seconds`, with a group closing and a level-up in the middle, over the music and the sea,
// played through a mixer of its own and summed as a device would.
struct BurstMix {
    std::vector<float> mix;  // the sum, from the first request to the last sound's end
    int requests = 0, plays = 0;
    int mostVoices = 0;  // effects sounding at once, at the fullest moment
    float mostPeakInUse = 0;
};
BurstMix MixBurst(int coins, double seconds);
