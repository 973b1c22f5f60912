#include "app/scene/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "game/persistence/PlayerSettings.h"
#include "platform/audio/Synth.h"
#include "platform/feedback/Feedback.h"
#include "platform/services/Device.h"

namespace {

using eng::SoundTone;
using eng::synth::Recipe;
using V = eng::synth::Voice;

// MIDI notes of C major: 60 is middle C, 72 the C above, 84 and 96 higher still.
constexpr GameSound kSounds[] = {
    // Touches: a soft pluck, lower for the interface's buttons than for the cards.
    {"tap", SoundTone{Recipe{V::Pluck, {79}, 0, 0.06f, 0.5f, -12}, 1, 0.03f, 2}},
    {"button", SoundTone{Recipe{V::Pluck, {76}, 0, 0.07f, 0.45f, -12}, 1, 0.03f, 2}},
    // The tile turns with a short swish of air.
    {"turn", SoundTone{Recipe{V::Swish, {84}, 0, 0.07f, 0.6f, -11}, 1, 0.05f, 2}},
    // Accept rises a fifth, cancel falls a third.
    {"accept", SoundTone{Recipe{V::Pluck, {72, 79}, 0.07f, 0.12f, 0.55f, -9}, 1, 0.1f, 1}},
    {"cancel", SoundTone{Recipe{V::Soft, {76, 72}, 0.07f, 0.08f, 0.3f, -12}, 1, 0.1f, 1}},
    // Panels breathe in and out.
    {"panel_open", SoundTone{Recipe{V::Soft, {67, 72}, 0.05f, 0.07f, 0.4f, -14}, 1, 0.1f, 1}},
    {"panel_close", SoundTone{Recipe{V::Soft, {72, 67}, 0.05f, 0.07f, 0.4f, -15}, 1, 0.1f, 1}},
    // A closed group rings the C chord upwards.
    {"group_closed", SoundTone{Recipe{V::Bell, {72, 76, 79, 84}, 0.07f, 0.35f, 0.5f, -7}, 1, 0.15f, 2}},
    // Coins: a bright double pluck on a tap; tiny high ticks as the pieces land.
    {"coin_tap", SoundTone{Recipe{V::Pluck, {91, 96}, 0.04f, 0.07f, 0.5f, -10}, 1, 0, 3}},
    {"coin_tick", SoundTone{Recipe{V::Pluck, {96}, 0, 0.04f, 0.4f, -14}, 1, 0.05f, 4, 0.04f}},
    {"gem_tick", SoundTone{Recipe{V::Bell, {93}, 0, 0.09f, 0.4f, -14}, 1, 0.06f, 3, 0.04f}},
    {"crown_tick", SoundTone{Recipe{V::Bell, {84}, 0, 0.12f, 0.35f, -13}, 1, 0.07f, 3, 0.03f}},
    // Level-up: a bell arpeggio from G up to the G two octaves higher.
    {"level_up", SoundTone{Recipe{V::Bell, {79, 84, 88, 91}, 0.1f, 0.5f, 0.45f, -6}, 1, 0.3f, 1}},
    {"unlock", SoundTone{Recipe{V::Pluck, {79, 84, 88, 91}, 0.05f, 0.3f, 0.6f, -8}, 1, 0.2f, 1}},
    {"purchase", SoundTone{Recipe{V::Pluck, {84, 91}, 0.06f, 0.18f, 0.55f, -9}, 1, 0.08f, 2}},
    // Refusals: a soft low thud falling a fourth, never a buzz.
    {"refused", SoundTone{Recipe{V::Thud, {69, 64}, 0.09f, 0.09f, 0.3f, -12}, 1, 0.15f, 1}},
    {"refuse", SoundTone{Recipe{V::Thud, {69, 64}, 0.09f, 0.09f, 0.3f, -12}, 1, 0.15f, 1}},
    {"bank_built", SoundTone{Recipe{V::Bell, {60, 67, 72}, 0.08f, 0.5f, 0.4f, -8}, 1, 0.2f, 1}},
    {"reward_claim", SoundTone{Recipe{V::Bell, {76, 81, 84, 88}, 0.08f, 0.4f, 0.45f, -8}, 1, 0.2f, 1}},
    {"offer_take", SoundTone{Recipe{V::Pluck, {76, 81}, 0.06f, 0.1f, 0.5f, -11}, 1, 0.1f, 1}},
};

constexpr EffectSound kEffects[] = {
    {"card_tap", "tap"},
    {"resource_label_tap", "tap"},
    {"windows_button_questPanel", "button"},
    {"build_button_left_tap", "turn"},
    {"build_button_right_tap", "turn"},
    {"build_button_accept_tap", "accept"},
    {"build_button_cancel_tap", "cancel"},
    {"windows_background_show", "panel_open"},
    {"windows_background_hide", "panel_close"},
    {"group_closed", "group_closed"},
    {"lvlUp_collect_active", "level_up"},
    {"lvlUp_ad_active", "level_up"},
    {"quest_collect_active", "reward_claim"},
    {"welcome_collect", "reward_claim"},
    {"welcome_ad", "reward_claim"},
};

constexpr const char* kArrivals[] = {"coin_tick", "crown_tick", "gem_tick", "tap"};

// What a player feels in the hand: the moments that matter, never the taps, turns or coins.
constexpr SoundBuzz kBuzzes[] = {
    {"accept", 12},     {"group_closed", 25}, {"level_up", 45}, {"unlock", 30}, {"purchase", 15},
    {"bank_built", 30}, {"reward_claim", 20}, {"refused", 18},  {"refuse", 18},
};

// The time of the last buzz, on the mixer's clock; a new game scene starts afresh (its engine's
// clock may start again).
double g_lastBuzz = -1e300;

void BuzzWithSound(std::string_view sound, double now) {
    double& last = g_lastBuzz;
    if (!PlayerSettings::Get().haptics()) return;
    for (const SoundBuzz& b : kBuzzes)
        if (sound == b.sound) {
            if (now >= last && now - last < kBuzzGapSeconds) return;
            last = now;
            eng::Device::Vibrate(b.milliseconds);
            return;
        }
}

void PlayEffectSound(std::string_view effect) {
    for (const EffectSound& e : kEffects)
        if (effect == e.effect) {
            eng::SoundMixer::Default().Play(e.sound);
            return;
        }
}

// Rendered once for the program: the loops take a moment to make.
std::shared_ptr<const std::vector<float>> SeaLoop() {
    static const auto sea = std::make_shared<const std::vector<float>>(eng::synth::RenderSea());
    return sea;
}
std::shared_ptr<const std::vector<float>> MusicLoop() {
    static const auto music = std::make_shared<const std::vector<float>>(eng::synth::RenderMusic());
    return music;
}

}  // namespace

