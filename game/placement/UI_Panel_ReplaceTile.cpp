/*
 * Runs the panel that asks for gems to replace a lifted tile. Opening it colours the button by the
 * current balance; confirming takes the price and has the builder accept the replacement, while
 * closing has it cancelled. Both ways out go through UI_Windows when there is one and otherwise
 * straight to ClosePanel, whose flag tells them apart.
 */
#include "game/placement/UI_Panel_ReplaceTile.h"

#include "game/economy/DataContainer.h"
#include "game/economy/IntegerSystem.h"
#include "game/placement/HexTilesBuilder.h"
#include "game/ui/UI_Windows.h"
#include "platform/feedback/Feedback.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

UI_Panel_ReplaceTile* UI_Panel_ReplaceTile::instance = nullptr;

void UI_Panel_ReplaceTile::Awake() {
    instance = this;
    Register(PanelId::replaceTile);
}

void UI_Panel_ReplaceTile::OnDestroy() {
    Unregister();
    if (instance == this) instance = nullptr;
}

void UI_Panel_ReplaceTile::Start() {
    if (!dataC) dataC = DataContainer::Instance();
}

void UI_Panel_ReplaceTile::OpenPanel() {
    if (!dataC) dataC = DataContainer::Instance();
    panelOpened = true;
    UI_PanelShell::OpenPanel();
    eng::Feedback::Default().Play(feedback_openWindow);
    SetWindow();
}

void UI_Panel_ReplaceTile::SetWindow() {
    if (!dataC) return;
    // A balance equal to the price is enough, the same rule as in Button_ResetTile.
    buttonActive = dataC->gems >= double(price);
    if (img_button_reset) img_button_reset->color = buttonActive ? color_button_active : color_button_inactive;
    if (text_reset) text_reset->color = buttonActive ? dataC->color_text_active : dataC->color_text_inactive;
    if (text_price) text_price->text = IntegerSystem::Double_ShortFormat(double(price), "gem", true, true);
}

void UI_Panel_ReplaceTile::Button_ResetTile() {
    if (!dataC) dataC = DataContainer::Instance();
    // Only once per lifted tile: the panel stays visible for a second while it closes.
    if (!panelOpened || !dataC) return;
    HexTilesBuilder* builder = HexTilesBuilder::Instance();
    if (!builder || !builder->replaceMode()) return;
    // The balance is compared afresh, since buttonActive only holds the result of the last
    // SetWindow.
    if (dataC->gems < double(price)) {
        eng::Feedback::Default().Play(feedback_button_inactive);
        return;
    }
    dataC->RemoveGems(price);
    eng::Feedback::Default().Play(feedback_button_active);
    builder->AcceptReplaceBuilding();
    if (UI_Windows* w = UI_Windows::Instance()) w->ReplaceTile_Panel_Hide(false);
    else ClosePanel(false);
}

void UI_Panel_ReplaceTile::Button_Close() {
    if (!panelOpened) return;
    if (UI_Windows* w = UI_Windows::Instance()) w->ReplaceTile_Panel_Hide(true);
    else ClosePanel(true);
}

void UI_Panel_ReplaceTile::ClosePanel(bool _cancelReplaceBuilding) {
    // Cleared first, so that further taps on either button do nothing while the panel is still
    // visible.
    panelOpened = false;
    UI_PanelShell::ClosePanel();
    // The panel's own closing plays after a confirmation too, while the manager's second runs.
    eng::Feedback::Default().Play(feedback_closeWindow);
    // After a confirmation the builder has already accepted the replacement, so it must not be
    // cancelled as well.
    if (!_cancelReplaceBuilding) return;
    eng::Feedback::Default().Play(feedback_exitButton);
    if (HexTilesBuilder* b = HexTilesBuilder::Instance()) b->CancelReplaceBuilding();
}
