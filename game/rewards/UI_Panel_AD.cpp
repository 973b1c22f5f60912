/*
 * Shows an arch-point offer whose button becomes touchable only after a wait. Opening fills in the
 * amount and starts a routine that swaps the waiting look for the ready one; collecting then hands
 * the placement to the ads controller. The button's interactable flag carries the state between
 * these steps.
 */
#include "game/rewards/UI_Panel_AD.h"

#include "game/economy/DataContainer.h"
#include "game/economy/IntegerSystem.h"
#include "game/rewards/Ads_Controller.h"
#include "game/ui/UI_LoadingAnimDots.h"
#include "platform/core/GameObject.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

UI_Panel_AD* UI_Panel_AD::instance = nullptr;

void UI_Panel_AD::OpenPanel() {
    if (!dataC) dataC = DataContainer::Instance();
    if (!adsC) adsC = Ads_Controller::Instance();
    UI_PanelShell::OpenPanel();
    SetPanel();
}

void UI_Panel_AD::SetPanel() {
    if (text_reward) text_reward->text = IntegerSystem::Double_ShortFormat(reward, "archPoint", false, false);
    ShowReady(false);  // the waiting look until the button is set up
    // A routine left from an earlier opening would end its wait sooner and make the button ready
    // too early.
    setUp_.Stop();
    buttonCoroutineStarted = true;
    if (isActiveAndEnabled()) setUp_ = eng::StartRoutine(this, ButtonSetUp());
}

eng::Routine UI_Panel_AD::ButtonSetUp() {
    co_await eng::Seconds{kButtonSetUpSeconds};
    ShowReady(true);
    buttonCoroutineStarted = false;
}

void UI_Panel_AD::ShowReady(bool _ready) {
    if (button_ad) button_ad->interactable = _ready;
    if (animDots) animDots->SetShown(!_ready);
    if (icon_watch) icon_watch->SetActive(!_ready);
    if (text_free) text_free->gameObject()->SetActive(_ready);
}

void UI_Panel_AD::ClosePanel() {
    UI_PanelShell::ClosePanel();
    buttonCoroutineStarted = false;
}

void UI_Panel_AD::CollectButton() {
    if (!opened || (button_ad && !button_ad->interactable)) return;
    if (!adsC) adsC = Ads_Controller::Instance();
    // Cleared before the request, so a second tap on the button stops at the check above until
    // ButtonSetUp runs again.
    if (button_ad) button_ad->interactable = false;
    if (adsC) adsC->InstantReward("archPoints");
}
