// Random sequences of purchases, unlocks, upgrades and replacements from random starting states:
// no balance ever goes below zero, and every price shown is a positive finite amount or "TOO MUCH"
// (or "Max level" on an upgrade that can go no higher).
#include <cmath>
#include <string>
#include <vector>

#include "game/guidance/UI_Tutorial.h"
#include "game/lang/Texts.h"
#include "game/placement/UI_Panel_ReplaceTile.h"
#include "game/shop/UI_Button_AddCards.h"
#include "game/shop/UI_Card_Upgrade.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "game/shop/UI_Panel_UpgradeTiles.h"
#include "platform/ui/Text.h"
#include "tests/app/scene/GameSceneFixture.h"

namespace {

// Drives the shop, the upgrade panel and the tile replacement with seeded random presses and
// checks balances and shown prices after each step. A trial sets the scene up, builds two tiles,
// overwrites the economy with random values, then runs up to 40 steps, reopening the shop whenever
// it is found closed. The panels and the data container are looked up through their instances on
// use, so nothing fetched in one trial is carried into the next.
class SpendingProperty : public GameSceneTest {
  protected:
    UI_Panel_AddCards& shop() { return *UI_Panel_AddCards::Instance(); }

    // A random economy, including levels far beyond what a player reaches and odd stored values.
    void RandomStart(eng::Random& r) {
        DataContainer& d = data();
        // The upper bound of Range is exclusive, as the indexing of kValues with Range(0, 8)
        // relies on. So the four draws give zero, 0 to 49, 0 to 99999, or a power of ten from 1 to
        // 1e29.
        auto amount = [&r] {
            switch (r.Range(0, 4)) {
                case 0: return 0.0;
                case 1: return double(r.Range(0, 50));
                case 2: return double(r.Range(0, 100000));
                default: return std::pow(10.0, double(r.Range(0, 30)));
            }
        };
        d.coins = amount();
        d.crowns = amount();
        d.gems = amount();
        for (size_t i = 0; i < d.buildingsList.size(); ++i) {
            Data_Building& e = d.buildingsList[i];
            // About a third of the draws take the wide range (up to 399 packs, and up to 299 for
            // the level below); the rest stay within 0 to 4, so ordinary and extreme prices turn
            // up in the same shop.
            e.buyedPacks = r.Range(0, 3) == 0 ? r.Range(0, 400) : r.Range(0, 5);
            e.lvl = r.Range(0, 3) == 0 ? r.Range(0, 300) : r.Range(0, 5);
            e.buildCostLvl = r.Range(0, 14);
            e.tilesPackLvl = r.Range(0, 12);
        }
        // Six of the eight entries are 0, 1 or 2; the 7 and the -3 put in stored values outside
        // that run.
        static const int32_t kValues[] = {0, 1, 2, 0, 1, 2, 7, -3};
        for (size_t i = 0; i < d.buildingsUnlocked.size(); ++i) d.buildingsUnlocked[i] = kValues[r.Range(0, 8)];
        d.buyed_tax_collectors = r.Range(-5, 40);
        d.buildingsUnlocked_count = r.Range(0, 12);
        UI_Tutorial::Instance()->initTutorialDone = r.Range(0, 4) == 0 ? 0 : 1;
        UI_Tutorial::Instance()->tutNr = r.Range(0, 13);
    }

    // Two built tiles to replace.
    void BuildTwo() {
        // Slots 2 and 3 are the ones the replacement step draws its target from, so the two places
        // must change together.
        for (int k : {2, 3}) {
            stack().AddNewCard(0, 0, -1, -1, false);
            stack().UpdateCardsInDock();
            stack().activeGroupNr = 0;
            stack().activeTileNr = 0;
            builder().SetBuildingMode(0, -1);
            builder().PlaceBuilding(&cell(CastleNeighbour(k)));
            app.Advance(0.5);
            builder().FinishPlacingBuilding();
            app.Advance(1.1);
        }
    }

    void CheckPrice(const std::string& text, double price, const std::string& what) {
        // This text passes whatever the number is, so an infinite or NaN price is accepted only
        // when shown this way. Under other text a price of 0 fails too.
        if (text == lang::T("number.tooMuch")) return;
        EXPECT_TRUE(std::isfinite(price) && price > 0) << what << " costs " << price << " shown as " << text;
    }