std::span<const GameSound> GameSoundTable() { return kSounds; }
std::span<const EffectSound> EffectSoundTable() { return kEffects; }
std::span<const SoundBuzz> SoundBuzzTable() { return kBuzzes; }

const char* ArrivalSound(int pieceKind) {
    return pieceKind >= 0 && pieceKind < int(std::size(kArrivals)) ? kArrivals[pieceKind] : kArrivals[0];
}

void ApplySoundSettings() {
    const PlayerSettings& p = PlayerSettings::Get();
    eng::SoundMixer& m = eng::SoundMixer::Default();
    m.SetBusEnabled(eng::SoundBus::Effects, p.soundEffects());
    m.SetBusEnabled(eng::SoundBus::Music, p.music());
    // The sea is background like the music: the player who wants quiet turns the music off.
    m.SetBusEnabled(eng::SoundBus::Ambience, p.music());
}

const std::vector<float>& SeaLoopSamples() { return *SeaLoop(); }
const std::vector<float>& MusicLoopSamples() { return *MusicLoop(); }

void DefineSoundsInto(eng::SoundMixer& m) {
    for (const GameSound& s : kSounds) m.Define(s.name, s.tone);
    m.SetBusGain(eng::SoundBus::Effects, kEffectsGain);
    m.SetBusGain(eng::SoundBus::Ambience, kAmbienceGain);
    m.SetBusGain(eng::SoundBus::Music, kMusicGain);
    const auto peak = [](float db) { return std::pow(10.0f, db / 20.0f); };
    m.DefineLoop(kSeaLoop, eng::SoundBus::Ambience, 1.0f, peak(eng::synth::kSeaPeakDb), SeaLoop);
    m.DefineLoop(kMusicLoop, eng::SoundBus::Music, 1.0f, peak(eng::synth::kMusicPeakDb), MusicLoop);
    m.SetLoopWanted(kSeaLoop, true);
    m.SetLoopWanted(kMusicLoop, true);
}

