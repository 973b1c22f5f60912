/*
 * Fills the shop's buttons for catalogue entries and carries out taps on them: buying a tile pack
 * for coins or gems, or opening a locked type for crowns. SetButton sets `unlocked`, which the tap
 * handlers go by, so it has to run before a tap and again after an unlock. The unlock value in
 * DataContainer drives the display: 0 is locked, 1 is open, 2 is a bonus entry that is open only
 * while the type it depends on has value 1. A purchase checks the balance, hands the pack to the
 * shop panel, charges, and then works out the next price.
 */
#include "game/shop/UI_Button_AddCards.h"

#include <algorithm>
#include <cmath>

#include "game/economy/DataContainer.h"
#include "game/economy/IntegerSystem.h"
#include "game/guidance/UI_Tutorial.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/lang/Texts.h"
#include "game/progression/SystemAchievements.h"
#include "game/progression/UI_Panel_Quest.h"
#include "game/shop/UI_Panel_AddCards.h"
#include "game/ui/UI_Panel_Notifications.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/services/Log.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Prices show as they are charged: whole units (IntegerSystem::Whole).
std::string Price(double _amount, Data_Building::Currency _currency) {
    return IntegerSystem::Price_ShortFormat(_amount, Data_Building::CurrencyName(_currency));
}

}  // namespace

// ---------------------------------------------------------------- shared part

void UI_Button_AddCards_Base::LookUpReferences() {
    // Only empty pointers are filled, so a reference set beforehand stays, and one whose
    // Instance() was still null is tried again on the next call. Methods that use these pointers
    // without calling this (ShowMissing, PackSize, UnlockedValue) depend on their caller having
    // done so.
    if (!dataC) dataC = DataContainer::Instance();
    if (!ui_panel_addCards) ui_panel_addCards = UI_Panel_AddCards::Instance();
    if (!panel_hud) panel_hud = UI_Panel_HUD::Instance();
    if (!panel_quests) panel_quests = UI_Panel_Quest::Instance();
    if (!ui_windows) ui_windows = UI_Windows::Instance();
    if (!panel_notifications) panel_notifications = UI_Panel_Notifications::Instance();
    if (!tutorial) tutorial = UI_Tutorial::Instance();
}

void UI_Button_AddCards_Base::Show(eng::GameObject* _obj, bool _on) {
    if (_obj) _obj->SetActive(_on);
}

void UI_Button_AddCards_Base::Show(eng::Text* _text, bool _on) {
    // Switches the text's whole game object, so whatever else hangs on that object goes with it.
    if (_text) _text->gameObject()->SetActive(_on);
}

int32_t UI_Button_AddCards_Base::UnlockCost() {
    LookUpReferences();
    // The cost table is checked by its own size, as it may be shorter than the catalogue.
    if (!dataC || id < 0 || size_t(id) >= dataC->buildings_unlockCost.size()) return 0;
    return dataC->buildings_unlockCost[size_t(id)];
}

bool UI_Button_AddCards_Base::CanUnlock() {
    LookUpReferences();
    return dataC && IntegerSystem::CanPay(dataC->crowns, double(UnlockCost()));
}

// The currency's name completes the text key, so a currency passed in here needs its own
// "notice.notEnough." entry in the text tables.
void UI_Button_AddCards_Base::ShowMissing(int32_t _currency) {
    if (panel_notifications)
        panel_notifications->ShowNotificationKey(
            "notice.notEnough." + std::string(Data_Building::CurrencyName(Data_Building::Currency(_currency))));
}

void UI_Button_AddCards_Base::RefuseUnlock() {
    ShowMissing(int32_t(Data_Building::Currency::crown));
    if (!text_unlock_price) return;
    // A flash still running is stopped first. With taps at 0 s and 0.5 s, the first routine would
    // otherwise set the normal colour back at 0.8 s, in the middle of the second flash, which
    // lasts until 1.3 s.
    flash_.Stop();
    flash_ = eng::StartRoutine(this, FlashUnlockPrice());
}

