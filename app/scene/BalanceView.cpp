#include "app/scene/BalanceView.h"

#include "app/scene/SceneUi.h"
#include "game/economy/DataContainer.h"
#include "game/economy/IntegerSystem.h"
#include "platform/ui/Text.h"

void BalanceView::LateUpdate() {
    DataContainer* d = DataContainer::Instance();
    if (!d) return;
    const bool amounts = format == Format::Amounts;
    if (coins && (!written_ || d->coins != coins_ || d->coins_max != cap_)) {
        if (amounts) {
            coins->text = IntegerSystem::Balance_ShortFormat(d->coins, "coin");
        } else {
            coins->text = IntegerSystem::Balance_LargeFormat(d->coins, "coin") + "/" +
                          IntegerSystem::Balance_LargeFormat(d->coins_max, "none");
            coins->color = d->coins >= d->coins_max ? eng::Color::FromHex(kRed) : eng::Color::FromHex(kInk);
        }
    }
    if (crowns && (!written_ || d->crowns != crowns_))
        crowns->text = IntegerSystem::Balance_ShortFormat(d->crowns, "crown");
    if (gems && (!written_ || d->gems != gems_)) gems->text = IntegerSystem::Balance_ShortFormat(d->gems, "gem");
    coins_ = d->coins;
    cap_ = d->coins_max;
    crowns_ = d->crowns;
    gems_ = d->gems;
    written_ = true;
}
