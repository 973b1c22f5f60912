#pragma once
// A test program whose cases read the game's texts in Chinese includes this once (in a file of
// its own): the whole program then runs as on a phone set to Chinese unless a case switches.
#include <gtest/gtest.h>

#include "game/lang/Texts.h"
#include "game/persistence/PlayerSettings.h"
#include "platform/services/Device.h"

namespace orvale::test {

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

}  // namespace orvale::test