eng::Routine UI_Button_AddCards_Base::FlashUnlockPrice() {
    // The text is not checked here: RefuseUnlock starts this routine only when the button has an
    // unlock price. If the routine is stopped during the wait, the last line does not run and the
    // price stays red until the next flash ends.
    text_unlock_price->color = color_unlock_price_refused;
    co_await eng::Seconds{kRefusedFlashSeconds};
    text_unlock_price->color = color_unlock_price;
}

std::string UI_Button_AddCards_Base::PackSize(int32_t _id) const {
    return ui_panel_addCards ? std::to_string(ui_panel_addCards->TilesInPack(_id)) : "";
}

int32_t UI_Button_AddCards_Base::UnlockedValue(int32_t _id) {
    // An entry outside the table counts as locked (0). The callers compare with 0, 1 and 2, so
    // these values must keep their meaning.
    if (!dataC || _id < 0 || size_t(_id) >= dataC->buildingsUnlocked.size()) return 0;
    return dataC->buildingsUnlocked[size_t(_id)];
}

int32_t UI_Button_AddCards_Base::BonusUnlockedValue(int32_t _id) {
    // The index is used without a check, so call this only for an entry that SetButtonCommon has
    // accepted. The bonus entry stores its type by kind; the kind's name is turned into a
    // catalogue id, and that id's unlock value is the result.
    const Data_Building& e = dataC->buildingsList[size_t(_id)];
    const int32_t typeId =
        DataContainer::ChangeBuildingNameToID(Data_Building::BonusBuildingTypeName(e.bonusBuildingType));
    if (typeId < 0) {
        // A bonus entry that names no type stays locked.
        eng::Log::Warning("shop: bonus entry " + std::to_string(_id) + " depends on no type; shown locked");
        return 0;
    }
    return UnlockedValue(typeId);
}

bool UI_Button_AddCards_Base::SetButtonCommon(int32_t _id) {
    LookUpReferences();
    // The id is stored before the check, so after a false result it may point outside the
    // catalogue. That is why the tap handlers test the range again.
    id = _id;
    if (gate) gate->nr2buttonID = _id;
    if (!dataC || _id < 0 || size_t(_id) >= dataC->buildingsList.size()) {
        eng::Log::Error("shop: button for catalogue entry " + std::to_string(_id) + ", which does not exist");
        return false;
    }
    // The price fields are worked out before they are read below; otherwise the button would show
    // the price from the last calculation, which may be several packs old.
    dataC->RecalculateTilesCost(_id);
    dataC->RecalculateResourcesNeededToBuyTiles(_id);
    const Data_Building& e = dataC->buildingsList[size_t(_id)];
    if (img_icon) img_icon->sprite = e.icon_ID;
    // The shop panel supplies the title when there is one; the entry's own name is the fallback.
    if (text_title) text_title->text = ui_panel_addCards ? ui_panel_addCards->TitleOf(_id) : e.ShownName();
    if (text_description) text_description->text = e.ShownDescription();
    if (text_price) text_price->text = Price(e.actualPrice, e.currency);
    return true;
}

bool UI_Button_AddCards_Base::CheckIfCanBuy() {
    LookUpReferences();
    if (!dataC || id < 0 || size_t(id) >= dataC->buildingsList.size()) return false;
    // For a locked entry the answer concerns the unlock, not the pack: true means the crowns
    // suffice, and nothing can be bought yet. ChooseGroup therefore tests `unlocked` once more
    // after this call.
    if (!unlocked) return CanUnlock();
    const Data_Building& e = dataC->buildingsList[size_t(id)];
    // An overflowing price ("TOO MUCH") is never affordable.
    switch (e.currency) {
        case Data_Building::Currency::coin: return IntegerSystem::CanPay(dataC->coins, e.actualPrice);
        case Data_Building::Currency::gem: return IntegerSystem::CanPay(dataC->gems, e.actualPrice);
        // Packs are sold for coins or gems only; an entry priced in another currency cannot be
        // bought.
        default: return false;
    }
}

