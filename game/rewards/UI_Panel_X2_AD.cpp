/*
 * Draws the ladder of doubled-income steps and requests the reward of the one whose turn it is.
 * The level lives in the ads controller: SetPanel draws the steps from it as taken, waiting or
 * later, and a repeating routine makes the current one ready about a second afterwards. A claim in
 * the reward panel raises the level and calls SetPanel again; the routine, still running, then
 * picks up the next step.
 */
#include "game/rewards/UI_Panel_X2_AD.h"

#include <algorithm>

#include "game/economy/DataContainer.h"
#include "game/rewards/Ads_Controller.h"
#include "game/ui/UI_LoadingAnimDots.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

UI_Panel_X2_AD* UI_Panel_X2_AD::instance = nullptr;

namespace {

void Show(eng::GameObject* _o, bool _on) {
    if (_o) _o->SetActive(_on);
}

}  // namespace

int32_t UI_Panel_X2_AD::Level() const {
    const Ads_Controller* a = ads_controller ? ads_controller : Ads_Controller::Instance();
    // The result can be kSteps itself, meaning that the ladder is finished, so it must be checked
    // before it is used as an index. Without a controller the level is 0.
    return a ? std::clamp(a->revX2Lvl, 0, kSteps) : 0;
}

void UI_Panel_X2_AD::OpenPanel() {
    if (!dataC) dataC = DataContainer::Instance();
    if (!ads_controller) ads_controller = Ads_Controller::Instance();
    UI_PanelShell::OpenPanel();
    SetPanel();
}

void UI_Panel_X2_AD::SetDots(int _i, bool _on) {
    if (UI_LoadingAnimDots* d = animsDots[size_t(_i)]) d->SetShown(_on);
}

void UI_Panel_X2_AD::SetWatch(int _i, bool _shown, int _sprite) {
    if (eng::Image* watch = icons_watch[size_t(_i)]) {
        watch->gameObject()->SetActive(_shown);
        watch->sprite = _sprite;
    }
}

void UI_Panel_X2_AD::SetPanel() {
    if (!ads_controller) ads_controller = Ads_Controller::Instance();
    const int32_t L = Level();
    if (slider_time && ads_controller) slider_time->SetValue(float(ads_controller->timer_rev_x2_ad));
    for (int i = 0; i < kSteps; ++i) {
        const size_t s = size_t(i);
        // Taken steps show their mark, the step whose turn it is its waiting dots, later steps the
        // greyed icon.
        Show(icons_claimed[s], i < L);
        SetDots(i, i == L);
        SetWatch(i, i > L, i > L ? sprite_icon_watch_d : sprite_icon_watch_e);
        if (texts_free[s]) texts_free[s]->gameObject()->SetActive(false);
        // Each redraw locks the buttons, the current step's included; CheckRoutine is what unlocks
        // that one.
        if (buttons_AD[s]) buttons_AD[s]->interactable = false;
    }
    // One routine serves the whole time the panel is open: after a claim the flag is still set,
    // and the running loop takes care of the new step.
    if (!adcoroutineStarted && isActiveAndEnabled()) check_ = eng::StartRoutine(this, CheckRoutine());
}

eng::Routine UI_Panel_X2_AD::CheckRoutine() {
    adcoroutineStarted = true;
    for (;;) {
        co_await eng::Seconds{1.0f};
        // Tested after the wait, since ClosePanel may have cleared the flag in the meantime.
        if (!adcoroutineStarted) co_return;
        const int32_t L = Level();
        // At level 5 no step is left, and indexing with it would run past the arrays. The loop
        // keeps idling until the panel closes.
        if (L > kSteps - 1) continue;
        const size_t s = size_t(L);
        if (buttons_AD[s]) buttons_AD[s]->interactable = true;
        SetDots(L, false);
        SetWatch(L, false, sprite_icon_watch_e);
        if (texts_free[s]) texts_free[s]->gameObject()->SetActive(true);
    }
}

void UI_Panel_X2_AD::WatchAD(int32_t _id) {
    // Only the current step is accepted: at level 2 the ids 0, 1, 3 and 4 are refused.
    if (!opened || _id < 0 || _id >= kSteps || _id != Level()) return;
    eng::Button* b = buttons_AD[size_t(_id)];
    if (b && !b->interactable) return;
    if (b) b->interactable = false;  // one request per step
    eng::Feedback& fb = eng::Feedback::Default();
    if (fb.Has(feedbacks_buttons_ad[size_t(_id)])) fb.Play(feedbacks_buttons_ad[size_t(_id)]);
    if (!ads_controller) ads_controller = Ads_Controller::Instance();
    if (ads_controller) ads_controller->InstantReward("rev_x2_" + std::to_string(_id));
}

void UI_Panel_X2_AD::ClosePanel() {
    if (adcoroutineStarted) {
        const int32_t L = Level();
        // A finished ladder has no current step, so there are no dots to hide.
        if (L <= kSteps - 1) SetDots(L, false);
        adcoroutineStarted = false;
        check_.Stop();  // ends now rather than at its next step
    }
    UI_PanelShell::ClosePanel();
}
