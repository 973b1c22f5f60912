// The tile-pack shop and its upgrade view, played through taps on the real interface.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/scene/DeveloperMenu.h"
#include "app/scene/SpendingPanels.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/lang/Texts.h"
#include "game/progression/SystemAchievements.h"
#include "game/shop/UI_Button_AddCards.h"
#include "game/shop/UI_Card_Upgrade.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "game/shop/UI_Panel_UpgradeTiles.h"
#include "game/ui/UI_PanelShell.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "game/ui/UI_Windows.h"
#include "platform/feedback/Feedback.h"
#include "platform/services/Analytics.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

// The id of a button and its part are appended to these prefixes: kBasic with id 0 and "Main"
// gives "Canvas/AddCardsPanel/Sheet/List/PageBasic/Content/Basic0/Main". kSheet has to stay first,
// because the other two are built from it during static initialisation, which runs in order of
// definition.
const std::string kSheet = "Canvas/AddCardsPanel/Sheet";
const std::string kBasic = kSheet + "/List/PageBasic/Content/Basic";
const std::string kSpecial = kSheet + "/List/PageSpecial/Content/Special";

class ShopTest : public GameSceneTest {
  protected:
    // Effect counts start from zero in every test.
    void SetUp() override {
        eng::Feedback::Default().Clear();
        GameSceneTest::SetUp();
        eventsBefore = eng::Analytics::Default().Events().size();
    }
    // Design events of that name sent during the test.
    int Sent(const std::string& name) const {
        const auto& events = eng::Analytics::Default().Events();
        return int(std::count_if(events.begin() + long(eventsBefore), events.end(),
                                 [&](const eng::AnalyticsEvent& e) { return e.name == name; }));
    }
    size_t eventsBefore = 0;
    UI_Panel_AddCards& shop() { return *UI_Panel_AddCards::Instance(); }
    UI_Panel_Notifications& notes() { return *UI_Panel_Notifications::Instance(); }
    UI_Tutorial& tutorial() { return *UI_Tutorial::Instance(); }
    bool Shown() { return UI_Windows::Shown(shop().cg); }

    // Scrolls the dock so the point x of its content is in view.
    void ScrollDock(float x) {
        auto* content = stack().scrollRectcontent;
        auto* view = content->gameObject()->parent()->GetComponent<eng::RectTransform>();
        const float w = view->rect().width;
        // Puts x in the middle of the view, but never scrolls past either end. With a view of 1000
        // and content of 3000, x = 2000 gives -1500, while x = 2900 would give -2400 and is held
        // at -2000. When the content is narrower than the view, the inner min makes both bounds 0;
        // without it the lower bound would exceed the upper one, which std::clamp does not allow.
        content->anchoredPosition.x = std::clamp(w * 0.5f - x, std::min(0.0f, w - content->sizeDelta.x), 0.0f);
        app.Step(1);
    }
    // The shop button sits after the last card: scrolled to the end of the dock first.
    bool OpenShop() {
        ScrollDock(stack().button_addTiles->anchoredPosition.x);
        // The result tells only whether the tap landed. Whether the panel really opened is for the
        // caller to check through panelOpened or Shown.
        bool ok = drv.TapWidget("Canvas/Dock/Content/AddTiles");
        app.Advance(0.4);
        return ok;
    }
    // The button's part, scrolled into view first as a player would.
    bool TapPart(const std::string& page, int id, const std::string& part) {
        // ScrollTo returns silently when the button does not exist, so the caller learns of a
        // problem only from the result of the tap.
        ScrollTo(page, id);
        return drv.TapWidget(page + std::to_string(id) + "/" + part);
    }
    void ScrollTo(const std::string& page, int id) {
        eng::GameObject* b = app.engine().scene()->Find(page + std::to_string(id));
        if (!b) return;
        auto* content = b->parent()->GetComponent<eng::RectTransform>();
        // Rows lie at negative y below the top of the content, so the sign is turned to get a
        // distance downwards.
        float y = -b->GetComponent<eng::RectTransform>()->anchoredPosition.y;
        // Rows less than 500 down leave the content at its base position; lower ones raise it by
        // the excess. Row 0 at 228 moves nothing, row 2 at 347 * 2 + 228 = 922 raises the content
        // by 422.
        content->anchoredPosition = {0, -0.5f * content->sizeDelta.y + std::max(0.0f, y - 500.0f)};
        app.Step(1);
    }
    UI_Button_AddCards_normal* Normal(int id) {
        // Searched by id because index and id differ: the special list skips 14, for instance. The
        // result is null until the page has spawned its buttons, so the shop must have been opened
        // first.
        for (auto* b : shop().buttons_normal)
            if (b->id == id) return b;
        return nullptr;
    }
    UI_Button_AddCards* Special(int id) {
        // The special list stays empty until its tab is first chosen, so a test has to tap
        // TabSpecial before it uses the result.
        for (auto* b : shop().buttons_special)
            if (b->id == id) return b;
        return nullptr;
    }
    int Tiles() { return stack().TotalTiles(); }
    int Plays(const std::string& effect) { return eng::Feedback::Default().PlayCount(effect); }
};

