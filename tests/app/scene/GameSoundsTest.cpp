// The game's sounds as a player meets them: every effect a player triggers plays a sound that
// exists, a placement is heard step by step, the settings silence and bring back the effects and
// the music at once (as the runner reports), and the worst burst stays under the caps and 0 dBFS.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "app/headless/GameRunner.h"
#include "app/headless/Runner.h"
#include "app/scene/GameSounds.h"
#include "game/persistence/PlayerSettings.h"
#include "platform/audio/Synth.h"
#include "platform/feedback/Feedback.h"
#include "platform/feedback/SoundMixer.h"
#include "platform/services/Device.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

eng::SoundMixer& Mixer() { return eng::SoundMixer::Default(); }

class GameSounds : public GameSceneTest {
  protected:
    void TearDown() override {
        PlayerSettings::Get().Set({});
        GameSceneTest::TearDown();
    }
    void SetSound(bool effects, bool music) {
        PlayerSettingsValues v = PlayerSettings::Get().values();
        v.soundEffects = effects;
        v.music = music;
        PlayerSettings::Get().Set(v);
    }
};

TEST_F(GameSounds, EveryEffectAPlayerTriggersPlaysASoundThatExists) {
    struct Case {
        const char* effect;
        const char* sound;
    };
    // Taps, turns, accept and cancel, panels, groups, coins, gems, crowns, level-ups, unlocks,
    // purchases and refusals.
    const Case cases[] = {
        {"card_tap", "tap"},
        {"resource_label_tap", "tap"},
        {"windows_button_addTile", "button"},
        {"windows_button_questPanel", "button"},
        {"build_button_left_tap", "turn"},
        {"build_button_right_tap", "turn"},
        {"build_button_accept_tap", "accept"},
        {"build_button_cancel_tap", "cancel"},
        {"windows_background_show", "panel_open"},
        {"windows_background_hide", "panel_close"},
        {"group_closed", "group_closed"},
        {"lvlUp_collect_active", "level_up"},
        {"shop_button_u_active", "unlock"},
        {"shop_button_m_active", "purchase"},
        {"upgrade_tap_active", "purchase"},
        {"replace_button_active", "purchase"},
        {"shop_button_m_inactive", "refused"},
        {"upgrade_tap_inactive", "refused"},
        {"reward_collect", "reward_claim"},
        {"welcome_collect", "reward_claim"},
        {"quest_collect_active", "reward_claim"},
        {"x2_step_take", "offer_take"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Mixer().Has(c.sound)) << c.sound;
        Mixer().ResetCounts();
        EXPECT_TRUE(eng::Feedback::Default().Play(c.effect)) << c.effect << " is no effect";
        EXPECT_EQ(Mixer().PlayCount(c.sound), 1) << c.effect;
    }
    // The sounds the game's objects play by name, and every sound the tables name, exist.
    std::set<std::string> named = {"coin_tap", "refuse", "bank_built"};
    for (int kind = 0; kind < 4; ++kind) named.insert(ArrivalSound(kind));
    for (const EffectSound& e : EffectSoundTable()) named.insert(e.sound);
    for (const std::string& n : named) EXPECT_TRUE(Mixer().Has(n)) << n;
}

TEST_F(GameSounds, APlacementIsHeardFromTheCardToTheClosedGroup) {
    Mixer().ResetCounts();
    AddCards(0, 0);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(0));
    for (int i = 0; i < 3; ++i) Turn("R");
    Accept();
    app.Advance(1.0);
    ASSERT_EQ(data().coinPopups.size(), 1u);  // the group closed
    struct Heard {
        const char* sound;
        int atLeast;
    };
    for (const Heard& h : {Heard{"tap", 1}, Heard{"turn", 3}, Heard{"accept", 1}, Heard{"group_closed", 1}})
        EXPECT_GE(Mixer().PlayCount(h.sound), h.atLeast) << h.sound;
}

