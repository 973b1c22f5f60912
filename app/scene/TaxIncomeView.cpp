/*
 * Adds up what the running automatic coin popups pay per cycle, scales it to a minute, and calls
 * the HUD only when that figure, the collector count or the full state differs from what was last
 * sent.
 */
#include "app/scene/TaxIncomeView.h"

#include "game/economy/DataContainer.h"
#include "game/groups/World_CoinPopup.h"
#include "game/hud/UI_Panel_HUD.h"

double TaxIncomeView::CoinsPerMinute() {
    const DataContainer* d = DataContainer::Instance();
    if (!d || d->productionCooldownTime <= 0) return 0;
    double perCycle = 0;
    for (const World_CoinPopup* p : d->coinPopups) {
        if (!p || !p->IsAutomatic() || p->phase() == World_CoinPopup::Phase::ended) continue;
        if (p->id < 0 || size_t(p->id) >= d->buildingsList.size()) continue;
        perCycle += d->buildingsList[size_t(p->id)].actualProd;
    }
    // With 10 coins per cycle, a multiplier of 2 and a 5-second cooldown, this gives 10 * 2 * 60 /
    // 5 = 240.
    return perCycle * DataContainer::RevenueMultiplier() * 60.0 / double(d->productionCooldownTime);
}

void TaxIncomeView::LateUpdate() {
    const DataContainer* d = DataContainer::Instance();
    if (!hud || !d) return;
    const int collectors = d->builded_tax_collectors;
    const double perMin = collectors > 0 ? CoinsPerMinute() : 0;
    // At the cap the covered groups pay nothing until a bank is built or coins are spent.
    const bool full = perMin > 0 && d->coins >= d->coins_max;
    // The shown count starts at -1, so the first pass to get here updates the HUD even with zero
    // collectors.
    if (collectors == shownCollectors_ && perMin == shownPerMin_ && full == shownFull_) return;
    shownCollectors_ = collectors;
    shownPerMin_ = perMin;
    shownFull_ = full;
    hud->UpdateTaxIncomeTxt(collectors, perMin, full);
}
