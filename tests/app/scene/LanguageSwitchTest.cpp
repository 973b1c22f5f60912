// Switching the language while the game runs: every label of the game scene, with each panel open
// and at a few tutorial steps, shows the current language only.
#include <algorithm>
#include <functional>
#include <regex>
#include <set>

#include "GameSceneFixture.h"
#include "game/lang/Texts.h"
#include "game/progression/UI_Panel_LevelUp.h"
#include "game/progression/UI_Panel_Quest.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/Scene.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

namespace {

using lang::Language;

bool IsCjk(uint32_t cp) {
    return (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0x4E00 && cp <= 0x9FFF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}

// The Latin words the Chinese texts of the tables carry themselves ("Lv", the game's name...).
std::set<std::string> LatinWordsOfChineseTables() {
    lang::Texts& t = lang::Texts::Get();
    const Language was = t.Current();
    t.SetLanguage(Language::Chinese);
    std::set<std::string> words;
    const std::regex word("[A-Za-z]{2,}");
    for (const std::string& key : t.Keys()) {
        const std::string& s = lang::T(key);
        for (auto it = std::sregex_iterator(s.begin(), s.end(), word); it != std::sregex_iterator(); ++it)
            words.insert(it->str());
    }
    t.SetLanguage(was);
    return words;
}

// Whether the label's laid-out glyphs stay inside its rectangle (blanks aside; a little slack for
// the estimated widths of a test without the real font). Says by how much when they do not.
std::string Overflow(const eng::Text& t) {
    const eng::RectTransform* rt = t.rectTransform();
    if (!rt) return "";
    const eng::UIRect r = rt->rect();
    const eng::FontMetrics& fm = eng::FontMetrics::Current();
    const float slack = 0.04f * std::max(r.width, r.height) + 2;
    float left = r.xMin(), right = r.xMax(), bottom = r.yMin(), top = r.yMax();
    for (const eng::TextGlyph& g : t.glyphs()) {
        if (g.sprite < 0 && (g.codepoint == U' ' || g.codepoint == 0x3000)) continue;
        left = std::min(left, g.x);
        right = std::max(right, g.x + g.advance);
        bottom = std::min(bottom, g.baseline - fm.Descent(g.size));
        top = std::max(top, g.baseline + fm.Ascent(g.size));
    }
    const float over = std::max({r.xMin() - left, right - r.xMax(), r.yMin() - bottom, top - r.yMax()});
    if (over <= slack) return "";
    return "overflows its " + std::to_string(int(r.width)) + "x" + std::to_string(int(r.height)) + " box by " +
           std::to_string(int(over));
}

void Walk(const eng::GameObject* o, const std::function<void(const eng::Text&, const std::string&)>& fn) {
    if (!o->activeInHierarchy()) return;
    if (o->name == "DeveloperMenu") return;  // the developer's own tools, never a player's
    if (const auto* t = o->GetComponent<eng::Text>()) fn(*t, o->Path());
    for (const auto& c : o->children()) Walk(c.get(), fn);
}

class LanguageSwitchTest : public GameSceneTest {
  protected:
    void SetUp() override {
        was = lang::Texts::Get().Current();
        GameSceneTest::SetUp();
    }
    void TearDown() override {
        lang::Texts::Get().SetLanguage(was);
        GameSceneTest::TearDown();
    }
    Language was = Language::English;
    // Checks every shown label; answers how many labels with text were looked at.
    int CheckScreen(Language l, const std::string& where) {
        static const std::set<std::string> allowed = LatinWordsOfChineseTables();
        const std::regex word("[A-Za-z]{2,}");
        int looked = 0;
        for (const auto& root : app.scene()->roots())
            Walk(root.get(), [&](const eng::Text& t, const std::string& path) {
                const std::string shown = t.plainText();
                if (shown.empty()) return;
                ++looked;
                const std::string over = Overflow(t);
                if (!over.empty()) ADD_FAILURE() << where << ": " << path << " " << over << ": " << shown;
                if (l == Language::English) {
                    for (size_t i = 0; i < shown.size();)
                        if (IsCjk(eng::Utf8::Next(shown, i))) {
                            ADD_FAILURE() << where << ": " << path << " shows Chinese in English: " << shown;
                            return;
                        }
                } else {
                    for (auto it = std::sregex_iterator(shown.begin(), shown.end(), word); it != std::sregex_iterator();
                         ++it)
                        if (!allowed.count(it->str())) {
                            ADD_FAILURE()
                                << where << ": " << path << " shows \"" << it->str() << "\" in Chinese: " << shown;
                            return;
                        }
                }
            });
        return looked;
    }
};

TEST_F(LanguageSwitchTest, EveryPanelShowsOnlyTheCurrentLanguage) {
    UI_Windows& w = *UI_Windows::Instance();
    UI_Panel_Quest::Instance()->SetQuest(3, 0);  // "unlock" names a tile type
    struct Panel {
        const char* name;
        std::function<void()> show, hide;
    } panels[] = {
        {"board", [] {}, [] {}},
        {"tile shop", [&] { w.AddCards_Panel_Show(); }, [&] { w.AddCards_Panel_Hide(); }},
        {"upgrades", [&] { w.UpgradeTiles_Panel_Show(1); }, [&] { w.UpgradeTiles_Panel_Hide(); }},
        {"level-up", [&] { w.LevelUp_Panel_Show(); }, [&] { w.LevelUp_Panel_Hide_Instant(); }},
        {"quest", [&] { w.Quests_Panel_Show(); }, [&] { w.Quests_Panel_Hide(); }},
        {"welcome", [&] { w.Welcome_Panel_Show(); }, [&] { w.Welcome_Panel_Hide_Instant(); }},
        {"construction points", [&] { w.AD_Panel_Show(); }, [&] { w.AD_Panel_Hide_Instant(); }},
        {"coin shop", [&] { w.Shop_Panel_Show(); }, [&] { w.Shop_Panel_Hide(); }},
        {"replace", [&] { w.ReplaceTile_Panel_Show(); }, [&] { w.ReplaceTile_Panel_Hide(true); }},
    };
    // Each language in turn, and the panel open across the switch as well as opened after it.
    for (Language l : {Language::Chinese, Language::English, Language::Chinese}) {
        for (const Panel& p : panels) {
            p.show();
            app.Advance(1.5);
            lang::Texts::Get().SetLanguage(l);
            app.Step(1);
            const std::string where = std::string(lang::Code(l)) + " " + p.name;
            EXPECT_GT(CheckScreen(l, where), 5) << where;
            p.hide();
            app.Advance(1.5);
        }
    }
}

TEST_F(LanguageSwitchTest, QuestTextsFollowTheSwitch) {
    UI_Panel_Quest& q = *UI_Panel_Quest::Instance();
    struct Case {
        int kind, quest;
        const char* zh;  // the Chinese as the game has always assembled it
        const char* en;
    } cases[] = {
        {0, 1, "建立  森林 的    5瓷砖", "Close a Forest group of 5 tiles"},
        {1, 0, "达到 Lv  1 of 房屋", "Reach level 1 of Houses"},
        {2, 0, "建立3  个关闭邻居来自 房屋瓷砖", "Close 3 groups of Houses tiles"},
    };
    for (const Case& c : cases) {
        q.SetQuest(c.kind, c.quest);
        lang::Texts::Get().SetLanguage(Language::Chinese);
        EXPECT_EQ(q.text_description->text, c.zh);
        EXPECT_EQ(q.text_hud_description->text, c.zh);
        lang::Texts::Get().SetLanguage(Language::English);
        EXPECT_EQ(q.text_description->text, c.en);
    }
    // Every quest of every type, in either language, fits the panel and the heads-up line.
    for (Language l : {Language::English, Language::Chinese}) {
        lang::Texts::Get().SetLanguage(l);
        for (int kind = 0; kind < 4; ++kind)
            for (int type = 0; type < 12; ++type) {
                q.SetQuest(kind, type);
                for (const eng::Text* t : {q.text_description, q.text_hud_description})
                    EXPECT_EQ(Overflow(*t), "") << lang::Code(l) << " " << t->gameObject()->Path() << ": " << t->text;
            }
    }
}

// What is on screen but on its way out, or showing for a while, follows the switch too: the
// level-up panel as it closes, a notice while it shows. A notice given as it is stays as it is.
TEST_F(LanguageSwitchTest, ClosingPanelsAndShowingNoticesFollowTheSwitch) {
    UI_Windows& w = *UI_Windows::Instance();
    lang::Texts::Get().SetLanguage(Language::Chinese);
    w.LevelUp_Panel_Show();
    app.Advance(1.5);
    w.LevelUp_Panel_Hide();
    app.Step(1);
    lang::Texts::Get().SetLanguage(Language::English);
    app.Step(1);
    const eng::Text& bonus = *UI_Panel_LevelUp::Instance()->text_bonus;
    ASSERT_TRUE(bonus.gameObject()->activeInHierarchy());  // still fading out
    const std::string& pattern = lang::T("levelup.bonus");
    EXPECT_EQ(bonus.text.substr(0, pattern.find("{0}")), pattern.substr(0, pattern.find("{0}")));
    EXPECT_GT(CheckScreen(Language::English, "level-up closing"), 5);
    app.Advance(3);

    UI_Panel_Notifications& notes = *UI_Panel_Notifications::Instance();
    app.Advance(12);  // no notice showing
    ASSERT_TRUE(notes.ShowNotificationKey("notice.stackFull"));
    app.Step(1);
    lang::Texts::Get().SetLanguage(Language::Chinese);
    app.Step(1);
    EXPECT_EQ(notes.text(), lang::T("notice.stackFull"));
    EXPECT_EQ(notes.text_notification_small->text, lang::T("notice.stackFull"));
    EXPECT_GT(CheckScreen(Language::Chinese, "notice"), 1);
    app.Advance(12);
    ASSERT_TRUE(notes.ShowNotificationSmall("Orvale"));
    lang::Texts::Get().SetLanguage(Language::English);
    EXPECT_EQ(notes.text(), "Orvale");
}

class LanguageTutorialTest : public LanguageSwitchTest {
  protected:
    void SetUp() override {
        startPastTutorial = false;
        LanguageSwitchTest::SetUp();
    }
};

TEST_F(LanguageTutorialTest, TutorialStepsShowOnlyTheCurrentLanguage) {
    UI_Tutorial& t = *UI_Tutorial::Instance();
    for (int step : {0, 1, 4, 8}) {
        t.OpenTutorialStep(step);
        app.Advance(1.0);
        for (Language l : {Language::Chinese, Language::English}) {
            lang::Texts::Get().SetLanguage(l);
            app.Step(1);
            const std::string where = std::string(lang::Code(l)) + " tutorial step " + std::to_string(step);
            EXPECT_GT(CheckScreen(l, where), 1) << where;
            EXPECT_EQ(t.text_tutorial->text, lang::T("tutorial.main." + std::to_string(step))) << where;
        }
    }
}

}  // namespace
