/*
 * Fills one upgrade card and sells the next level of its kind for coins. SetCard has DataContainer
 * work out the values for the entry, keeps the price in `actualPrice` and writes the texts and
 * icons. ButtonUpgrade runs SetCard first, then checks the highest level, charges, raises the
 * stored level and fills the card again. Levels live on the catalogue entry, not on the card, so a
 * card can be refilled at any time.
 */
#include "game/shop/UI_Card_Upgrade.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "game/economy/DataContainer.h"
#include "game/economy/IntegerSystem.h"
#include "game/lang/Texts.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "platform/feedback/Feedback.h"
#include "platform/services/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

std::string UI_Card_Upgrade::PlainNumber(double _value) {
    if (!std::isfinite(_value)) return IntegerSystem::Double_ShortFormat(_value, "none", true, false);
    // From 1e7 on, "%.7g" would switch to an exponent and print 10000000 as "1e+07", so large
    // numbers take the short format instead.
    if (std::fabs(_value) >= 1e7) return IntegerSystem::Double_ShortFormat(_value, "none", true, false);
    char buf[32];
    // Rounding to float and seven digits drops the tail of binary fractions: 0.1 + 0.2 prints as
    // "0.3", 1234.5678 as "1234.568", and 2.0 as "2".
    std::snprintf(buf, sizeof buf, "%.7g", double(float(_value)));
    return buf;
}

void UI_Card_Upgrade::LookUpReferences() {
    if (!dataC) dataC = DataContainer::Instance();
    if (!panel_notifications) panel_notifications = UI_Panel_Notifications::Instance();
}

int32_t UI_Card_Upgrade::Level() const {
    // Does not look up the data itself, so the level reads 0 until SetCard has run.
    if (!dataC || id < 0 || size_t(id) >= dataC->buildingsList.size()) return 0;
    const Data_Building& e = dataC->buildingsList[size_t(id)];
    switch (type) {
        case production: return e.lvl;
        case buildCost: return e.buildCostLvl;
        case tilesPack: return e.tilesPackLvl;
        default: return 0;
    }
}

bool UI_Card_Upgrade::AtHighestLevel() const {
    // False also when the data or the entry is missing, so false alone does not mean that a level
    // is for sale.
    return type == buildCost && dataC && id >= 0 && size_t(id) < dataC->buildingsList.size() &&
           !dataC->CanUpgradeBuildCost(id);
}

void UI_Card_Upgrade::SetCard(int32_t _id, int32_t _type) {
    LookUpReferences();
    // Both members are set before anything else because AtHighestLevel, called further down, reads
    // them rather than the parameters.
    id = _id;
    type = _type;
    if (!dataC || _id < 0 || size_t(_id) >= dataC->buildingsList.size() || _type < 0 || _type > 2) {
        eng::Log::Error("upgrades: no card " + std::to_string(_type) + " for entry " + std::to_string(_id));
        // The price becomes infinite so that the card does not keep the price of the entry it
        // showed before.
        actualPrice = std::numeric_limits<double>::infinity();
        return;
    }
    Data_Building& e = dataC->buildingsList[size_t(_id)];
    std::string title, lvl, value, change;
    int icon = sprite_icon_plus, icon2 = sprite_icon_coin;
    switch (_type) {
        case production:
            // The recalculations write their results into the entry, so they must come before the
            // reads through `e` below. The other two cases follow the same order.
            dataC->RecalculateTilesProd(_id);
            dataC->RecalculateUpgradeCost(_id);
            title = lang::T("shop.upgrade.production");
            lvl = lang::Fill(lang::T("shop.upgrade.level"), {std::to_string(e.lvl)});
            value = PlainNumber(e.actualProd);
            // The gain is rounded up to a whole number, so 2.1 is shown as "+3", while the current
            // value beside it keeps its decimals.
            change = "+" + PlainNumber(std::ceil(double(dataC->RecalculateTilesNextProd(_id))));
            actualPrice = e.actualUpgradePrice;
            break;
        case buildCost:
            dataC->RecalculateTilesCost(_id);
            dataC->RecalculateBuildCostUpgradeCost(_id);
            title = lang::T("shop.upgrade.buildCost");
            lvl = lang::Fill(lang::T("shop.upgrade.level"), {std::to_string(e.buildCostLvl)});
            // The pack price as the shop charges it.
            value = IntegerSystem::Price_ShortFormat(e.actualPrice, "none");
            change = "-10%";
            actualPrice = e.buildCost_actualUpgradePrice;
            icon = sprite_icon_reduce;
            break;
        // The check above lets only 0 to 2 through, so this is the tile pack card.
        default:
            dataC->RecalculateTilesPackUpgradeCost(_id);
            title = lang::T("shop.upgrade.tilesPack");
            lvl = lang::Fill(lang::T("shop.upgrade.level"), {std::to_string(e.tilesPackLvl)});
            value = std::to_string(dataC->RecalculateTilesInPack(_id, 1));
            change = "+1";
            actualPrice = e.tilesPack_actualUpgradePrice;
            icon2 = sprite_icon_tiles;
            break;
    }
    // Only a build cost card can get here. The level text is wrapped in the "max" text, and the
    // change is emptied because no further step follows.
    if (AtHighestLevel()) {
        lvl = lang::Fill(lang::T("shop.upgrade.max"), {lvl});
        change = "";
    }
    if (text_title) text_title->text = title;
    if (text_lvl) text_lvl->text = lvl;
    if (text_value) text_value->text = value;
    if (text_value_change) text_value_change->text = change;
    // Only the text is replaced at the highest level; `actualPrice` still holds a number, so a
    // buyer has to ask AtHighestLevel before comparing coins with it.
    if (text_price)
        text_price->text =
            AtHighestLevel() ? lang::T(kMaxLevelPrice) : IntegerSystem::Price_ShortFormat(actualPrice, "coin");
    if (img_icon) img_icon->sprite = icon;
    if (img_icon_2) img_icon_2->sprite = icon2;
}

void UI_Card_Upgrade::ButtonUpgrade() {
    LookUpReferences();
    if (!dataC || id < 0 || size_t(id) >= dataC->buildingsList.size()) return;
    // The price is worked out again first: the card may show an older fill.
    SetCard(id, type);
    if (AtHighestLevel()) {
        // Coins would not help: say so, not that they are short.
        eng::Feedback::Default().Play(feedback_tap_inactive);
        if (panel_notifications) panel_notifications->ShowNotificationKey(kMaxLevelNotice);
        return;
    }
    if (IntegerSystem::CanPay(dataC->coins, actualPrice)) {
        // The charge comes before the level goes up, because the SetCard below overwrites
        // `actualPrice` with the price of the following level.
        dataC->RemoveCoins(IntegerSystem::Charge(dataC->coins, actualPrice));
        Data_Building& e = dataC->buildingsList[size_t(id)];
        switch (type) {
            case production: e.lvl += 1; break;
            case buildCost: e.buildCostLvl += 1; break;
            default: e.tilesPackLvl += 1; break;
        }
        // Shows the new level with its value and next price, so another tap starts from current
        // figures.
        SetCard(id, type);
        // Pack prices may have changed with the level.
        if (UI_Panel_AddCards* shop = UI_Panel_AddCards::Instance()) shop->ShowOrHideExMarkLabel();
        eng::Feedback::Default().Play(feedback_tap_active);
        return;
    }
    eng::Feedback::Default().Play(feedback_tap_inactive);
    if (panel_notifications) panel_notifications->ShowNotificationKey("notice.notEnoughCoins");
}