// Every refusal comes before the first change to the game's data, so a tap that is turned down
// costs nothing and leaves the pack count as it was.
void UI_Button_AddCards_Base::ChooseGroup() {
    LookUpReferences();
    // Whatever sells nothing turns the tap down, so a tutorial waiting for this pack stays.
    auto refuse = [this] {
        if (gate) gate->Refuse();
    };
    if (!ui_panel_addCards || !ui_panel_addCards->panelOpened || !dataC || id < 0 ||
        size_t(id) >= dataC->buildingsList.size()) {
        refuse();
        return;
    }
    const Data_Building::Currency currency = dataC->buildingsList[size_t(id)].currency;
    if (!CheckIfCanBuy()) {
        refuse();
        // A locked type waits for crowns, whatever its packs cost.
        ShowMissing(int32_t(unlocked ? currency : Data_Building::Currency::crown));
        PlayBuyFeedback(false);
        return;
    }
    // Reached when the crowns would cover the unlock. Nothing is short, so no notice appears; this
    // part of the button sells packs, and unlocking belongs to the other control.
    if (!unlocked) {
        refuse();
        PlayBuyFeedback(false);
        return;
    }
    // The price on the button, from before this purchase.
    const double price = dataC->buildingsList[size_t(id)].actualPrice;
    // Read once before the panel takes the pack, so the choice of pack and the charge below follow
    // the same tutorial state even if the panel moves the tutorial on.
    const bool tutorialDone = ui_panel_addCards->InitTutorialDone() == 1;
    if (!tutorialDone && ui_panel_addCards->TutNr() == 2) {
        // The tutorial's pack: houses only.
        if (id != 0) {
            refuse();
            PlayBuyFeedback(false);
            return;
        }
        ui_panel_addCards->ChooseGroup(0);
    } else {
        // Entry 12 is counted separately, in addition to the pack count that is raised below for
        // whichever entry was bought.
        if (id == 12) dataC->buyed_tax_collectors += 1;
        ui_panel_addCards->ChooseGroup(id);
    }
    if (currency == Data_Building::Currency::coin) {
        // Coin packs are free until the tutorial is done, though the balance check above still
        // applies to them. Gem packs are charged in either case.
        if (tutorialDone) dataC->RemoveCoins(IntegerSystem::Charge(dataC->coins, price));
    } else if (currency == Data_Building::Currency::gem) {
        dataC->RemoveGems(IntegerSystem::Charge(dataC->gems, price));
    }
    Data_Building& e = dataC->buildingsList[size_t(id)];
    // The pack count goes up only after the charge, and the recalculation follows it. The saved
    // `price` is what the player saw and paid; from here on `actualPrice` belongs to the next
    // pack.
    e.buyedPacks += 1;
    dataC->RecalculateResourcesNeededToBuyTiles(id);
    dataC->RecalculateTilesCost(id);
    if (text_price) text_price->text = Price(e.actualPrice, e.currency);
    if (text_title) text_title->text = ui_panel_addCards->TitleOf(id);
    dataC->RecalculateResourcesNeededToBuyTiles(id);
    // The mark was last worked out with the old price.
    ui_panel_addCards->ShowOrHideExMarkLabel();
    PlayBuyFeedback(true);
}

