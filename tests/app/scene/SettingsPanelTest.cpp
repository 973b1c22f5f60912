// The settings panel played through taps: its rows switch the player's settings, its two buttons
// open the build's links and nothing else, its version line, the splash that goes once, and
// reduced motion.
#include <cmath>
#include <string>
#include <vector>

#include "BuildInfo.h"
#include "GameSceneFixture.h"
#include "game/lang/Texts.h"
#include "game/persistence/PlayerSettings.h"
#include "game/ui/UI_Panel_Settings.h"
#include "game/ui/UI_Panel_Splash.h"
#include "game/ui/UI_Windows.h"
#include "platform/feedback/Feedback.h"
#include "platform/services/Device.h"
#include "platform/services/Links.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace {

// Ends in a slash so that row and button names can be appended directly.
const std::string kPanel = "Canvas/Windows/Settings/Card/";

// Player settings, motion factor, language and the list of opened links are reached through global
// accessors and outlive a single test, so the fixture restores them both before and after each
// one.
class SettingsPanel : public GameSceneTest {
  protected:
    // The resets come before the base SetUp, so whatever it builds already starts in English, at
    // normal motion and with default settings.
    void SetUp() override {
        PlayerSettings::Get().Reset();
        eng::TweenManager::SetMotionFactor(1);
        lang::Texts::Get().SetLanguage(lang::Language::English);
        eng::Links::ClearOpened();
        GameSceneTest::SetUp();
        app.Advance(1.1);  // the splash is gone
    }
    void TearDown() override {
        PlayerSettings::Get().Reset();
        eng::TweenManager::SetMotionFactor(1);
        lang::Texts::Get().SetLanguage(lang::Language::English);
        eng::Links::ClearOpened();
        GameSceneTest::TearDown();
    }
    UI_Panel_Settings& panel() { return *UI_Panel_Settings::Instance(); }
    // Shows the panel through the window manager instead of a tap. The 0.5 s wait outlasts the
    // card's 0.3 s pop, so later taps meet a card at rest.
    void Open() {
        UI_Windows::Instance()->Settings_Panel_Show();
        app.Advance(0.5);
    }
    // A failed ASSERT here leaves only this helper, not the test that called it.
    void Close() {
        ASSERT_TRUE(drv.TapWidget(kPanel + "Close")) << drv.lastError();
        app.Advance(1.1);
    }
    eng::GameObject* Card() { return drv.Find("Canvas/Windows/Settings/Card"); }
};

TEST_F(SettingsPanel, EachRowSwitchesItsSettingAndTheLanguageRowSwitchesTheTexts) {
    Open();
    struct Case {
        const char* row;
        bool (*value)();
        // The value expected after one tap, counted from the reset settings: sound effects and
        // music start on, reduced motion starts off.
        bool after;
    };
    const Case cases[] = {
        {"Row_soundEffects", [] { return PlayerSettings::Get().soundEffects(); }, false},
        {"Row_music", [] { return PlayerSettings::Get().music(); }, false},
        {"Row_reducedMotion", [] { return PlayerSettings::Get().reducedMotion(); }, true},
    };
    // The pills are compared with the English words On and Off, so the language row has to wait
    // until this loop is done.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        ASSERT_TRUE(drv.TapWidget(kPanel + c.row)) << drv.lastError();
        EXPECT_EQ(c.value(), c.after);
        EXPECT_EQ(drv.TextOf(kPanel + c.row + "/Pill/Value"), c.after ? "On" : "Off");
    }
    // The device has no haptics: its row is not there to tap, and the rows close up.
    EXPECT_FALSE(drv.TapWidget(kPanel + "Row_haptics"));

    ASSERT_TRUE(drv.TapWidget(kPanel + "Row_language")) << drv.lastError();
    EXPECT_EQ(PlayerSettings::Get().language(), lang::Language::Chinese);
    EXPECT_TRUE(PlayerSettings::Get().values().languageChosen);
    EXPECT_EQ(lang::Texts::Get().Current(), lang::Language::Chinese);
    // The panel was not reopened after the tap, so labels already on screen must be rewritten in
    // place.
    EXPECT_EQ(drv.TextOf(kPanel + "Head/Title"), "设置");
    EXPECT_EQ(drv.TextOf(kPanel + "Row_music/Label"), "音乐");
    EXPECT_EQ(drv.TextOf(kPanel + "Row_language/Pill/Value"), "中文");
    ASSERT_TRUE(drv.TapWidget(kPanel + "Row_language")) << drv.lastError();
    EXPECT_EQ(lang::Texts::Get().Current(), lang::Language::English);
    EXPECT_EQ(drv.TextOf(kPanel + "Head/Title"), "Settings");
}