void DefineGameSounds() {
    eng::SoundMixer& m = eng::SoundMixer::Default();
    eng::Feedback& fb = eng::Feedback::Default();
    // An effect only a sound answers still counts as played.
    for (const EffectSound& e : kEffects)
        if (!fb.Has(e.effect)) fb.Register(e.effect, {});
    fb.SetPlayListener(PlayEffectSound);
    m.SetRequestListener(BuzzWithSound);
    g_lastBuzz = -1e300;
    static eng::Subscription follow(PlayerSettings::Get().changed,
                                    [](const PlayerSettingsValues&) { ApplySoundSettings(); });
    // The settings first: music switched off never starts.
    ApplySoundSettings();
    DefineSoundsInto(m);
}

BurstMix MixBurst(int coins, double seconds) {
    struct Start {
        std::string name;
        double at;
        float gain, pitch;
    };
    eng::SoundMixer m;
    double now = 0;
    std::vector<Start> starts;
    std::map<std::string, float> loops;  // each loop's last gain
    m.SetTimeSource([&now] { return now; });
    eng::SoundMixer::Backend b;
    b.play = [&](std::string_view n, float g, float p) { starts.push_back({std::string(n), now, g, p}); };
    b.loop = [&](std::string_view n, float g) { loops[std::string(n)] = g; };
    m.SetBackend(std::move(b));
    DefineSoundsInto(m);

    BurstMix out;
    // Every request in time order: coins evenly, gems and crowns between them.
    std::vector<std::pair<double, const char*>> requests;
    const double span = std::max(0.001, seconds);
    for (int i = 0; i < coins; ++i) requests.emplace_back(span * i / std::max(1, coins), "coin_tick");
    for (int i = 0; i < coins / 3; ++i) {
        requests.emplace_back(span * (i + 0.5) / std::max(1, coins / 3), "gem_tick");
        requests.emplace_back(span * (i + 0.25) / std::max(1, coins / 3), "crown_tick");
    }
    requests.emplace_back(span * 0.5, "group_closed");
    requests.emplace_back(span * 0.5, "level_up");
    requests.emplace_back(span * 0.1, "coin_tap");
    std::stable_sort(requests.begin(), requests.end(), [](const auto& a, const auto& c) { return a.first < c.first; });
    for (const auto& [at, name] : requests) {
        now = at;
        ++out.requests;
        out.plays += m.Play(name);
        out.mostVoices = std::max(out.mostVoices, m.ActiveVoices());
        out.mostPeakInUse = std::max(out.mostPeakInUse, m.PeakInUse());
    }
    double end = span;
    for (const Start& s : starts)
        end = std::max(end, s.at + double(m.Samples(s.name).size()) / eng::synth::kRate / s.pitch);
    out.mix.assign(size_t(end * eng::synth::kRate) + 1, 0.0f);
    for (const auto& [name, gain] : loops)
        if (gain > 0) eng::synth::MixLoop(out.mix, m.Samples(name), gain);
    for (const Start& s : starts) eng::synth::MixInto(out.mix, m.Samples(s.name), s.at, s.gain, s.pitch);
    return out;
}
