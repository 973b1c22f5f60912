// What the heads-up display tells a player about the currencies, played through the real scene:
// the construction points under one name with their balance in sight, and the tax collectors'
// income, which they collect without a tap.
#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "game/hud/UI_Panel_HUD.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "platform/ui/Text.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

const std::string kWin = "Canvas/Windows/";
const std::string kArchBalance = "Canvas/HUD/Right/AD/Balance/Text";
const std::string kTax = "Canvas/HUD/Top/Coins/Tax";
const std::string kIcon = "\xEF\xBF\xBC";  // a sprite, in a label's plain text

class HudNumbers : public GameSceneTest {
  protected:
    std::string Plain(const std::string& path) { return drv.State(path).plainText; }
    // A houses tile turned onto the castle's houses edge closes a group of two.
    void CloseAHousesGroup() {
        AddCards(0, 0);
        ASSERT_TRUE(TapCard(0));
        PlaceOn(CastleNeighbour(0));
        for (int i = 0; i < 3; ++i) Turn("R");
        Accept();
        app.Advance(1.0);
    }
    void PlaceTaxCollector() {
        AddCards(12, 0);
        ASSERT_TRUE(TapCard(0));
        PlaceOn(CastleNeighbour(3));
        Accept();
        app.Step(2);
    }
    // Every label of the interface, shown or not.
    std::vector<eng::Text*> AllTexts() {
        std::vector<eng::Text*> out;
        app.engine().scene()->Find("Canvas")->GetComponentsInChildren(out, true);
        return out;
    }
};

TEST_F(HudNumbers, ConstructionPointsGoByOneNameAndTheirBalanceStaysInSight) {
    EXPECT_EQ(Plain(kArchBalance), kIcon + " 25");
    EXPECT_TRUE(drv.State(kArchBalance).active);
    // Every accepted tile takes one.
    AddCards(0, 0);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(1));
    Accept();
    app.Step(1);
    EXPECT_EQ(data().archPoints, 24);
    EXPECT_EQ(Plain(kArchBalance), kIcon + " 24");

    // The offer and the reward name them alike.
    ASSERT_TRUE(drv.TapWidget("Canvas/HUD/Right/AD"));
    app.Advance(1.1);
    EXPECT_EQ(Plain(kWin + "AD/Card/Head/Title"), "Construction points");
    ASSERT_TRUE(drv.TapWidget(kWin + "AD/Card/Collect"));
    EXPECT_EQ(Plain(kWin + "Reward/Card/Description"), "Construction points");
    ASSERT_TRUE(drv.TapWidget(kWin + "Reward/Card/Claim"));
    app.Advance(3.0);
    EXPECT_EQ(UI_ResourcesPopupController::Instance()->FlyingCount(), 0);
    EXPECT_EQ(Plain(kArchBalance), kIcon + " 49");

    // No label anywhere calls them by another name (the shop's special tab built too).
    UI_Panel_AddCards::Instance()->SetWindow_Special();
    size_t named = 0;
    for (eng::Text* t : AllTexts()) {
        std::string lower = t->plainText();
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        EXPECT_EQ(lower.find("arch point"), std::string::npos) << t->gameObject()->Path() << ": " << t->text;
        EXPECT_EQ(lower.find("building point"), std::string::npos) << t->gameObject()->Path() << ": " << t->text;
        if (lower.find("construction points") != std::string::npos) ++named;
    }
    EXPECT_GE(named, 2u);  // the offer's title and the reward's line at least
}

TEST_F(HudNumbers, ATaxCollectorShowsWhatItsGroupsPayByThemselves) {
    CloseAHousesGroup();
    ASSERT_EQ(data().coinPopups.size(), 1u);
    app.Step(1);
    EXPECT_FALSE(drv.State(kTax).active);  // no tax collector yet: the houses wait for taps

    PlaceTaxCollector();
    ASSERT_EQ(data().builded_tax_collectors, 1);
    const double prod = data().buildingsList[0].actualProd;
    ASSERT_GT(prod, 0);
    const int perMin = int(prod * 20);  // one payment every three seconds
    EXPECT_TRUE(drv.State(kTax).active);
    EXPECT_EQ(Plain(kTax + "/Text"), "Tax +" + std::to_string(perMin) + kIcon + "/min");
    nlohmann::json hud = orvale::GameRunner::HudState()["hud"];
    EXPECT_TRUE(hud["taxIncome"]["shown"].get<bool>());

    // What it says is what comes in: a minute later the coins have grown by about that much (a
    // cycle lasts three seconds and a frame).
    app.Advance(0.5);
    const double before = data().coins;
    app.Advance(60.0);
    const double gained = data().coins - before;
    EXPECT_LE(gained, perMin);
    EXPECT_GE(gained, perMin - 2 * prod);

    // At the cap the groups wait, and the badge says why.
    data().AddCoins(data().coins_max - data().coins);
    app.Step(1);
    EXPECT_EQ(Plain(kTax + "/Text"), "Tax waits: banks full");
}

}  // namespace
