/*
 * Compares the economy's amounts with those last shown and rewrites only the labels that changed.
 * Each label may be null and is then skipped, and nothing happens while there is no DataContainer.
 */
#include "app/scene/BalanceView.h"

#include "app/scene/SceneUi.h"
#include "game/economy/DataContainer.h"
#include "game/economy/IntegerSystem.h"
#include "platform/ui/Text.h"

namespace {

// Written into strings kept between updates: a balance changing every frame allocates nothing.
std::string& Scratch(int i) {
    // Two strings, because the capped format needs the coins and the cap at the same time before
    // joining them.
    static std::string s[2];
    return s[size_t(i)];
}

}  // namespace

void BalanceView::LateUpdate() {
    DataContainer* d = DataContainer::Instance();
    if (!d) return;
    const bool amounts = format == Format::Amounts;
    if (coins && (!written_ || d->coins != coins_ || d->coins_max != cap_)) {
        if (amounts) {
            IntegerSystem::Balance_ShortFormat(Scratch(0), d->coins, "coin");
            coins->SetText(Scratch(0));
        } else {
            IntegerSystem::Balance_LargeFormat(Scratch(0), d->coins, "coin");
            IntegerSystem::Balance_LargeFormat(Scratch(1), d->coins_max, "none");
            Scratch(0) += '/';
            Scratch(0) += Scratch(1);
            coins->SetText(Scratch(0));
            // The cap is part of the test above because a new cap alone can change both the text
            // and this colour.
            coins->color = d->coins >= d->coins_max ? eng::Color::FromHex(kRed) : eng::Color::FromHex(kInk);
        }
    }
    if (crowns && (!written_ || d->crowns != crowns_)) {
        IntegerSystem::Balance_ShortFormat(Scratch(0), d->crowns, "crown");
        crowns->SetText(Scratch(0));
    }
    if (gems && (!written_ || d->gems != gems_)) {
        IntegerSystem::Balance_ShortFormat(Scratch(0), d->gems, "gem");
        gems->SetText(Scratch(0));
    }
    // Recorded even for a missing label, so labels and format belong in place before the first
    // update; set later, they wait for the next change.
    coins_ = d->coins;
    cap_ = d->coins_max;
    crowns_ = d->crowns;
    gems_ = d->gems;
    written_ = true;
}
