// The notices a player reads on a phone: inside the safe area, wrapped to lines that fit, on no
// control (also when a panel opens under a notice that shows), and for as long as it takes to
// read them.
#include "tests/app/notices/NoticesFixture.h"

#include <algorithm>
#include <functional>

#include "game/lang/Texts.h"
#include "game/persistence/PlayerSettings.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "platform/core/Scene.h"
#include "platform/store/SaveRecord.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using nlohmann::json;

// Every visible glyph of the message lies inside the text's rectangle: nothing is cut off.
void ExpectTextInsideItsBox() {
    const UI_Panel_Notifications* n = UI_Panel_Notifications::Instance();
    ASSERT_NE(n, nullptr);
    const eng::Text* t = n->text_notification_small;
    ASSERT_NE(t, nullptr);
    const eng::UIRect r = t->rectTransform()->rect();
    int visible = 0;
    for (const eng::TextGlyph& g : t->glyphs()) {
        if (g.codepoint == U' ') continue;
        ++visible;
        EXPECT_GE(g.x, r.xMin() - 0.5f) << "a glyph sticks out on the left";
        EXPECT_LE(g.x + g.advance, r.xMax() + 0.5f) << "a glyph sticks out on the right";
    }
    EXPECT_GT(visible, 0);
}

TEST_F(NoticesTest, TheDamagedSaveNoticeWrapsInsideTheSafeAreaAndStaysLongEnoughToRead) {
    // The English line is the longer one; the program's other cases read Chinese.
    // Chosen by the player, so the scene's start (and the reload below) keeps it.
    auto choose = [](lang::Language l) {
        PlayerSettingsValues v = PlayerSettings::Get().values();
        v.language = l;
        v.languageChosen = true;
        PlayerSettings::Get().Set(v);
        lang::Texts::Get().SetLanguage(l);
    };
    struct Back {
        std::function<void(lang::Language)> f;
        ~Back() { f(lang::Language::Chinese); }
    } back{choose};
    StartPastTutorial();
    choose(lang::Language::English);  // stored with the game's store, which the reload reads
    PlaceTile(0, 0, 1226, 3);
    Run({{"cmd", "save"}});
    json stored = Run({{"cmd", "store_get"}, {"key", "Dt_"}});
    ASSERT_EQ(stored["status"], "found");
    auto record = eng::SaveRecord::FromText(stored["value"].get<std::string>());
    ASSERT_TRUE(record);
    json j = record->json();
    j["resources"] = {1, 2, 3};  // a short list: repaired on load, and the player is told
    Run({{"cmd", "store_set"}, {"key", "Dt_"}, {"value", j.dump()}});
    Run({{"cmd", "load"}, {"scene", 0}});
    Run({{"cmd", "step"}, {"frames", 3}});

    const std::string line = "Your island is back; a few damaged values of your save were repaired.";
    json note = State()["notification"];
    ASSERT_TRUE(note["showing"].get<bool>()) << note.dump();
    ASSERT_EQ(note["text"], line);
    const eng::UIRect box = BoxOf(note);
    EXPECT_TRUE(InsideSafeArea(box)) << note.dump();
    EXPECT_GE(note["lines"].get<int>(), 2) << "a line this long is wrapped on a phone";
    ExpectTextInsideItsBox();
    // Legible: the box's lines are at least as tall as the other texts of the interface (46 of
    // 1920 reference units).
    EXPECT_GE(box.height / note["lines"].get<float>(), 46.0f * kHeight / 1920);

    // Read at 15 characters a second, it is still there when the player has read it.
    const double reading = double(line.size()) / 15;
    Advance(reading);
    note = State()["notification"];
    EXPECT_TRUE(note["showing"].get<bool>()) << "gone after " << reading << " s";
    EXPECT_EQ(note["text"], line);
    Advance(UI_Panel_Notifications::kMaxSeconds + UI_Panel_Notifications::kHideSeconds - reading + 0.1);
    EXPECT_FALSE(State()["notification"]["showing"].get<bool>());
}

TEST_F(NoticesTest, TheTooManyCoinsNoticeCoversNoControlAndMovesOffTheShopWhenItOpens) {
    StartPastTutorial();
    PlaceTile(0, 0, 1226, 3);
    json st = State();
    ASSERT_FALSE(st["coinPopups"].empty()) << "the group closed";
    Run({{"cmd", "set_economy"}, {"coins", st["economy"]["coins_max"]}});
    Advance(3.5);
    Run({{"cmd", "tap_popup"}, {"index", 0}});
    Advance(0.3);
    json note = State()["notification"];
    ASSERT_TRUE(note["showing"].get<bool>()) << note.dump();
    ASSERT_EQ(note["text"], "金币太多,建立银行来收集更多           ");
    EXPECT_TRUE(InsideSafeArea(BoxOf(note))) << note.dump();
    EXPECT_EQ(ButtonsUnder(BoxOf(note)), "") << note.dump();

    // The shop opens while the notice shows: its sheet's buttons come under the box.
    Run({{"cmd", "dock_scroll"}});
    Run({{"cmd", "tap_widget"}, {"path", "Canvas/Dock/Content/AddTiles"}});
    int checks = 0, still = 0;
    eng::UIRect close{}, last{};
    for (int frame = 0; frame < 60; ++frame) {
        Run({{"cmd", "step"}, {"frames", 1}});
        note = State()["notification"];
        if (!note["showing"].get<bool>()) break;
        eng::GameObject* closeObj = app.scene()->Find("Canvas/AddCardsPanel/Sheet/Close");
        ASSERT_NE(closeObj, nullptr);
        if (!closeObj->activeInHierarchy() || !closeObj->GetComponent<eng::RectTransform>()->GetScreenRect(close))
            continue;
        // The sheet slides in; the box looks again a few times a second, so once the sheet stands
        // it is off its buttons within a tenth of a second.
        still = (close.x == last.x && close.y == last.y) ? still + 1 : 0;
        last = close;
        if (still < 7) continue;
        ++checks;
        EXPECT_EQ(ButtonsUnder(BoxOf(note)), "") << "frame " << frame << " " << note.dump();
        EXPECT_TRUE(InsideSafeArea(BoxOf(note))) << note.dump();
    }
    ExpectTextInsideItsBox();  // narrower beside the close button, its lines still fit
    EXPECT_GT(checks, 10) << "the notice showed over the standing shop";
}

}  // namespace
