// These cases check the game's texts as the player reads them in Chinese, the language most of
// them were first written in: the whole program runs in Chinese unless a case switches.
#include <gtest/gtest.h>

#include "game/lang/Texts.h"
#include "game/persistence/PlayerSettings.h"
#include "platform/services/Device.h"

namespace {

struct ChineseTexts : ::testing::Environment {
    void SetUp() override {
        // As on a phone set to Chinese: every scene's start takes the device's language.
        eng::Device::OverrideLanguage("zh_CN.UTF-8");
        // And as a player who chose it, for the scenes made without a store (which keep the
        // player's settings as they are).
        PlayerSettingsValues v = PlayerSettings::Get().values();
        v.language = lang::Language::Chinese;
        v.languageChosen = true;
        PlayerSettings::Get().Set(v);
        lang::Texts::Get().SetLanguage(lang::Language::Chinese);
    }
};

const auto* const kChinese = ::testing::AddGlobalTestEnvironment(new ChineseTexts);

}  // namespace
