/*
 * Copies the economy and the shop panel into the JSON state answer. AddEconomy reads the shared
 * DataContainer directly, while AddShop goes through ShopState, which walks the panel's buttons
 * and hands each one to ShopButtonState so that both tabs get the same keys. Nothing here changes
 * the game; a section whose singleton does not exist is left out of the answer. AddEconomy assigns
 * the whole "economy" object, so any code that adds single keys to that object has to run after
 * it.
 */
#include "app/headless/RunnerState.h"

#include "game/economy/DataContainer.h"
#include "game/shop/UI_Button_AddCards.h"
#include "game/shop/UI_Card_Upgrade.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "game/shop/UI_Panel_UpgradeTiles.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace orvale {
using nlohmann::json;
using namespace runner_state;

namespace {

// Builds the part of an entry that basic and special buttons share. b itself must not be null, but
// its lock image and labels may be, and then they count as not shown. The caller supplies the
// paths because the two kinds keep their side button in different places.
json ShopButtonState(UI_Button_AddCards_Base* b, const std::string& buyPath, const std::string& sidePath) {
    json j = {{"id", b->id},
              {"path", buyPath},
              {"title", TextOf(b->text_title)},
              {"price", TextOf(b->text_price)},
              {"nrOfTiles", TextOf(b->text_nrOfTiles)},
              {"unlocked", b->unlocked},
              {"locked", b->img_lock && b->img_lock->activeSelf()},
              {"description", ShownText(b->text_description)}};
    // unlockPrice and unlockRefused exist only while the unlock price passes ShownText, so a
    // reader has to treat both keys as optional.
    if (ShownText(b->text_unlock_price)) {
        j["unlockPrice"] = TextOf(b->text_unlock_price);
        j["unlockRefused"] = b->UnlockPriceFlashing();  // the price flashes red after a refused unlock
    }
    j["unlockShown"] = b->label_unlock && b->label_unlock->activeSelf();
    j["upgradeShown"] = b->label_upgrade && b->label_upgrade->activeSelf();
    // An empty sidePath means the button has no side button, and the key is left out rather than
    // sent empty.
    if (!sidePath.empty()) j["sidePath"] = sidePath;
    return j;
}

// Gives an empty object when there is no shop panel. Buttons keep the order of the panel's own
// lists, so a position in "basic" or "special" matches the position in buttons_normal or
// buttons_special.
json ShopState() {
    json j = json::object();
    UI_Panel_AddCards* shop = UI_Panel_AddCards::Instance();
    if (!shop) return j;
    j["open"] = shop->panelOpened;
    // "open" is the panel's own flag and "shown" is worked out from its canvas group, so the two
    // are separate readings and need not change at the same moment.
    j["shown"] = UI_Windows::Shown(shop->cg);
    j["tab"] = shop->panelBasicOpened ? "basic" : "special";
    j["upgradeView"] = shop->UpgradeViewShown();
    j["exMark"] = shop->label_exMark_addButton && shop->label_exMark_addButton->activeSelf();
    j["canClick"] = shop->canClick;
    // Without a data container this reports 1, the same value as a stored firstTimeBuild of 1.
    j["firstTimeBuild"] = shop->dataC ? shop->dataC->firstTimeBuild : 1;
    j["rescues"] = shop->rescues;
    json basic = json::array(), special = json::array();
    for (UI_Button_AddCards_normal* b : shop->buttons_normal) {
        const std::string p = b->gameObject()->Path();
        basic.push_back(ShopButtonState(b, p + "/Main", p + "/Side"));
    }
    for (UI_Button_AddCards* b : shop->buttons_special) {
        const std::string p = b->gameObject()->Path();
        // A special button's side path is that of its lock button, wherever it hangs in the tree;
        // with no lock button the empty string makes ShopButtonState drop the key.
        json e = ShopButtonState(b, p + "/Main", b->button_lock ? b->button_lock->gameObject()->Path() : "");
        e["profit"] = ShownText(b->text_profit);
        special.push_back(std::move(e));
    }
    j["basic"] = std::move(basic);
    j["special"] = std::move(special);
    // The upgrade panel is a singleton of its own, so "upgrades" can be missing while the rest of
    // the shop is present.
    if (UI_Panel_UpgradeTiles* u = UI_Panel_UpgradeTiles::Instance()) {
        json cards = json::array();
        // Empty slots are skipped, so the array can hold fewer than three cards and its index is
        // not the slot number: with card_1 null, card_2 lands at index 1. Use "type" or "path" to
        // tell cards apart.
        for (UI_Card_Upgrade* c : {u->card_0, u->card_1, u->card_2}) {
            if (!c) continue;
            cards.push_back({{"type", c->type},
                             {"path", c->gameObject()->Path() + "/Buy"},
                             {"title", TextOf(c->text_title)},
                             {"lvl", TextOf(c->text_lvl)},
                             {"value", TextOf(c->text_value)},
                             {"change", TextOf(c->text_value_change)},
                             {"price", TextOf(c->text_price)},
                             {"atHighestLevel", c->AtHighestLevel()}});
        }
        j["upgrades"] = {{"id", u->id}, {"subtitle", TextOf(u->text_subtitle)}, {"cards", std::move(cards)}};
    }
    return j;
}

}  // namespace