TEST_F(ShopTest, APackOfHousesGoesIntoTheStackAndTheNextOneCostsMore) {
    ASSERT_TRUE(OpenShop());
    EXPECT_TRUE(shop().panelOpened);
    EXPECT_EQ(Normal(0)->text_price->text, "<sprite=6>20");
    ASSERT_TRUE(TapPart(kBasic, 0, "Main"));
    // The first pack after the tutorial holds five more; it is charged and the shop closes.
    EXPECT_EQ(Tiles(), 10);
    // A new game starts with 29 coins, and the pack costs 20.
    EXPECT_EQ(data().coins, 9);
    EXPECT_EQ(data().buildingsList[0].buyedPacks, 1);
    EXPECT_EQ(data().firstTimeBuild, 0);
    EXPECT_FALSE(shop().panelOpened);
    // A pack of houses brings house cards only, so no other type may turn up among them.
    for (auto* c : stack().cards) EXPECT_EQ(c->groupNr, 0);
    // The closing runs for about a second after panelOpened has dropped; 1.2 s is enough for the
    // panel to disappear.
    app.Advance(1.2);
    EXPECT_FALSE(Shown());

    data().AddCoins(100.0);
    ASSERT_TRUE(OpenShop());
    EXPECT_EQ(Normal(0)->text_price->text, "<sprite=6>26");  // 20 x 1.3
    ASSERT_TRUE(TapPart(kBasic, 0, "Main"));
    EXPECT_EQ(Tiles(), 15);  // every later pack holds tilesPackLvl + 5
    // The 9 coins left over and the 100 added make 109, and the second pack takes 26 of them. The
    // expected price is multiplied in float before it is widened to double.
    EXPECT_DOUBLE_EQ(data().coins, 109 - double(20.0f * 1.3f));
}

// A player's round of spending: a pack, an unlock, an upgrade, a bank that is placed and then
// replaced again for gems.
TEST_F(ShopTest, APlayerSpendsCoinsCrownsAndGems) {
    data().coins = 1000;
    data().crowns = 10;
    ASSERT_TRUE(OpenShop());
    ASSERT_TRUE(TapPart(kBasic, 0, "Main"));
    EXPECT_EQ(Tiles(), 10);
    // The shop refuses to open while its last closing still runs, so the test waits it out before
    // the next OpenShop.
    app.Advance(1.2);

    ASSERT_TRUE(OpenShop());
    // The Side part has two uses: on a locked type it buys the unlock, here for all 10 crowns, and
    // on an unlocked type it opens the upgrade view, as for the houses below.
    ASSERT_TRUE(TapPart(kBasic, 1, "Side"));
    EXPECT_EQ(data().buildingsUnlocked[1], 1);
    EXPECT_EQ(data().crowns, 0);
    ASSERT_TRUE(TapPart(kBasic, 0, "Side"));
    app.Advance(0.6);
    const double prodBefore = data().buildingsList[0].actualProd;
    ASSERT_TRUE(drv.TapWidget(kSheet + "/Upgrades/Cards/Card0/Buy"));
    data().RecalculateTilesProd(0);  // what the next production cycle does first
    EXPECT_GT(data().buildingsList[0].actualProd, prodBefore);
    ASSERT_TRUE(drv.TapWidget(kSheet + "/Upgrades/Back"));
    app.Advance(0.6);
    ASSERT_TRUE(drv.TapWidget(kSheet + "/List/TabSpecial"));
    app.Advance(0.1);
    ASSERT_TRUE(TapPart(kSpecial, 13, "Main"));
    app.Advance(1.2);

    // The dock still holds the houses bought earlier, so the bank's card is looked up by its type,
    // 13, and not by an assumed index. A negative result means there is no such card.
    const int bankCard = stack().FindCardNr(13, 0, -1, -1);
    ASSERT_GE(bankCard, 0);
    // The point to show grows by 360 for each card: index 0 asks for 220, index 1 for 580.
    ScrollDock(360.0f * float(bankCard) + 220.0f);
    ASSERT_TRUE(TapCard(bankCard));
    const int target = CastleNeighbour(3);
    PlaceOn(target);
    Accept();
    app.Advance(1.5);
    EXPECT_EQ(data().builded_banks, 1);
    const double cap = data().coins_max;
    // The placed bank has to raise the coin limit, and the limit has to exceed the bank's own base
    // price. The value is kept so the fall after the replacement can be seen.
    EXPECT_GT(cap, data().buildings_basePrice[13]);

    eng::Vec2 p;
    ASSERT_TRUE(orvale::GameRunner::CellScreenPoint(target, p));
    // The cell is held for 0.3 s instead of being tapped; this press on a built tile brings up the
    // replace panel that is confirmed next.
    drv.Press(p);
    app.Advance(0.3);
    drv.Release();
    app.Advance(0.4);
    ASSERT_TRUE(drv.TapWidget("Canvas/ReplaceTilePanel/Sheet/Confirm"));
    // Replacing costs 5 of the 10 gems a new game starts with.
    EXPECT_EQ(data().gems, 5);
    EXPECT_EQ(data().builded_banks, 0);
    // Taking the bank away takes its share of the limit away too. The coins must still not end
    // below zero, which the loop at the end checks along with the other balances.
    EXPECT_LT(data().coins_max, cap);
    EXPECT_GE(stack().FindCardNr(13, 0, -1, -1), 0);  // the bank is back in the dock
    for (double v : {data().coins, data().crowns, data().gems}) EXPECT_GE(v, 0);
}