TEST_F(SettingsPanel, TheHapticsRowShowsWhereTheDeviceCanBuzz) {
    // Set before the panel opens, because without the override the row is not there to tap, as the
    // test above checks.
    eng::Device::OverrideHaptics(true);
    Open();
    ASSERT_TRUE(drv.TapWidget(kPanel + "Row_haptics")) << drv.lastError();
    EXPECT_FALSE(PlayerSettings::Get().haptics());
    ASSERT_TRUE(drv.TapWidget(kPanel + "Row_haptics")) << drv.lastError();
    EXPECT_TRUE(PlayerSettings::Get().haptics());
    // The count covers both taps, so 1 also means that switching off made no buzz.
    EXPECT_EQ(eng::Device::VibrationsRecorded(), 1);  // switched on: one buzz to feel it
    // An empty optional lifts the override, which would otherwise carry over into later tests.
    eng::Device::OverrideHaptics(std::nullopt);
}

TEST_F(SettingsPanel, TheTwoButtonsOpenExactlyTheBuildsLinksAndNothingOfAnotherScheme) {
    Open();
    ASSERT_TRUE(drv.TapWidget(kPanel + "Links/Support")) << drv.lastError();
    ASSERT_TRUE(drv.TapWidget(kPanel + "Links/Chat")) << drv.lastError();
    // Comparing the whole list checks order and number too: support first, then chat, and no third
    // entry.
    EXPECT_EQ(eng::Links::Opened(),
              (std::vector<std::string>{orvale::build::kSupportMail, orvale::build::kChatInvite}));
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // "begins with".
    EXPECT_EQ(std::string(orvale::build::kSupportMail).rfind("mailto:", 0), 0u);
    EXPECT_EQ(std::string(orvale::build::kChatInvite).rfind("https://", 0), 0u);

    // Links of the wrong kind, however they got there, are refused at the tap with a line.
    struct Case {
        const char* support;
        const char* chat;
    };
    // In order: the two schemes swapped, bare schemes with nothing behind them, other schemes
    // including plain http, and an upper-case scheme, which shows that the match is
    // case-sensitive.
    const Case bad[] = {
        {"https://example.org/help", "mailto:chat@example.org"},
        {"mailto:", "https://"},
        {"javascript:alert(1)", "http://chat.example.org"},
        {"MAILTO:x@example.org", "file:///etc/passwd"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.support);
        eng::Links::ClearOpened();
        eng::Log::Capture log;
        // Changed on the open panel, so the button has to check the link it holds at the tap, not
        // one checked earlier.
        panel().link_support = c.support;
        panel().link_discord = c.chat;
        ASSERT_TRUE(drv.TapWidget(kPanel + "Links/Support")) << drv.lastError();
        ASSERT_TRUE(drv.TapWidget(kPanel + "Links/Chat")) << drv.lastError();
        EXPECT_TRUE(eng::Links::Opened().empty());
        // A refusal can be worded in two ways, so both counts are added: two taps, two lines.
        EXPECT_EQ(log.Count("it is not opened") + log.Count("refused to open"), 2u);
    }
}

TEST_F(SettingsPanel, OpeningTheSettingsTwiceWritesTheSameVersionLine) {
    Open();
    const std::string first = drv.TextOf(kPanel + "Links/Version");
    EXPECT_EQ(first.rfind(std::string("Orvale v") + orvale::build::kVersion + "\n", 0), 0u) << first;
    EXPECT_NE(first.find("Noto Sans CJK SC"), std::string::npos);
    EXPECT_NE(first.find("SIL Open Font License"), std::string::npos);
    Close();
    Open();
    EXPECT_EQ(drv.TextOf(kPanel + "Links/Version"), first);
    // Shows that the second Open was really counted as an opening, so the equal text is not just
    // the first one left standing.
    EXPECT_EQ(panel().openCount, 2);
}