// On a phone that can buzz, a placement is felt when it is accepted (its group closing in the same
// moment is one buzz), never at the taps and turns before it.
TEST_F(GameSounds, APlacementIsFeltWhenAcceptedNotAtTheTapsAndTurns) {
    eng::Device::OverrideHaptics(true);  // counts from 0
    AddCards(0, 0);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(0));
    for (int i = 0; i < 3; ++i) Turn("R");
    EXPECT_EQ(eng::Device::VibrationsRecorded(), 0);
    Accept();
    app.Advance(1.0);
    ASSERT_EQ(data().coinPopups.size(), 1u);  // the group closed
    ASSERT_GE(Mixer().PlayCount("group_closed"), 1);
    EXPECT_EQ(eng::Device::VibrationsRecorded(), 1);
    eng::Device::OverrideHaptics(std::nullopt);
}

// The buzz follows the vibration setting, not the sounds': with the sounds off a level-up is still
// felt; a burst of sounds is one buzz; the small sounds are never felt.
TEST_F(GameSounds, BuzzesFollowTheVibrationSettingAndComeOneABurst) {
    struct Case {
        const char* what;
        bool effects, haptics;
        std::vector<const char*> sounds;  // asked for in one moment
        int buzzes;
    };
    const Case cases[] = {
        {"a level-up", true, true, {"level_up"}, 1},
        {"a level-up with the sounds off", false, true, {"level_up"}, 1},
        {"a level-up with vibration off", true, false, {"level_up"}, 0},
        {"a purchase and an unlock at once", true, true, {"purchase", "unlock", "reward_claim"}, 1},
        {"taps, turns and coins", true, true, {"tap", "turn", "coin_tick", "gem_tick"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerSettingsValues v = PlayerSettings::Get().values();
        v.soundEffects = c.effects;
        v.haptics = c.haptics;
        PlayerSettings::Get().Set(v);
        app.Advance(0.5);  // past the last case's buzz
        eng::Device::OverrideHaptics(true);
        for (const char* sound : c.sounds) Mixer().Play(sound);
        EXPECT_EQ(eng::Device::VibrationsRecorded(), c.buzzes);
    }
    eng::Device::OverrideHaptics(std::nullopt);
}

TEST_F(GameSounds, TheSettingsSilenceAndBringBackEffectsAndMusicAtOnce) {
    orvale::Runner runner{app};
    orvale::GameRunner::AddCommands(runner, app);
    auto sounds = [&] { return nlohmann::json::parse(runner.HandleLine(R"({"cmd":"state"})"))["sounds"]; };
    auto tapPlays = [&] { return sounds()["byName"]["tap"]["plays"].get<int>(); };
    nlohmann::json s = sounds();
    ASSERT_TRUE(s["music"]["playing"].get<bool>());
    ASSERT_TRUE(s["ambience"]["playing"].get<bool>());
    ASSERT_TRUE(s["effects"]["enabled"].get<bool>());

    struct Step {
        bool effects, music;
    };
    for (const Step& step : {Step{false, true}, Step{true, false}, Step{false, false}, Step{true, true}}) {
        SetSound(step.effects, step.music);
        s = sounds();  // no frame in between: at once
        EXPECT_EQ(s["effects"]["enabled"], step.effects);
        EXPECT_EQ(s["music"]["playing"], step.music);
        EXPECT_EQ(s["ambience"]["playing"], step.music);  // the sea goes with the music
        EXPECT_EQ(s["music"]["loopGain"].get<float>() > 0, step.music);
        app.Advance(0.2);  // past the tap's shortest interval
        const int before = tapPlays();
        eng::Feedback::Default().Play("card_tap");
        EXPECT_EQ(tapPlays(), before + (step.effects ? 1 : 0)) << step.effects << step.music;
    }
    EXPECT_GT(sounds()["byName"]["tap"]["silenced"].get<int>(), 0);
    EXPECT_EQ(nlohmann::json::parse(runner.HandleLine(R"({"cmd":"reset_sounds"})"))["ok"], true);
    EXPECT_EQ(tapPlays(), 0);
    EXPECT_EQ(sounds()["byName"]["tap"]["silenced"], 0);
}

TEST(GameSoundsMix, TheWorstBurstKeepsTheCapsAndStaysUnderFullScale) {
    for (int coins : {30, 90}) {
        const BurstMix b = MixBurst(coins, 1.0);
        EXPECT_GT(b.plays, 10) << coins;  // the burst was heard, not silenced
        EXPECT_LT(b.plays, b.requests) << coins;
        EXPECT_LE(b.mostVoices, eng::SoundMixer::kMaxVoices) << coins;
        EXPECT_LE(b.mostPeakInUse, eng::SoundMixer::kPeakBudget + 1e-4f) << coins;
        EXPECT_LT(eng::synth::Measure(b.mix).peakDb, 0.0) << coins;
        EXPECT_FALSE(eng::synth::HasBadSample(b.mix)) << coins;
    }
}

TEST(GameSoundsMix, NoSoundPlaysMoreVoicesThanItsCap) {
    eng::SoundMixer m;
    double now = 0;
    m.SetTimeSource([&now] { return now; });
    DefineSoundsInto(m);
    for (const GameSound& s : GameSoundTable()) {
        int most = 0;
        for (int i = 0; i < 60; ++i, now += 1.0 / 60) {
            m.Play(s.name);
            most = std::max(most, m.ActiveVoices(s.name));
        }
        EXPECT_LE(most, std::max(1, s.tone.maxVoices)) << s.name;
        EXPECT_GE(most, 1) << s.name;
        now += 5;  // every voice has ended
    }
}

TEST(GameSoundsMix, EverySoundIsCleanAndInTheKeyOfC) {
    const std::set<int> cMajor = {0, 2, 4, 5, 7, 9, 11};
    for (const GameSound& s : GameSoundTable()) {
        const std::vector<float> x = eng::synth::Render(s.tone.recipe);
        ASSERT_FALSE(x.empty()) << s.name;
        EXPECT_FALSE(eng::synth::HasBadSample(x)) << s.name;
        const eng::synth::Levels l = eng::synth::Measure(x);
        EXPECT_NEAR(l.peakDb, s.tone.recipe.peakDb, 0.1) << s.name;
        EXPECT_LT(l.seconds, 3.0) << s.name << " is short";
        // It starts and ends near silence: no click at either end.
        EXPECT_LT(std::fabs(x.front()), 0.02f) << s.name;
        EXPECT_LT(std::fabs(x.back()), 0.002f) << s.name;
        for (int8_t n : s.tone.recipe.notes) {
            if (n == 0) continue;
            EXPECT_TRUE(cMajor.count(n % 12)) << s.name << " note " << int(n);
        }
    }
}

TEST(GameSoundsMix, TheLoopsAreCleanAndJoinWithoutAClick) {
    struct Case {
        const char* name;
        const std::vector<float>& samples;
        float seconds;
    };
    for (const Case& c : {Case{"sea", SeaLoopSamples(), eng::synth::kSeaSeconds},
                          Case{"music", MusicLoopSamples(), eng::synth::kMusicSeconds}}) {
        const std::vector<float>& x = c.samples;
        ASSERT_EQ(x.size(), size_t(c.seconds * eng::synth::kRate)) << c.name;
        EXPECT_FALSE(eng::synth::HasBadSample(x)) << c.name;
        EXPECT_LT(eng::synth::Measure(x).peakDb, -6.0) << c.name;
        // A click is a jump or a kink: across the join the step and the curvature (second
        // difference) are no larger than the loop's own, leaving out its sharpest thousandth.
        const size_t n = x.size();
        auto at = [&](size_t i) { return double(x[i % n]); };
        auto step = [&](size_t i) { return std::fabs(at(i + 1) - at(i)); };
        auto kink = [&](size_t i) { return std::fabs(at(i + 1) - 2 * at(i) + at(i + n - 1)); };
        auto usual = [&](auto measure) {
            std::vector<double> v(n);
            for (size_t i = 0; i < n; ++i) v[i] = measure(i);
            std::nth_element(v.begin(), v.begin() + long(n * 999 / 1000), v.end());
            return v[n * 999 / 1000];
        };
        EXPECT_LE(step(n - 1), usual(step)) << c.name;
        EXPECT_LE(std::max(kink(0), kink(n - 1)), usual(kink)) << c.name;
    }
}

}  // namespace