TEST_F(ShopTest, RefusedPurchasesChangeNothing) {
    struct Case {
        const char* name;
        double coins, crowns, gems;
        const std::string* page;
        int id;
        std::string notification;  // the notice's text key, "" for none
    };
    const Case cases[] = {
        {"coins short of the pack", 19, 0, 10, &kBasic, 0, "notice.notEnough.coin"},
        {"gems short of the pack", 0, 0, 3, &kSpecial, 15, "notice.notEnough.gem"},
        {"locked type, crowns enough: only the refusal effect", 1000, 50, 10, &kBasic, 1, ""},
        {"locked type, crowns short: the crowns are missing", 1000, 0, 10, &kBasic, 1, "notice.notEnough.crown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        data().coins = c.coins;
        data().crowns = c.crowns;
        data().gems = c.gems;
        ASSERT_TRUE(OpenShop());
        if (c.page == &kSpecial) {
            ASSERT_TRUE(drv.TapWidget(kSheet + "/List/TabSpecial"));
            app.Advance(0.1);
        }
        const size_t notesBefore = notes().messages.size();
        const int refusals = Plays("shop_button_m_inactive") + Plays("shop_button_inactive");
        ASSERT_TRUE(TapPart(*c.page, c.id, "Main"));
        EXPECT_EQ(Tiles(), 0);
        EXPECT_EQ(data().coins, c.coins);
        EXPECT_EQ(data().crowns, c.crowns);
        EXPECT_EQ(data().gems, c.gems);
        EXPECT_EQ(data().buildingsList[size_t(c.id)].buyedPacks, 0);
        EXPECT_TRUE(shop().panelOpened);
        EXPECT_EQ(Plays("shop_button_m_inactive") + Plays("shop_button_inactive"), refusals + 1);
        if (c.notification.empty()) {
            EXPECT_EQ(notes().messages.size(), notesBefore);
        } else {
            ASSERT_EQ(notes().messages.size(), notesBefore + 1);
            EXPECT_EQ(notes().messages.back(), lang::T(c.notification));
        }
    }
}

TEST_F(ShopTest, CrownsUnlockATypeThatThenSellsAndWidensAttachedNodes) {
    data().crowns = 9;
    ASSERT_TRUE(OpenShop());
    UI_Button_AddCards_normal* forest = Normal(1);
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(forest->text_unlock_price->text, "<sprite=10> 10");
    ASSERT_TRUE(TapPart(kBasic, 1, "Side"));  // one crown short
    EXPECT_EQ(data().buildingsUnlocked[1], 0);
    EXPECT_EQ(Plays("shop_button_u_inactive"), 1);

    data().AddCrowns(1.0);
    ASSERT_FALSE(UI_Panel_HUD::Instance()->FindIfResourceShowed(1));
    ASSERT_TRUE(TapPart(kBasic, 1, "Side"));
    EXPECT_EQ(data().buildingsUnlocked[1], 1);
    EXPECT_EQ(data().crowns, 0);
    EXPECT_EQ(data().buildingsUnlocked_count, 1);
    EXPECT_TRUE(forest->unlocked);
    EXPECT_TRUE(forest->label_upgrade->activeSelf());
    EXPECT_FALSE(forest->img_lock->activeSelf());
    // The HUD's row of resources gained the type's label.
    EXPECT_TRUE(UI_Panel_HUD::Instance()->FindIfResourceShowed(1));

    // Its bonus entry on the special tab is for sale now.
    ASSERT_TRUE(drv.TapWidget(kSheet + "/List/TabSpecial"));
    app.Advance(0.1);
    EXPECT_TRUE(Special(16)->unlocked);
    EXPECT_FALSE(Special(17)->unlocked);

    data().coins = 1000;
    ASSERT_TRUE(drv.TapWidget(kSheet + "/List/TabBasic"));
    app.Advance(0.1);
    ASSERT_TRUE(TapPart(kBasic, 1, "Main"));
    EXPECT_EQ(Tiles(), 10);
    EXPECT_EQ(data().coins, 940);
}

TEST_F(ShopTest, TheTutorialsPackIsFreeHousesAndOnlyHouses) {
    tutorial().initTutorialDone = 0;
    tutorial().tutNr = 1;  // the shop button's step: opening the shop brings step 2
    const int refusals = Plays("shop_button_inactive");
    ASSERT_TRUE(OpenShop());
    ASSERT_EQ(tutorial().tutNr, 2);
    ASSERT_TRUE(drv.TapWidget(kSheet + "/List/TabSpecial"));
    app.Advance(0.1);
    ASSERT_TRUE(TapPart(kSpecial, 15, "Main")) << drv.lastError();  // affordable, but not the tutorial's pack
    EXPECT_EQ(Tiles(), 0);
    EXPECT_EQ(data().gems, 10);
    EXPECT_EQ(tutorial().tutNr, 2);
    EXPECT_EQ(Plays("shop_button_inactive"), refusals + 1);

    ASSERT_TRUE(drv.TapWidget(kSheet + "/List/TabBasic"));
    app.Advance(0.1);
    ASSERT_TRUE(TapPart(kBasic, 0, "Main"));
    ASSERT_EQ(stack().cards.size(), 2u);
    EXPECT_EQ(stack().cards[0]->tileNr, 0);
    EXPECT_EQ(stack().cards[0]->nrOfCards, 2);
    EXPECT_EQ(stack().cards[1]->tileNr, 1);
    for (auto* c : stack().cards) EXPECT_EQ(c->attachedNodePos, -1);
    EXPECT_EQ(data().coins, 29);                       // free
    EXPECT_EQ(data().buildingsList[0].buyedPacks, 1);  // but counted: the first paid pack costs 26
    EXPECT_EQ(data().firstTimeBuild, 1);
    EXPECT_EQ(tutorial().tutNr, 3);
    // Each step opened once: the player's taps reported steps 2 and 3, one event each.
    EXPECT_EQ(Sent("tutorial_start_2"), 1);
    EXPECT_EQ(Sent("tutorial_start_3"), 1);
    EXPECT_EQ(Sent("tutorial_start_4"), 0);
}

TEST_F(ShopTest, OpeningAgainWhileTheLastClosingRunsNeverLeavesADeadPanel) {
    ASSERT_TRUE(OpenShop());  // t = 0
    ASSERT_TRUE(drv.TapWidget(kSheet + "/Close"));
    EXPECT_FALSE(shop().panelOpened);
    app.Advance(0.3);
    // The background behind the closing panel takes taps; the button itself is pressed within the
    // second (as a tutorial or a quick second finger could).
    EXPECT_FALSE(drv.TapWidget("Canvas/Dock/Content/AddTiles"));
    app.engine().scene()->Find("Canvas/Dock/Content/AddTiles")->GetComponent<eng::Button>()->Press();
    // Refused outright: the manager does not show the panel again either.
    EXPECT_FALSE(shop().panelOpened);
    EXPECT_TRUE(UI_Windows::Instance()->IsHiding(UI_Windows::GroupOf(PanelId::addCards)));
    // Once the closing is over, the panel is never shown without being open.
    app.Advance(0.75);
    for (int i = 0; i < 60; ++i) {
        app.Step(1);
        ASSERT_FALSE(Shown() && !shop().panelOpened) << "frame " << i;
    }
    EXPECT_FALSE(Shown());
    ASSERT_TRUE(OpenShop());
    EXPECT_TRUE(shop().panelOpened);
    EXPECT_TRUE(Shown());
    ASSERT_TRUE(TapPart(kBasic, 0, "Main"));
    EXPECT_EQ(Tiles(), 10);
}

TEST_F(ShopTest, TheExclamationMarkShowsOnlyWhatCanBeBoughtOrUnlocked) {
    struct Case {
        const char* name;
        double coins, gems, crowns;
        bool shown;
    };
    // Cheapest unlocked coin pack 20 (houses), cheapest gem pack 4, cheapest unlock 10 crowns.
    const Case cases[] = {
        {"coins cover a coin pack", 20, 0, 0, true},
        {"gems cover a gem pack", 0, 4, 0, true},
        {"coins that would cover only a gem price", 4, 0, 0, false},
        {"crowns cover an unlock", 0, 0, 10, true},
        {"nothing", 3, 3, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data().crowns = c.crowns;
        data().gems = c.gems;
        data().RemoveCoins(data().coins - c.coins);
        EXPECT_EQ(shop().label_exMark_addButton->activeSelf(), c.shown);
    }
}

TEST_F(ShopTest, TheTaxCollectorsTitleNamesTheNextTypeAndStaysInTheCatalogue) {
    struct Case {
        int bought;
        std::string title;
    };
    // The count of collectors bought is used as the number of the next type: 0 names the houses,
    // 11 the last of the twelve basic types. From 12 on there is no type left to name, and a
    // stored value as odd as 5000 or -1 must give the plain title and not read outside the
    // catalogue.
    const Case cases[] = {{0, "Tax Collector - Houses"}, {11, "Tax Collector - Gold Mine"}, {12, "Tax Collector"},
                          {27, "Tax Collector"},         {5000, "Tax Collector"},           {-1, "Tax Collector"}};
    for (const Case& c : cases) {
        data().buyed_tax_collectors = c.bought;
        EXPECT_EQ(shop().TitleOf(12), c.title) << c.bought;
    }
    data().buyed_tax_collectors = 0;
    data().coins = 500;
    ASSERT_TRUE(OpenShop());
    ASSERT_TRUE(drv.TapWidget(kSheet + "/List/TabSpecial"));
    app.Advance(0.1);
    EXPECT_EQ(Special(12)->text_title->text, "Tax Collector - Houses");
    ASSERT_TRUE(TapPart(kSpecial, 12, "Main"));
    EXPECT_EQ(data().buyed_tax_collectors, 1);
    // The purchase itself refreshes the title: with one collector bought the next type is 1, the
    // forest. The shop is not opened again in between.
    EXPECT_EQ(Special(12)->text_title->text, "Tax Collector - Forest");
    ASSERT_EQ(stack().cards.size(), 1u);
    EXPECT_EQ(stack().cards[0]->groupNr, 12);
    // The collector costs 200 of the 500 coins.
    EXPECT_EQ(data().coins, 300);
}

TEST_F(ShopTest, TabsSpawnTheirButtonsOnceInRows) {
    ASSERT_TRUE(OpenShop());
    EXPECT_EQ(shop().buttons_normal.size(), 12u);
    // The special page is built only when its tab is first chosen.
    EXPECT_TRUE(shop().buttons_special.empty());
    // Rows start at -228 and go down by 347 each: -228, -575, -922 and so on.
    for (size_t n = 0; n < shop().buttons_normal.size(); ++n)
        EXPECT_EQ(shop().buttons_normal[n]->gameObject()->GetComponent<eng::RectTransform>()->anchoredPosition.y,
                  -347.0f * float(n) - 228.0f);
    ASSERT_TRUE(drv.TapWidget(kSheet + "/List/TabSpecial"));
    app.Advance(0.1);
    EXPECT_FALSE(shop().panelBasicOpened);
    std::vector<int> ids;
    for (auto* b : shop().buttons_special) ids.push_back(b->id);
    // The order is checked as well as the content; 14 is the id left out.
    EXPECT_EQ(ids, (std::vector<int>{12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}));  // no tower
    EXPECT_TRUE(Special(12)->text_profit->gameObject()->activeSelf() == false);
    // Closing on the special tab leaves the basic one chosen; nothing is spawned twice.
    ASSERT_TRUE(drv.TapWidget(kSheet + "/Close"));
    // The tab is reset by the close tap itself, before the closing has finished, so the special
    // tab has to be tapped again after reopening.
    EXPECT_TRUE(shop().panelBasicOpened);
    app.Advance(1.2);
    ASSERT_TRUE(OpenShop());
    ASSERT_TRUE(drv.TapWidget(kSheet + "/List/TabSpecial"));
    app.Advance(0.1);
    EXPECT_EQ(shop().buttons_normal.size(), 12u);
    EXPECT_EQ(shop().buttons_special.size(), 14u);
}

// ---------------------------------------------------------------- upgrades

class UpgradeTest : public ShopTest {
  protected:
    UI_Panel_UpgradeTiles& view() { return *UI_Panel_UpgradeTiles::Instance(); }
    // Any k other than 0 or 1 gives the third card.
    UI_Card_Upgrade& Card(int k) { return *(k == 0 ? view().card_0 : k == 1 ? view().card_1 : view().card_2); }
    bool OpenUpgrades(int id) {
        if (!OpenShop()) return false;
        // Works only for an unlocked type, since on a locked one the same part buys the unlock.
        // The 0.6 s that follow outlast the list's delayed hide of 0.5 s.
        bool ok = TapPart(kBasic, id, "Side");
        app.Advance(0.6);
        return ok;
    }
    bool Buy(int k) {
        // True means that the tap landed, not that anything was bought: a refused upgrade returns
        // true as well, and the tests tell the two apart by coins and level.
        bool ok = drv.TapWidget(kSheet + "/Upgrades/Cards/Card" + std::to_string(k) + "/Buy");
        app.Step(1);
        return ok;
    }
};

TEST_F(UpgradeTest, TheThreeKindsShowTheirValuesAndRaiseTheirLevels) {
    data().buildings_prodMultiplier[0] = 2.5f;  // shows "+3": the gain rounded up
    data().coins = 10000;
    ASSERT_TRUE(OpenUpgrades(0));
    EXPECT_TRUE(shop().UpgradeViewShown());
    EXPECT_EQ(view().text_subtitle->text, "Houses");
    struct Case {
        int k;
        std::string title, lvl, value, change, price;  // the title as its text key
        std::string lvlAfter, valueAfter;
        double paid;
    };
    const Case cases[] = {
        {0, "shop.upgrade.production", "Lvl 0", "2", "+3", "<sprite=6>40", "Lvl 1", "4.5", 40},
        {1, "shop.upgrade.buildCost", "Lvl 0", "20", "-10%", "<sprite=6>100", "Lvl 1", "18", 100},
        {2, "shop.upgrade.tilesPack", "Lvl 0", "5", "+1", "<sprite=6>80", "Lvl 1", "6", 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        UI_Card_Upgrade& card = Card(c.k);
        EXPECT_EQ(card.text_title->text, lang::T(c.title));
        EXPECT_EQ(card.text_lvl->text, c.lvl);
        EXPECT_EQ(card.text_value->text, c.value);
        EXPECT_EQ(card.text_value_change->text, c.change);
        EXPECT_EQ(card.text_price->text, c.price);
        const double before = data().coins;
        ASSERT_TRUE(Buy(c.k));
        EXPECT_EQ(data().coins, before - c.paid);
        EXPECT_EQ(card.text_lvl->text, c.lvlAfter);
        EXPECT_EQ(card.text_value->text, c.valueAfter);
    }
    // The effects: production from the next cycle, a cheaper and bigger pack in the shop.
    data().RecalculateTilesProd(0);
    EXPECT_DOUBLE_EQ(data().buildingsList[0].actualProd, 4.5);
    ASSERT_TRUE(drv.TapWidget(kSheet + "/Upgrades/Back"));
    app.Advance(0.6);
    EXPECT_FALSE(shop().UpgradeViewShown());
    EXPECT_EQ(Normal(0)->text_price->text, "<sprite=6>18");
    // One more tile per pack, and the first pack after the tutorial still holds five more.
    EXPECT_EQ(Normal(0)->text_nrOfTiles->text, "11");
}

TEST_F(UpgradeTest, ShortCoinsAndTheBuildCostCapChargeNothing) {
    data().coins = 39;
    ASSERT_TRUE(OpenUpgrades(0));
    ASSERT_TRUE(Buy(0));
    EXPECT_EQ(data().coins, 39);
    EXPECT_EQ(data().buildingsList[0].lvl, 0);
    EXPECT_EQ(notes().messages.back(), lang::T("notice.notEnoughCoins"));
    EXPECT_EQ(Plays("upgrade_tap_inactive"), 1);

    // Exactly the price: bought, down to 0.
    data().coins = 40;
    ASSERT_TRUE(Buy(0));
    EXPECT_EQ(data().coins, 0);
    EXPECT_EQ(data().buildingsList[0].lvl, 1);

    // At the cap the build-cost level is not sold at any price.
    data().buildingsList[0].buildCostLvl = data().buildCost_maxLvl;
    data().coins = 1e30;
    ASSERT_TRUE(drv.TapWidget(kSheet + "/Upgrades/Back"));
    app.Advance(0.6);
    ASSERT_TRUE(TapPart(kBasic, 0, "Side"));
    app.Advance(0.6);
    // The card says it is at its highest level, and so does a tap: no word of missing coins.
    const std::string maxLvl = "Lvl " + std::to_string(data().buildCost_maxLvl) + " (max)";
    EXPECT_EQ(Card(1).text_price->text, lang::T(UI_Card_Upgrade::kMaxLevelPrice));
    EXPECT_EQ(Card(1).text_lvl->text, maxLvl);
    EXPECT_EQ(Card(1).text_value_change->text, "");
    EXPECT_FALSE(drv.State(kSheet + "/Upgrades/Cards/Card1/Buy/Text").active);  // no "Upgrade" caption
    for (int i = 0; i < 120 && !notes().text().empty(); ++i) app.Advance(0.1);  // the last notice has gone
    ASSERT_EQ(notes().text(), "");
    const int refusals = Plays("upgrade_tap_inactive");
    ASSERT_TRUE(Buy(1));
    EXPECT_EQ(data().coins, 1e30);
    EXPECT_EQ(data().buildingsList[0].buildCostLvl, data().buildCost_maxLvl);
    EXPECT_GT(data().buildingsList[0].actualPrice, 0);
    EXPECT_EQ(Plays("upgrade_tap_inactive"), refusals + 1);
    EXPECT_EQ(notes().text(), lang::T(UI_Card_Upgrade::kMaxLevelNotice));  // showing now
    EXPECT_EQ(Card(1).text_lvl->text, maxLvl);
}

TEST_F(UpgradeTest, SwitchingBackAndForthQuicklyKeepsOneHalfShown) {
    ASSERT_TRUE(OpenUpgrades(0));
    ASSERT_TRUE(drv.TapWidget(kSheet + "/Upgrades/Back"));
    // Only 0.2 s pass, so the hide started by the last switch is still pending when the view
    // changes again. If it took effect late, it would hide the half that has just been shown.
    app.Advance(0.2);
    ASSERT_TRUE(TapPart(kBasic, 0, "Side"));  // before the list's delayed hide of 0.5 s
    // Long enough for every pending hide to run out, so the check sees the settled state.
    app.Advance(1.0);
    EXPECT_TRUE(shop().UpgradeViewShown());
    ASSERT_TRUE(drv.TapWidget(kSheet + "/Upgrades/Back"));
    app.Advance(0.2);
    ASSERT_TRUE(TapPart(kBasic, 0, "Side"));
    // This time the way back follows with no wait at all, and the list has to win because it was
    // asked for last.
    ASSERT_TRUE(drv.TapWidget(kSheet + "/Upgrades/Back"));
    app.Advance(1.0);
    EXPECT_FALSE(shop().UpgradeViewShown());
    // Being visible is not enough: the list has to accept taps too, or the shop would look open
    // and not react.
    EXPECT_EQ(shop().cg_addTiles->alpha, 1.0f);
    EXPECT_TRUE(shop().cg_addTiles->interactable);
}

}  // namespace

namespace {

TEST_F(ShopTest, ButtonsAndPurchasesSound) {
    std::vector<std::string> sounds;
    // The player holds a reference to the local vector, so it has to be removed before the test
    // returns.
    SetInterfaceSoundPlayer([&sounds](std::string_view s) { sounds.emplace_back(s); });
    data().coins = 25;
    ASSERT_TRUE(OpenShop());
    ASSERT_TRUE(TapPart(kBasic, 1, "Main"));  // locked
    ASSERT_TRUE(TapPart(kBasic, 0, "Main"));
    SetInterfaceSoundPlayer(nullptr);
    // Opening, the refusal, and the purchase with the closing of the shop.
    EXPECT_EQ(sounds, (std::vector<std::string>{"button", "refused", "button", "purchase"}));
}

}  // namespace

namespace {

TEST(DeveloperMenuBuild, OnlyWhereEnabled) {
    // The switch outlives a single app, so its old value is kept and put back for the tests that
    // follow.
    const bool was = DeveloperMenuEnabled();
    for (bool on : {false, true}) {
        // Set before the scenes are registered and loaded, because the menu's objects are expected
        // to be present or absent as soon as the scene is up. Each round has an app of its own, so
        // nothing built in one round is left for the next.
        SetDeveloperMenuEnabled(on);
        orvale::HeadlessApp app;
        RegisterGameScenes(app.engine());
        app.LoadScene(1);
        app.Step(2);
        EXPECT_EQ(app.engine().scene()->Find("Canvas/DevMenu") != nullptr, on);
        EXPECT_EQ(app.engine().scene()->Find("Canvas/DevCorner") != nullptr, on);
        EXPECT_EQ(DeveloperMenu::Instance() != nullptr, on);
        // The shop is there either way.
        EXPECT_NE(UI_Panel_AddCards::Instance(), nullptr);
    }
    SetDeveloperMenuEnabled(was);
}

}  // namespace

namespace {

TEST_F(ShopTest, ABonusEntryWaitsForItsTypeAndIsNotBoughtOpen) {
    // Far more than any unlock in these tests costs, so a refusal cannot come from missing crowns.
    data().crowns = 1000;
    ASSERT_TRUE(OpenShop());
    ASSERT_TRUE(drv.TapWidget(kSheet + "/List/TabSpecial"));
    app.Advance(0.1);
    UI_Button_AddCards* grove = Special(16);  // forest's bonus entry; forest is locked
    ASSERT_NE(grove, nullptr);
    EXPECT_FALSE(grove->unlocked);
    EXPECT_FALSE(grove->label_unlock->activeSelf());  // no lock control to tap
    grove->UnlockButton();                            // not even from code
    // In buildingsUnlocked 0 is a locked type and 1 an open one; 2 marks a bonus entry that waits
    // for its type. The direct call must leave that mark and the crowns as they were.
    EXPECT_EQ(data().buildingsUnlocked[16], 2);
    EXPECT_EQ(data().crowns, 1000);
}

}  // namespace

namespace {

// What a label reads without its markup, kept to digits, points and slashes ("33/150").
std::string Number(const std::string& plain) {
    std::string n;
    for (char c : plain)
        if ((c >= '0' && c <= '9') || c == '.' || c == '/' || c == '-') n += c;
    return n;
}

// Fractional prices and balances (float multipliers, stored fractional coins) read as whole coins
// rounded down, and a purchase charges exactly the number the player read.
TEST_F(UpgradeTest, PricesAndBalancesAreWholeCoinsAndWhatIsShownIsCharged) {
    struct Case {
        const char* name;
        bool upgrade;  // the houses' production upgrade, else a houses pack
        double coins;
        std::string hud, balanceRow, price;  // as read: the counter, the shop's row, the button
        bool bought;
        double after;
        std::string hudAfter;
    };
    // A pack of 20 x 1.69 = 33.8 coins; a production upgrade of 40 x 1.37 = 54.8 coins.
    const Case cases[] = {
        {"pack, coins cover the whole price", false, 33.5, "33/150", "33", "33", true, 0.5, "0/150"},
        {"pack, exactly the whole price", false, 33, "33/150", "33", "33", true, 0, "0/150"},
        {"pack, a hair under a whole coin", false, 32.99, "32/150", "32", "33", false, 32.99, "32/150"},
        {"upgrade, coins cover the whole price", true, 54.9, "54/150", "54", "54", true, 0.9, "0/150"},
        {"upgrade, short of the whole price", true, 53.97, "53/150", "53", "54", false, 53.97, "53/150"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        data().firstTimeBuild = 0;
        data().buildings_priceMultiplier[0] = 1.69f;
        data().buildingsList[0].buyedPacks = 1;
        data().buildings_upgradepriceMultiplier[0] = 1.37f;
        data().buildingsList[0].lvl = 1;
        data().RemoveCoins(data().coins - c.coins);
        ASSERT_DOUBLE_EQ(data().coins, c.coins);
        app.Step(1);
        EXPECT_EQ(Number(drv.State("Canvas/HUD/Top/Coins/Text").plainText), c.hud);
        if (c.upgrade) ASSERT_TRUE(OpenUpgrades(0));
        else ASSERT_TRUE(OpenShop());
        EXPECT_EQ(Number(drv.State(kSheet + "/BalanceHolder/Balance/Coins").plainText), c.balanceRow);
        const std::string pricePath = c.upgrade ? kSheet + "/Upgrades/Cards/Card0/Buy/Price" : kBasic + "0/Main/Price";
        EXPECT_EQ(Number(drv.State(pricePath).plainText), c.price);
        const size_t notesBefore = notes().messages.size();
        if (c.upgrade) ASSERT_TRUE(Buy(0));
        else ASSERT_TRUE(TapPart(kBasic, 0, "Main"));
        EXPECT_NEAR(data().coins, c.after, 1e-9);
        EXPECT_EQ(c.upgrade ? data().buildingsList[0].lvl == 2 : Tiles() > 0, c.bought);
        if (!c.bought) {
            ASSERT_EQ(notes().messages.size(), notesBefore + 1);
            EXPECT_EQ(notes().messages.back(), lang::T(c.upgrade ? "notice.notEnoughCoins" : "notice.notEnough.coin"));
        }
        app.Step(1);
        EXPECT_EQ(Number(drv.State("Canvas/HUD/Top/Coins/Text").plainText), c.hudAfter);
    }
}

// The pack count on a button is what a purchase puts into the stack.
TEST_F(ShopTest, TheButtonShowsTheTilesThePackGives) {
    struct Case {
        const char* name;
        bool inTutorial;
        int firstTimeBuild, tilesPackLvl;
        const std::string* page;
        int id;
        std::string shown;
    };
    const Case cases[] = {
        {"the tutorial's pack", true, 1, 0, &kBasic, 0, "3"},
        {"the first pack after the tutorial", false, 1, 0, &kBasic, 0, "10"},
        {"a later pack", false, 0, 0, &kBasic, 0, "5"},
        {"a first pack two tile-pack levels up", false, 1, 2, &kBasic, 0, "12"},
        {"a special pack", false, 1, 0, &kSpecial, 13, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        data().coins = 1000;
        data().firstTimeBuild = c.firstTimeBuild;
        data().buildingsList[0].tilesPackLvl = c.tilesPackLvl;
        if (c.inTutorial) {
            tutorial().initTutorialDone = 0;
            tutorial().tutNr = 1;  // opening the shop brings the pack's step
        }
        ASSERT_TRUE(OpenShop());
        if (c.page == &kSpecial) {
            ASSERT_TRUE(drv.TapWidget(kSheet + "/List/TabSpecial"));
            app.Advance(0.1);
        }
        ScrollTo(*c.page, c.id);
        EXPECT_EQ(drv.State(*c.page + std::to_string(c.id) + "/Main/Pack/Count").plainText, c.shown);
        ASSERT_TRUE(TapPart(*c.page, c.id, "Main"));
        EXPECT_EQ(std::to_string(Tiles()), c.shown);
    }
}

// An unlock the crowns do not cover is answered: the crowns are said to be missing, the unlock
// price flashes red, and nothing is unlocked or charged.
TEST_F(ShopTest, AnUnlockWithoutCrownsSaysSo) {
    struct Case {
        const char* name;
        const std::string* page;
        int id;
        const char* part;
    };
    const Case cases[] = {
        {"a normal type's unlock part", &kBasic, 1, "Side"},
        {"a special type's lock", &kSpecial, 13, "Lock"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        data().buildingsUnlocked[13] = 0;  // the bank locked, to be bought open for 30 crowns
        data().buildings_unlockCost[13] = 30;
        data().crowns = 9;  // forest costs 10
        ASSERT_TRUE(OpenShop());
        if (c.page == &kSpecial) {
            ASSERT_TRUE(drv.TapWidget(kSheet + "/List/TabSpecial"));
            app.Advance(0.1);
        }
        UI_Button_AddCards_Base* b = c.page == &kSpecial ? static_cast<UI_Button_AddCards_Base*>(Special(c.id))
                                                         : static_cast<UI_Button_AddCards_Base*>(Normal(c.id));
        ASSERT_NE(b, nullptr);
        ASSERT_TRUE(b->text_unlock_price->gameObject()->activeInHierarchy());
        const eng::Color white = b->text_unlock_price->color;
        const size_t notesBefore = notes().messages.size();
        ASSERT_TRUE(TapPart(*c.page, c.id, c.part));
        EXPECT_EQ(data().buildingsUnlocked[size_t(c.id)], 0);
        EXPECT_EQ(data().crowns, 9);
        ASSERT_EQ(notes().messages.size(), notesBefore + 1);
        EXPECT_EQ(notes().text(), lang::T("notice.notEnough.crown"));
        EXPECT_TRUE(b->UnlockPriceFlashing());
        EXPECT_GT(b->text_unlock_price->color.r, 0.9f);
        EXPECT_LT(b->text_unlock_price->color.g, 0.5f);
        app.Advance(1.0);
        EXPECT_FALSE(b->UnlockPriceFlashing());
        EXPECT_EQ(b->text_unlock_price->color.g, white.g);
        // With the crowns it unlocks as before.
        data().AddCrowns(100);
        ASSERT_TRUE(TapPart(*c.page, c.id, c.part));
        EXPECT_EQ(data().buildingsUnlocked[size_t(c.id)], 1);
    }
}

}  // namespace

// Never stuck: a player past the first tour with no tile to place, no pack the balances cover and
// no closed group that pays gets a few free tiles and a word, once; with any way on, nothing.
class StuckTest : public ShopTest {
  protected:
    // Leaves the player with `coins`, no gems and `tiles` in the stack, spends nothing more, and
    // waits past the look that follows a change of the balances.
    void Leave(double coins, int tiles, int tutorialDone) {
        tutorial().initTutorialDone = tutorialDone;
        data().gems = 0;
        data().crowns = 0;
        if (tiles > 0) AddCards(0, 0, tiles);
        ASSERT_EQ(stack().TotalTiles(), tiles);
        ASSERT_TRUE(data().coinPopups.empty());
        data().coins = 0;
        data().AddCoins(coins);  // a change of the balances, as any spending is
        app.Advance(UI_Panel_AddCards::kStuckLookSeconds + 0.5);
    }
};

TEST_F(StuckTest, NoTileNoPackAndNoPayingGroupBringFreeTilesOnce) {
    Leave(9, 0, 1);
    EXPECT_EQ(shop().rescues, 1);
    EXPECT_EQ(stack().TotalTiles(), UI_Panel_AddCards::kRescueTiles);
    EXPECT_EQ(notes().text(), lang::T(UI_Panel_AddCards::kRescueNotice));
    // With tiles to place it is no dead end: nothing more, however long.
    data().AddCoins(0.0);
    app.Advance(5);
    EXPECT_EQ(shop().rescues, 1);
    EXPECT_EQ(stack().TotalTiles(), UI_Panel_AddCards::kRescueTiles);
}

TEST_F(StuckTest, AnyWayOnLeftBringsNothing) {
    struct Case {
        const char* what;
        double coins;
        int tiles;
        int tutorialDone;
    };
    // In this order: the case with a tile leaves it in the stack.
    const Case cases[] = {
        {"the coins buy the houses pack", 40, 0, 1},
        {"still in the first tour", 9, 0, 0},
        {"a tile to place", 9, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = shop().rescues;
        const int tiles = stack().TotalTiles();
        Leave(c.coins, c.tiles, c.tutorialDone);
        EXPECT_EQ(shop().rescues, before);
        EXPECT_EQ(stack().TotalTiles(), tiles + c.tiles);
    }
}
