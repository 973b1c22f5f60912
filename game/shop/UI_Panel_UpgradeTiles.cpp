/*
 * Fills the upgrade view for a single catalogue entry. SetWindow reads the current id, writes the
 * entry's name and passes the id on to three cards, numbered 0 to 2. The id must be set before
 * that call, and a language change repeats it.
 */
#include "game/shop/UI_Panel_UpgradeTiles.h"

#include "game/economy/DataContainer.h"
#include "game/lang/Texts.h"
#include "game/shop/UI_Card_Upgrade.h"
#include "platform/services/Log.h"
#include "platform/ui/Text.h"

UI_Panel_UpgradeTiles* UI_Panel_UpgradeTiles::instance = nullptr;

void UI_Panel_UpgradeTiles::Awake() {
    instance = this;
    languageSub_ = eng::Subscription(lang::Texts::Get().changed, [this](lang::Language) {
        // Null until the first SetWindow, so nothing has been filled that would need the new
        // language.
        if (dataC) SetWindow();
    });
}

void UI_Panel_UpgradeTiles::OnDestroy() {
    languageSub_.Reset();
    if (instance == this) instance = nullptr;
}

void UI_Panel_UpgradeTiles::SetWindow() {
    if (!dataC) dataC = DataContainer::Instance();
    if (!dataC || id < 0 || size_t(id) >= dataC->buildingsList.size()) {
        eng::Log::Error("upgrades: no catalogue entry " + std::to_string(id));
        return;
    }
    if (text_subtitle) text_subtitle->text = dataC->buildingsList[size_t(id)].ShownName();
    if (card_0) card_0->SetCard(id, 0);
    if (card_1) card_1->SetCard(id, 1);
    if (card_2) card_2->SetCard(id, 2);
}

void UI_Panel_UpgradeTiles::Openpanel(int32_t _id) {
    id = _id;
    SetWindow();
}
