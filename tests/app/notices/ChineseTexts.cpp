// These cases check the game's texts as the player reads them in Chinese, the language most of
// them were first written in: the whole program runs in Chinese unless a case switches.
#include <gtest/gtest.h>

#include "game/lang/Texts.h"

namespace {

struct ChineseTexts : ::testing::Environment {
    void SetUp() override { lang::Texts::Get().SetLanguage(lang::Language::Chinese); }
};

const auto* const kChinese = ::testing::AddGlobalTestEnvironment(new ChineseTexts);

}  // namespace