// Does no checks of its own: the callers make sure that the data exists, the id is in the
// catalogue, the entry's value is 0 and the crowns cover the cost.
void UI_Button_AddCards_Base::Unlock() {
    const int32_t cost = UnlockCost();
    if (size_t(id) < dataC->buildingsUnlocked.size()) dataC->buildingsUnlocked[size_t(id)] = 1;
    // Types may be unlocked in any order: the count keeps the highest type unlocked, so unlocking
    // an earlier type after a later one takes nothing back.
    dataC->buildingsUnlocked_count = std::max(dataC->buildingsUnlocked_count, id);
    if (SystemAchievements* a = SystemAchievements::Instance()) a->Check_UnlockTiles(id);
    // Has to follow the write to buildingsUnlocked, because SetButton reads that value to draw the
    // open state and to set `unlocked`.
    SetButton(id);
    dataC->RemoveCrowns(cost);
    // Only normal types get a line in the HUD; special and bonus entries are skipped.
    if (dataC->buildingsList[size_t(id)].buildingType == Data_Building::BuildingType::normal && panel_hud)
        panel_hud->AddOrUpdateResourceTxt(id);
    if (panel_quests) panel_quests->SetHUDTexts();
}

// ---------------------------------------------------------------- normal type

void UI_Button_AddCards_normal::SetMainBackground(bool _active) {
    if (!img_background_main) return;
    img_background_main->sprite = _active ? sprite_background_main_active : sprite_background_main_inactive;
    img_background_main->color = _active ? color_background_main_active : color_background_main_inactive;
}

void UI_Button_AddCards_normal::SetUnlockBackground(bool _active) {
    if (!img_background_upgrade_unlock) return;
    img_background_upgrade_unlock->sprite =
        _active ? sprite_background_upgrade_unlock_active : sprite_background_upgrade_unlock_inactive;
    img_background_upgrade_unlock->color =
        _active ? color_background_upgrade_unlock_active : color_background_upgrade_unlock_inactive;
}

// Redraws the button for one of three states. Objects are switched both on and off, since the same
// button can pass from locked to open while the shop is showing.
void UI_Button_AddCards_normal::SetButton(int32_t _id) {
    if (!SetButtonCommon(_id)) return;
    const int32_t v = UnlockedValue(_id);
    auto colours = [this](bool _active) {
        const eng::Color c = _active ? color_txt_active : color_txt_inactive;
        if (text_price) text_price->color = c;
        if (text_nrOfTiles) text_nrOfTiles->color = c;
    };
    const std::string packSize = PackSize(_id);
    if (v == 0) {
        unlocked = false;
        Show(img_lock, true);
        Show(img_icon ? img_icon->gameObject() : nullptr, false);
        Show(label_unlock, true);
        Show(label_upgrade, false);
        if (text_nrOfTiles) text_nrOfTiles->text = packSize;
        if (text_unlock_price) {
            text_unlock_price->text = Price(UnlockCost(), Data_Building::Currency::crown);
            Show(text_unlock_price, true);
        }
        SetMainBackground(false);
        // The two parts are lit independently: the buying part stays grey while the type is
        // locked, but the unlock part lights up as soon as the crowns suffice.
        SetUnlockBackground(CanUnlock());
        Show(text_description, false);
        colours(false);
    } else if (v == 1) {
        unlocked = true;
        Show(img_lock, false);
        Show(img_icon ? img_icon->gameObject() : nullptr, true);
        Show(label_unlock, false);
        Show(label_upgrade, true);
        if (text_nrOfTiles) text_nrOfTiles->text = packSize;
        SetMainBackground(true);
        SetUnlockBackground(true);
        Show(text_description, false);
        colours(true);
    } else if (v == 2) {
        // A bonus entry has neither an unlock nor an upgrade label. Lock, icon, background and
        // text colours all follow the type it depends on, and the description is shown in both
        // cases.
        const bool available = BonusUnlockedValue(_id) == 1;
        unlocked = available;
        Show(img_lock, !available);
        Show(img_icon ? img_icon->gameObject() : nullptr, available);
        Show(label_unlock, false);
        Show(label_upgrade, false);
        if (text_nrOfTiles) text_nrOfTiles->text = PackSize(_id);
        Show(text_unlock_price, false);
        SetMainBackground(available);
        Show(text_description, true);
        colours(available);
    }
}

