// The balance view in both its places: the shop's balance row in the game scene, and the stand-in
// counters of a scene without a heads-up display, which the flying rewards land on.
#include <gtest/gtest.h>

#include <string>

#include "app/headless/HeadlessApp.h"
#include "app/scene/BalanceView.h"
#include "app/scene/RewardViews.h"
#include "app/scene/SceneUi.h"
#include "game/economy/DataContainer.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/services/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

// Drives the balance labels through the economy's data: a test writes amounts into the
// DataContainer, steps one frame and reads the texts back. The first test does this in the full
// game scene of the fixture, the second in a bare scene whose reward views make their own
// counters. A label that is not found yields a text with its path instead of a null pointer, so a
// comparison fails with a readable message.
std::string TextAt(eng::Scene& scene, const std::string& path) {
    eng::GameObject* obj = scene.Find(path);
    auto* t = obj ? obj->GetComponent<eng::Text>() : nullptr;
    return t ? t->text : "<missing " + path + ">";
}

// The shop's balance row follows every currency, whichever one changes.
TEST_F(GameSceneTest, ShopBalanceRowFollowsEachCurrency) {
    eng::Scene& scene = *app.scene();
    const std::string row = "Canvas/AddCardsPanel/Sheet/BalanceHolder/Balance/";
    ASSERT_NE(scene.Find(row + "Coins"), nullptr);
    ASSERT_NE(scene.Find(row + "Coins")->GetComponentInParent<BalanceView>(), nullptr);
    // All three amounts are set first, so that each later change starts from a known text. The
    // labels follow on the next frame, hence the step before reading.
    data().coins = 1234;
    data().crowns = 7;
    data().gems = 3;
    app.Step(1);
    const std::string coins = TextAt(scene, row + "Coins"), crowns = TextAt(scene, row + "Crowns"),
                      gems = TextAt(scene, row + "Gems");
    // Just the leading digit is looked for, which leaves the label free to group or shorten the
    // number.
    EXPECT_NE(coins.find("1"), std::string::npos) << coins;
    EXPECT_NE(crowns.find("7"), std::string::npos) << crowns;
    EXPECT_NE(gems.find("3"), std::string::npos) << gems;
    struct Change {
        const char* what;
        // A pointer to member lets one loop write a different currency field on each pass.
        double DataContainer::*field;
        double value;
        const char* label;
    };
    for (const Change& c :
         {Change{"coins", &DataContainer::coins, 98765, "Coins"},
          Change{"crowns", &DataContainer::crowns, 42, "Crowns"}, Change{"gems", &DataContainer::gems, 9, "Gems"}}) {
        SCOPED_TRACE(c.what);
        const std::string before = TextAt(scene, row + c.label);
        // The member access c.field binds tighter than .*, so this picks the field named by the
        // case and writes it in the container.
        data().*c.field = c.value;
        app.Step(1);
        const std::string after = TextAt(scene, row + c.label);
        EXPECT_NE(after, before);
        // Looks for the first digit of the new amount: 98765 gives "9", 42 gives "4". The
        // inequality above catches a label that kept its old text.
        EXPECT_NE(after.find(std::to_string(int(c.value)).substr(0, 1)), std::string::npos) << after;
    }
}

// A scene with a screen canvas but no heads-up display: the reward views make their own counters.
void BuildSceneWithoutHud(eng::Scene& scene) {
    eng::GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<eng::Canvas>()->renderMode = eng::RenderMode::ScreenSpaceOverlay;
    canvas->AddComponent<eng::RectTransform>();
    eng::GameObject* board = scene.CreateObject("BoardCanvas");
    board->AddComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
    // The groups manager and the data container must exist before the reward views are built,
    // because they are handed over as pointers.
    auto* groups = scene.CreateObject("HexNodeGroupsManager")->AddComponent<HexNodeGroupsManager>();
    auto* data = scene.CreateObject("DataContainer")->AddComponent<DataContainer>();
    BuildRewardViews(scene, canvas, board, groups, data);
}

class CountersWithoutHudTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Log::SetStderrEnabled(false);
        // The scene has to be registered under its number before it can be loaded by it. The step
        // after loading gives the new components a frame to run before a test reads them.
        app.engine().RegisterScene(1, BuildSceneWithoutHud);
        app.LoadScene(1);
        app.Step(1);
    }
    void TearDown() override { eng::Log::SetStderrEnabled(true); }
    // Returns null when the counter or its text component is absent, so a test has to assert the
    // result before using it.
    eng::Text* Counter(const char* name) {
        eng::GameObject* obj = app.scene()->Find(std::string("Canvas/RewardCounters/") + name + "/Text");
        return obj ? obj->GetComponent<eng::Text>() : nullptr;
    }
    orvale::HeadlessApp app;
};

// The stand-in counters show the coins out of their cap, red from the cap on, and are the ones
// the flying pieces land on.
TEST_F(CountersWithoutHudTest, CoinsShowTheirCapAndTurnRedAtIt) {
    eng::Text* coins = Counter("Coins");
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(Counter("Crowns"), nullptr);
    ASSERT_NE(Counter("Gems"), nullptr);
    auto* controller = UI_ResourcesPopupController::Instance();
    ASSERT_NE(controller, nullptr);
    // These compare pointers, not texts: the controller must hold the very label objects found in
    // the scene, or the rewards would fly to other ones.
    EXPECT_EQ(controller->text_coins, coins);
    EXPECT_EQ(controller->text_crowns, Counter("Crowns"));
    EXPECT_EQ(controller->text_gems, Counter("Gems"));

    DataContainer& d = *DataContainer::Instance();
    struct Case {
        const char* what;
        double coins, cap;
        bool red;
    };
    // Carried from case to case. Each case changes the coins or the cap against the one before, so
    // the text has to differ each time, starting from what the counter showed after loading.
    std::string last = coins->text;
    // The order matters: the third case leaves the coins at 1000 and raises the cap from 1000 to
    // 5000, so the counter must react to the cap alone and go back from red to the ink colour.
    for (const Case& c : {Case{"below the cap", 200, 1000, false}, Case{"at the cap", 1000, 1000, true},
                          Case{"the cap raised alone", 1000, 5000, false}, Case{"over the cap", 6000, 5000, true}}) {
        SCOPED_TRACE(c.what);
        d.coins = c.coins;
        d.coins_max = c.cap;
        app.Step(1);
        EXPECT_NE(coins->text, last) << "the counter kept its old amounts";
        EXPECT_NE(coins->text.find('/'), std::string::npos) << coins->text;
        EXPECT_EQ(coins->color == eng::Color::FromHex(kRed), c.red) << coins->text;
        // The line above would accept some third colour whenever red is not expected; this one
        // pins it to the ink colour.
        EXPECT_EQ(coins->color == eng::Color::FromHex(kInk), !c.red) << coins->text;
        last = coins->text;
    }
    const std::string crowns = Counter("Crowns")->text;
    d.crowns = 55;
    app.Step(1);
    EXPECT_NE(Counter("Crowns")->text, crowns);
    // Changing the crowns must leave the coins label alone; last still holds the text of the final
    // case, 6000 out of 5000.
    EXPECT_EQ(coins->text, last);
}

}  // namespace