namespace runner_state {

// The balances, the catalogue's state per entry and the tiles recorded.
void AddEconomy(json& st) {
    if (DataContainer* d = DataContainer::Instance()) {
        json tiles = json::array();
        for (const HexTile& t : d->hexTiles)
            tiles.push_back({{"hexPos", {t.hexPos.x, t.hexPos.y}},
                             {"groupNr", t.groupNr},
                             {"tileNr", t.tileNr},
                             {"attachedNodePos", t.attachedNodePos},
                             {"attachedNodeID", t.attachedNodeID},
                             {"rotation", t.rotation}});
        json types = json::array();
        // The index in buildingsList is the entry's id. buildingsUnlocked may be shorter, and
        // entries past its end report 0: with five buildings and three unlock values, ids 3 and 4
        // read as 0.
        for (size_t i = 0; i < d->buildingsList.size(); ++i) {
            const Data_Building& e = d->buildingsList[i];
            types.push_back({{"id", int(i)},
                             {"unlocked", i < d->buildingsUnlocked.size() ? d->buildingsUnlocked[i] : 0},
                             {"buyedPacks", e.buyedPacks},
                             {"actualPrice", e.actualPrice},
                             {"lvl", e.lvl},
                             {"actualProd", e.actualProd},
                             {"buildCostLvl", e.buildCostLvl},
                             {"tilesPackLvl", e.tilesPackLvl}});
        }
        // This replaces the whole object instead of merging into it, so keys put under "economy"
        // earlier are lost.
        st["economy"] = {{"coins", d->coins},
                         {"coins_max", d->coins_max},
                         {"crowns", d->crowns},
                         {"gems", d->gems},
                         {"archPoints", d->archPoints},
                         {"coinsPerMin", d->coinsPerMin},
                         {"builded_banks", d->builded_banks},
                         {"builded_tax_collectors", d->builded_tax_collectors},
                         {"buyed_tax_collectors", d->buyed_tax_collectors},
                         {"builded_archTowers", d->builded_archTowers},
                         {"buildingsUnlocked_count", d->buildingsUnlocked_count},
                         {"types", std::move(types)},
                         {"hexTiles", std::move(tiles)}};
    }
}

void AddShop(json& st) {
    // The check keeps the "shop" key out of the answer when there is no panel; without it
    // ShopState would leave an empty object there.
    if (UI_Panel_AddCards::Instance()) st["shop"] = ShopState();
}

}  // namespace runner_state

}  // namespace orvale