TEST_F(SettingsPanel, ReducedMotionShortensThePanelsOpening) {
    // The card pops in over 0.3 s; with reduced motion it stands still well before.
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "normal");
        // Copies all values and changes one, so the other settings stay as they are.
        PlayerSettingsValues v = PlayerSettings::Get().values();
        v.reducedMotion = reduced;
        PlayerSettings::Get().Set(v);
        UI_Windows::Instance()->Settings_Panel_Show();
        // The last frame in which the card still moved.
        double settled = -1;
        float previous = Card()->transform().localScale.x;
        // 40 frames at 60 a second are about 0.67 s, more than twice the length of the normal pop.
        for (int frame = 1; frame <= 40; ++frame) {
            app.Step(1);
            const float now = Card()->transform().localScale.x;
            // Each moving frame overwrites the last, so the final one remains: a last change in
            // frame 18 gives 18 / 60 = 0.3 s.
            if (std::abs(now - previous) > 1e-6f) settled = frame / 60.0;
            previous = now;
        }
        EXPECT_NEAR(previous, 1.0f, 1e-4f);
        // In frames, reduced motion must settle by frame 7 (0.117 s), while the normal pop must
        // still move in frame 17 (0.283 s) or later.
        if (reduced) EXPECT_LE(settled, 0.12);
        else EXPECT_GE(settled, 0.28);
        // Hidden and waited out, so the second pass opens a closed panel again.
        UI_Windows::Instance()->Settings_Panel_Hide();
        app.Advance(1.1);
    }
}

TEST_F(SettingsPanel, ReducedMotionStopsTheCameraShakeOfAnAcceptedTile) {
    for (bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced" : "normal");
        PlayerSettingsValues v = PlayerSettings::Get().values();
        v.reducedMotion = reduced;
        PlayerSettings::Get().Set(v);
        // The play counter runs on across both passes, so only the difference belongs to this one.
        const int before = eng::Feedback::Default().PlayCount("camera_shake");
        const size_t tiles = data().hexTiles.size();
        AddCards(0, 0, 2);
        if (!builder().buildingMode) {
            ASSERT_TRUE(TapCard(0));
        }
        // Each pass uses a different neighbour of the castle, because the first pass has already
        // filled its own.
        PlaceOn(CastleNeighbour(reduced ? 2 : 5));
        Accept();
        // Without this check, a tile that was never accepted would also give zero shakes and pass
        // the reduced case.
        ASSERT_EQ(data().hexTiles.size(), tiles + 1);  // the tile was laid
        EXPECT_EQ(eng::Feedback::Default().PlayCount("camera_shake") - before, reduced ? 0 : 1);
        app.Advance(1.0);
    }
}

// A new game: the splash shows from the start, is told to go 0.1 s into loading, fades for the
// manager's second, and a second hide (the end of a rebuilt island) finds it gone.
TEST(Splash, ANewGameHidesTheSplashOnceAfterATenthOfASecondAndTheManagersSecond) {
    eng::Log::SetStderrEnabled(false);
    orvale::HeadlessApp app;
    RegisterGameScenes(app.engine());
    app.LoadScene(1);
    app.Step(1);
    UI_Panel_Splash* splash = UI_Panel_Splash::Instance();
    ASSERT_NE(splash, nullptr);
    const auto* cg = splash->gameObject()->GetComponent<eng::CanvasGroup>();
    EXPECT_EQ(cg->alpha, 1.0f);
    const double start = app.engine().clock().time();
    while (splash->closeCount == 0 && app.engine().clock().time() - start < 1) app.Step(1);
    // The loop above also ends after one second, so this tells a real hide from a timeout.
    EXPECT_EQ(splash->closeCount, 1);
    // The tolerance of 0.04 s is a little over two frames of 1/60 s.
    EXPECT_NEAR(app.engine().clock().time() - start, 0.1, 0.04);
    const double hidAt = app.engine().clock().time();
    UI_Windows::Instance()->Splash_Panel_Hide();  // the other way loading can end
    EXPECT_EQ(splash->closeCount, 1);
    // The second call came while the first hide was still waiting, and must not queue another.
    EXPECT_EQ(UI_Windows::Instance()->HidesPending(), 1u);
    app.Advance(0.4);
    EXPECT_TRUE(UI_Windows::Shown(cg));  // still fading
    EXPECT_LT(cg->alpha, 1.0f);
    // Together with the 0.4 s before, this makes 1.05 s, just past the manager's second.
    app.Advance(0.65);
    EXPECT_FALSE(UI_Windows::Shown(cg));
    EXPECT_GE(app.engine().clock().time() - hidAt, 1.0);
    UI_Windows::Instance()->Splash_Panel_Hide();
    // Waits a full hide's length, so a hide wrongly started again would have run its course before
    // the checks.
    app.Advance(1.1);
    EXPECT_EQ(splash->closeCount, 1);
    EXPECT_FALSE(UI_Windows::Shown(cg));
    eng::Log::SetStderrEnabled(true);
}

}  // namespace