    void CheckInvariants(int step) {
        SCOPED_TRACE("step " + std::to_string(step));
        DataContainer& d = data();
        // A NaN balance fails here as well, since NaN >= 0 is false. A failed ASSERT leaves only
        // this helper, so the caller has to check for it.
        ASSERT_GE(d.coins, 0);
        ASSERT_GE(d.crowns, 0);
        ASSERT_GE(d.gems, 0);
        for (auto* b : shop().buttons_normal)
            CheckPrice(b->text_price->text, d.buildingsList[size_t(b->id)].actualPrice,
                       "pack " + std::to_string(b->id));
        for (auto* b : shop().buttons_special)
            CheckPrice(b->text_price->text, d.buildingsList[size_t(b->id)].actualPrice,
                       "pack " + std::to_string(b->id));
        if (UI_Panel_UpgradeTiles* u = UI_Panel_UpgradeTiles::Instance())
            for (UI_Card_Upgrade* c : {u->card_0, u->card_1, u->card_2}) {
                // At the highest level the text alone is checked and actualPrice is ignored; below
                // it, a card with empty text is skipped.
                if (c->AtHighestLevel()) EXPECT_EQ(c->text_price->text, lang::T(UI_Card_Upgrade::kMaxLevelPrice));
                else if (!c->text_price->text.empty())
                    CheckPrice(c->text_price->text, c->actualPrice, "upgrade " + std::to_string(c->type));
            }
    }
};

TEST_F(SpendingProperty, RandomSpendingNeverOverdrawsAndShowsOnlySanePrices) {
    eng::Random r;
    // One generator with a fixed seed feeds all trials, so a failure repeats on the next run.
    // Adding or removing a single draw shifts all later ones.
    r.Seed(777);
    int opened = 0;
    for (int trial = 0; trial < 24; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        SetUp();
        BuildTwo();
        // Comes after BuildTwo, so the tiles are built before the balances, levels and guide state
        // turn random.
        RandomStart(r);
        for (int step = 0; step < 40; ++step) {
            if (!shop().panelOpened) {
                app.Advance(1.1);  // a purchase closed the shop; it opens again after its closing
                shop().ShopButton();
                app.Advance(0.05);
                ASSERT_TRUE(shop().panelOpened);
                ++opened;
            }
            if (r.Range(0, 2) == 0) {
                shop().SwitchPanel();
                app.Step(1);
            }
            // Of the six equally weighted values, two press pack buttons, one presses unlock
            // buttons, two press upgrades and the last, 5, replaces a tile.
            switch (r.Range(0, 6)) {
                case 0:
                case 1:
                    // The emptiness check comes first because an empty list has no valid index to
                    // draw. No frame runs between the two presses.
                    if (!shop().buttons_normal.empty())
                        shop().buttons_normal[size_t(r.Range(0, int(shop().buttons_normal.size())))]->ChooseGroup();
                    if (!shop().buttons_special.empty())
                        shop().buttons_special[size_t(r.Range(0, int(shop().buttons_special.size())))]->ChooseGroup();
                    break;
                case 2:
                    if (!shop().buttons_normal.empty())
                        shop()
                            .buttons_normal[size_t(r.Range(0, int(shop().buttons_normal.size())))]
                            ->UnlockUpgradeButton();
                    if (!shop().buttons_special.empty())
                        shop().buttons_special[size_t(r.Range(0, int(shop().buttons_special.size())))]->UnlockButton();
                    break;
                case 3:
                case 4: {
                    UI_Panel_UpgradeTiles& u = *UI_Panel_UpgradeTiles::Instance();
                    shop().OpenUpgradeTilesPanel(r.Range(0, 12));
                    UI_Card_Upgrade* cards[] = {u.card_0, u.card_1, u.card_2};
                    // One to three presses with no frame between them, and the same card can be
                    // drawn more than once.
                    for (int k = r.Range(1, 4); k > 0; --k) cards[r.Range(0, 3)]->ButtonUpgrade();
                    break;
                }
                default: {
                    const int target = CastleNeighbour(r.Range(2, 4));
                    if (cell(target).hexState == HexCell::builded) {
                        builder().ReplaceBuilding(&cell(target));
                        app.Step(1);
                        if (r.Range(0, 2) == 0) UI_Panel_ReplaceTile::Instance()->Button_ResetTile();
                        UI_Panel_ReplaceTile::Instance()->Button_Close();
                        app.Advance(1.2);
                    }
                    break;
                }
            }
            app.Step(1);
            CheckInvariants(step);
            // Ends the whole test at the first broken balance instead of playing on from a bad
            // state.
            if (HasFatalFailure()) return;
        }
    }
    // With 24 trials, a 25th opening means that at least one trial opened the shop twice.
    EXPECT_GT(opened, 24);  // the sequences did buy: every purchase closes the shop
}

}  // namespace
