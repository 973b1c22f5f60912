// The player's settings as they are stored: what a damaged value turns into, and the language a
// player who never chose gets from the device.
#include <gtest/gtest.h>

#include <string>

#include "game/persistence/PlayerSettingsStore.h"
#include "platform/services/Device.h"
#include "platform/services/Log.h"
#include "platform/store/MemoryStore.h"

namespace {

// Music and language differ from the defaults expected further down, so a field that fell back can
// be told from one that was kept.
PlayerSettingsValues Chosen() {
    PlayerSettingsValues v;
    v.soundEffects = false;
    v.music = false;
    v.language = lang::Language::Chinese;
    v.languageChosen = true;
    v.reducedMotion = true;
    v.haptics = false;
    return v;
}

TEST(PlayerSettingsStore, WhatIsWrittenReadsBackAndNothingElseIsTouched) {
    eng::MemoryStore store;
    // A neighbouring record under another key, there to show that writing the settings leaves it
    // alone.
    store.Set("Dt_", "the save record");
    ASSERT_TRUE(PlayerSettingsStore::Write(store, Chosen()));
    // The device code says English while the stored choice is Chinese, so this also shows the
    // stored choice winning.
    EXPECT_EQ(PlayerSettingsStore::Read(store, "en_US"), Chosen());
    EXPECT_EQ(store.Get("Dt_", ""), "the save record");
}

TEST(PlayerSettingsStore, ADamagedValueKeepsWhatIsSoundAndTakesTheDefaultsForTheRest) {
    const PlayerSettingsValues base = PlayerSettingsStore::Defaults("");
    const std::string sound = PlayerSettingsStore::Serialize(Chosen());
    // Swaps the first occurrence of a fragment in the sound text. The fragment must be there
    // exactly as Serialize spells it, without spaces: otherwise find gives npos and replace throws
    // std::out_of_range.
    auto with = [&](const std::string& _from, const std::string& _to) {
        std::string s = sound;
        s.replace(s.find(_from), _from.size(), _to);
        return s;
    };
    PlayerSettingsValues musicDefault = Chosen();
    musicDefault.music = true;
    // An unknown language takes the chosen flag down with it, so the fallback to English does not
    // pass for a choice.
    PlayerSettingsValues languageDefault = Chosen();
    languageDefault.language = lang::Language::English;
    languageDefault.languageChosen = false;
    struct Case {
        const char* what;
        std::string text;
        PlayerSettingsValues expected;
    };
    // Damage to the text as a whole gives all defaults, a bad field only its own. A repeated key
    // counts as the first kind. The NUL case passes its length, 15 characters of JSON plus the NUL
    // and the x, because a plain literal would end at the NUL. The overlong case is sound text
    // behind spaces, so only its length is at fault.
    const Case cases[] = {
        {"not JSON", "{\"music\":fals", base},
        {"not an object", "[true,false]", base},
        {"empty", "", base},
        {"a NUL inside", std::string("{\"music\":false}\0x", 17), base},
        {"far too long", std::string(100000, ' ') + sound, base},
        {"a flag of the wrong kind", with("\"music\":false", "\"music\":\"loud\""), musicDefault},
        {"a flag missing", with("\"music\":false,", ""), musicDefault},
        {"an unknown language", with("\"zh\"", "\"fr\""), languageDefault},
        {"a key twice", with("\"music\":false", "\"music\":false,\"music\":true"), base},
    };
    // Each text goes through Parse directly and then through Read from a store, which must agree.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string problems;
        EXPECT_EQ(PlayerSettingsStore::Parse(c.text, base, &problems), c.expected);
        EXPECT_FALSE(problems.empty());
        eng::MemoryStore store;
        store.Set(PlayerSettingsStore::kKey, c.text);
        eng::Log::Capture log;
        EXPECT_EQ(PlayerSettingsStore::Read(store, ""), c.expected);
        // One entry per read, even where two fields fall back, as with the unknown language.
        EXPECT_EQ(log.Count("the stored settings are damaged"), 1u);
        EXPECT_EQ(store.Get(PlayerSettingsStore::kKey, ""), c.text);  // read, never rewritten
    }
    std::string problems;
    EXPECT_EQ(PlayerSettingsStore::Parse(sound, base, &problems), Chosen());
    EXPECT_EQ(problems, "");
    // Sound, but the player never chose a language: the device's stands.
    EXPECT_EQ(PlayerSettingsStore::Parse(with("\"languageChosen\":true", "\"languageChosen\":false"), base, &problems),
              languageDefault);
    // A language without the chosen flag is an ordinary state, not damage, so nothing is reported.
    EXPECT_EQ(problems, "");
}

// Follows the device's language from the three environment variables to a code, and from the code
// to the settings read out of a store that holds none.
TEST(PlayerSettingsStore, APlayerWhoNeverChoseGetsTheDevicesLanguage) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        lang::Language expected;
        bool chosen;
    };
    // The chosen flag is also true when the device names a known language: "en_US" and "C" both
    // end in English, but only the first sets it.
    const Case cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", lang::Language::Chinese, true},
        {nullptr, nullptr, "en_US", lang::Language::English, true},
        {nullptr, nullptr, "C", lang::Language::English, false},
        {nullptr, nullptr, "", lang::Language::English, false},
        {nullptr, nullptr, nullptr, lang::Language::English, false},
        {"", "", "zh_TW", lang::Language::Chinese, true},                        // empty variables do not count
        {"en_GB.UTF-8", nullptr, "zh_CN.UTF-8", lang::Language::English, true},  // LC_ALL first
        {nullptr, "zh_CN.UTF-8", "en_US", lang::Language::Chinese, true},        // then LC_MESSAGES
    };
    for (const Case& c : cases) {
        const std::string code = eng::Device::LanguageFromEnvironment(c.lcAll, c.lcMessages, c.lang);
        SCOPED_TRACE(code);
        eng::MemoryStore empty;
        const PlayerSettingsValues v = PlayerSettingsStore::Read(empty, code);
        EXPECT_EQ(v.language, c.expected);
        EXPECT_EQ(v.languageChosen, c.chosen);
        // A player's own choice stands whatever the device says.
        eng::MemoryStore store;
        // The stored choice is Chinese, so the rows with an English device are the ones that would
        // show the device overriding it.
        ASSERT_TRUE(PlayerSettingsStore::Write(store, Chosen()));
        EXPECT_EQ(PlayerSettingsStore::Read(store, code).language, lang::Language::Chinese);
    }
}

}  // namespace
