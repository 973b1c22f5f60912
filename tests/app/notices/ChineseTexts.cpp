// These cases check the game's texts as the player reads them in Chinese, the language most of
// them were first written in: the whole program runs in Chinese unless a case switches.
#include "tests/app/common/ChineseTexts.h"

namespace {
const auto* const kChinese = ::testing::AddGlobalTestEnvironment(new orvale::test::ChineseTexts);
}  // namespace