void UI_Button_AddCards_normal::PlayBuyFeedback(bool _active) {
    eng::Feedback::Default().Play(_active ? feedback_button_m_active : feedback_button_m_inactive);
}

void UI_Button_AddCards_normal::UnlockUpgradeButton() {
    LookUpReferences();
    if (!ui_panel_addCards || !ui_panel_addCards->panelOpened || !dataC) return;
    if (id < 0 || size_t(id) >= dataC->buildingsList.size()) return;
    if (unlocked) {
        if (ui_windows) ui_windows->UpgradeTiles_Panel_Show(id);
        return;
    }
    // Only a locked type is bought open; a bonus entry waits for its type.
    if (UnlockedValue(id) != 0 || !CanUnlock()) {
        eng::Feedback::Default().Play(feedback_button_u_inactive);
        // With value 0 the crowns are what is missing, so the notice and the red flash appear. A
        // waiting bonus entry (value 2) gets the sound alone, since crowns would not open it.
        if (UnlockedValue(id) == 0) RefuseUnlock();
        return;
    }
    Unlock();
    eng::Feedback::Default().Play(feedback_button_u_active);
}

// ---------------------------------------------------------------- special and bonus types

void UI_Button_AddCards::SetBackground(bool _active) {
    if (!img_background) return;
    img_background->sprite = _active ? sprite_background_active : sprite_background_inactive;
    img_background->color = _active ? color_background_active : color_background_inactive;
}

void UI_Button_AddCards::SetButton(int32_t _id) {
    if (!SetButtonCommon(_id)) return;
    // The profit lines belong to entry 14 alone and are hidden for the others.
    Show(text_profit, _id == 14);
    Show(text_profit_desc, _id == 14);
    Show(label_upgrade, false);
    const int32_t v = UnlockedValue(_id);
    auto colours = [this](bool _active) {
        const eng::Color c = _active ? color_txt_active : color_txt_inactive;
        if (text_price) text_price->color = c;
        if (text_nrOfTiles) text_nrOfTiles->color = c;
    };
    if (v == 0) {
        unlocked = false;
        Show(img_lock, true);
        Show(img_icon ? img_icon->gameObject() : nullptr, false);
        Show(label_unlock, true);
        if (text_nrOfTiles) text_nrOfTiles->text = PackSize(_id);
        if (text_unlock_price) {
            text_unlock_price->text = Price(UnlockCost(), Data_Building::Currency::crown);
            Show(text_unlock_price, true);
        }
        SetBackground(false);
        Show(text_description, false);
        colours(false);
    } else if (v == 1 || v == 2) {
        // Value 1 settles the matter without calling BonusUnlockedValue, which is meant for bonus
        // entries and would log a warning for an entry that names no type.
        const bool available = v == 1 || BonusUnlockedValue(_id) == 1;
        unlocked = available;
        Show(img_lock, !available);
        Show(img_icon ? img_icon->gameObject() : nullptr, available);
        Show(label_unlock, false);
        if (text_nrOfTiles) text_nrOfTiles->text = PackSize(_id);
        if (v == 2) Show(text_unlock_price, false);
        SetBackground(available);
        Show(text_description, true);
        colours(available);
    }
}

void UI_Button_AddCards::PlayBuyFeedback(bool _active) {
    eng::Feedback::Default().Play(_active ? feedback_button_active : feedback_button_inactive);
}

void UI_Button_AddCards::UnlockButton() {
    LookUpReferences();
    if (!ui_panel_addCards || !ui_panel_addCards->panelOpened || !dataC) return;
    if (id < 0 || size_t(id) >= dataC->buildingsList.size()) return;
    // Only a locked entry is bought open; a bonus entry waits for its type.
    if (unlocked || UnlockedValue(id) != 0) return;
    if (!CanUnlock()) {
        RefuseUnlock();
        return;
    }
    Unlock();
}
