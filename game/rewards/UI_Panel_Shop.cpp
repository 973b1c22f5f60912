/*
 * Sells coin packs for gems at a value fixed when the shop opens. OpenPanel refreshes the
 * production rate and stores each pack's worth in packValues; BuyCoinsPack later hands that stored
 * number to the reward panel, so production changing in between does not alter the deal. The coins
 * are paid by the reward panel's Claim, not here.
 */
#include "game/rewards/UI_Panel_Shop.h"

#include <cmath>
#include <string>

#include "game/economy/DataContainer.h"
#include "game/economy/IntegerSystem.h"
#include "game/groups/HexNodeGroupsManager.h"
#include "game/lang/Texts.h"
#include "game/rewards/UI_Panel_Reward.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "game/ui/UI_Windows.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"

UI_Panel_Shop* UI_Panel_Shop::instance = nullptr;

void UI_Panel_Shop::LookUp() {
    if (!dataC) dataC = DataContainer::Instance();
    if (!panel_reward) panel_reward = UI_Panel_Reward::Instance();
}

double UI_Panel_Shop::PackValue(int32_t _packNr, double _coinsPerMin) {
    if (_packNr < 0 || _packNr >= kPacks) return 0;
    // A rate that is zero, negative, infinite or NaN is replaced by the fallback. With no
    // production pack 1 is worth 5 * 300 = 1500 coins; at 12.5 a minute pack 2 is worth 18000.
    const double perMin =
        std::isfinite(_coinsPerMin) && _coinsPerMin > 0 ? _coinsPerMin : kCoinsPerMinWithoutProduction;
    return perMin * double(kPackMinutes[size_t(_packNr)]);
}

void UI_Panel_Shop::OpenPanel() {
    LookUp();
    UI_PanelShell::OpenPanel();
    // The rate is recalculated from the groups before it is read; without a groups manager the
    // last known rate is used.
    if (dataC)
        if (HexNodeGroupsManager* g = HexNodeGroupsManager::Instance()) dataC->CalculateCoinsPerMin(g->nodes);
    coinsPerMinShown = dataC ? dataC->coinsPerMin : 0;
    for (int i = 0; i < kPacks; ++i) {
        const size_t s = size_t(i);
        packValues[s] = PackValue(i, coinsPerMinShown);
        if (text_coinsPack_value[s])
            text_coinsPack_value[s]->text = IntegerSystem::Double_ShortFormat(packValues[s], "none", false, false);
        if (text_coinsPack_price[s])
            text_coinsPack_price[s]->text = IntegerSystem::Double_ShortFormat(coinsPack_prices[s], "gem", false, false);
    }
}

void UI_Panel_Shop::BuyCoinsPack(int32_t _packNr) {
    LookUp();
    if (_packNr < 0 || _packNr >= kPacks) {
        eng::Log::Warning("coin shop: there is no pack " + std::to_string(_packNr));
        return;
    }
    UI_Windows* w = UI_Windows::Instance();
    // packValues is filled by OpenPanel, so a purchase needs the shop open. All the partners are
    // checked before anything changes, so a missing one costs no gems.
    if (!opened || !dataC || !panel_reward || !w) return;
    const size_t s = size_t(_packNr);
    const double price = coinsPack_prices[s];
    // A balance equal to the price is enough: 40 gems buy a pack that costs 40.
    if (dataC->gems < price) {
        if (UI_Panel_Notifications* n = UI_Panel_Notifications::Instance()) n->ShowNotificationKey(kNotEnoughGems);
        return;
    }
    // Kind and amount go in before the panel is shown, because its OpenPanel reads them to choose
    // the icon, the text and the popup kind.
    panel_reward->reward_type = "coins_pack_" + std::to_string(_packNr);
    panel_reward->reward_value = packValues[s];
    w->Reward_Panel_Show();
    dataC->RemoveGems(price);
}

void UI_Panel_Shop::ClosePanel() { UI_PanelShell::ClosePanel(); }
