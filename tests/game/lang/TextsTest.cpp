/*
 * Checks the text tables end to end: JSON goes in through AddTable or LoadShipped, and strings
 * come out through lang::T in the current language. Both work on the one object from Texts::Get(),
 * so tests clear it around their work. Language codes and placeholder filling are free functions,
 * tested without that state.
 */
#include <gtest/gtest.h>

#include "game/lang/Texts.h"

using lang::Language;
using lang::Texts;

namespace {

struct TextsFixture : ::testing::Test {
    Texts& texts = Texts::Get();
    void SetUp() override {
        texts.Clear();
        texts.SetLanguage(Language::English);
    }
    void TearDown() override {
        texts.Clear();
        texts.SetLanguage(Language::English);
    }
};

TEST_F(TextsFixture, ShowsTheCurrentLanguageAndFallsBackVisibly) {
    std::string error;
    ASSERT_TRUE(texts.AddTable(R"({"a": {"en": "Shop", "zh": "商店"}, "only.zh": {"zh": "解锁 "}})", "t", error))
        << error;
    EXPECT_EQ(lang::T("a"), "Shop");
    EXPECT_EQ(lang::T("only.zh"), "解锁 ");  // the other language rather than nothing
    EXPECT_EQ(lang::T("no.such.key"), "no.such.key");
    int raised = 0;
    // Counts change notices. The second switch to Chinese below changes nothing, so the count
    // stays at 1.
    eng::Subscription s(texts.changed, [&](Language) { ++raised; });
    texts.SetLanguage(Language::Chinese);
    texts.SetLanguage(Language::Chinese);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(lang::T("a"), "商店");
    EXPECT_EQ(texts.MissingIn(Language::English), std::vector<std::string>{"only.zh"});
}

TEST_F(TextsFixture, RefusesMalformedTablesWhole) {
    // One fault per row: an array at the root, a bare string for an entry, an unknown language, a
    // number as text, an empty key, a missing closing brace.
    const char* bad[] = {
        "[1]",
        R"({"a": "text"})",
        R"({"a": {"fr": "x"}})",
        R"({"a": {"en": 3}})",
        R"({"": {"en": "x"}})",
        R"({"a": {"en": "x"})",
    };
    for (const char* table : bad) {
        std::string error;
        EXPECT_FALSE(texts.AddTable(table, "bad", error)) << table;
        EXPECT_FALSE(error.empty()) << table;
    }
    // Checked after all the bad tables, so an entry left behind by a refused one shows here.
    EXPECT_TRUE(texts.Keys().empty());
}

// The part before "-" or "_" decides, in either case; "zhx" shows that a matching prefix is not
// enough.
TEST(TextsCodes, LanguageFromSystemAndBrowserCodes) {
    struct Case {
        const char* code;
        std::optional<Language> want;
    } cases[] = {
        {"zh", Language::Chinese},    {"zh-CN", Language::Chinese}, {"zh_TW.UTF-8", Language::Chinese},
        {"ZH-hk", Language::Chinese}, {"en", Language::English},    {"en-GB", Language::English},
        {"C", std::nullopt},          {"", std::nullopt},           {"zhx", std::nullopt},
        {"fr-FR", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(lang::FromCode(c.code), c.want) << c.code;
}

TEST(TextsFill, ReplacesNumberedPlaceholders) {
    EXPECT_EQ(lang::Fill("Build {0} groups of {1}", {"3", "Houses"}), "Build 3 groups of Houses");
    EXPECT_EQ(lang::Fill("{1}{0}", {"a", "b"}), "ba");
    // With one argument only {0} could be filled, so {2}, a non-number and an unclosed brace stay
    // as written.
    EXPECT_EQ(lang::Fill("{2} {x} {", {"a"}), "{2} {x} {");
}

TEST(TextsShipped, EveryShippedTextHasBothLanguages) {
    Texts& texts = Texts::Get();
    texts.Clear();
    ASSERT_TRUE(texts.LoadShipped());
    EXPECT_FALSE(texts.Keys().empty());
    EXPECT_EQ(texts.MissingIn(Language::English), std::vector<std::string>{});
    EXPECT_EQ(texts.MissingIn(Language::Chinese), std::vector<std::string>{});
    // No fixture here, so the shipped entries are removed by hand.
    texts.Clear();
}

}  // namespace
