/*
 * Works out what the island earned while the player was away and offers it as a plain collect or a
 * multiplied offer. SetWindow combines the coin rate, balance and cap from DataContainer with the
 * absence from SavingScript and leaves the results in reward, reward_all and reward_ad.
 * ButtonCollect pays the stored reward, so SetWindow must have run before it; ButtonAD passes the
 * offer on to Ads_Controller. Both buttons share canClick, and closing goes through UI_Windows.
 */
#include "game/rewards/UI_Panel_Welcome.h"

#include <algorithm>
#include <cmath>

#include "game/economy/DataContainer.h"
#include "game/economy/IntegerSystem.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/lang/Texts.h"
#include "game/persistence/SavingScript.h"
#include "game/rewards/Ads_Controller.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/feedback/Feedback.h"
#include "platform/render/model/ParticleSystem.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

UI_Panel_Welcome* UI_Panel_Welcome::instance = nullptr;

namespace {

void HideThroughManager() {
    if (UI_Windows* w = UI_Windows::Instance()) w->Welcome_Panel_Hide();
}

// Whole coins, as the coin counter shows them (IntegerSystem::Whole).
std::string F(double amount) { return IntegerSystem::Balance_LargeFormat(amount, "coin"); }

void Show(eng::Text* t, bool on) {
    if (t) t->gameObject()->SetActive(on);
}

void Play(const std::string& name) {
    eng::Feedback& fb = eng::Feedback::Default();
    if (fb.Has(name)) fb.Play(name);
}

}  // namespace

void UI_Panel_Welcome::Awake() {
    instance = this;
    Register(PanelId::welcome);
    // A language change rewrites the labels of a visible panel. relabelOnly_ keeps SetWindow from
    // restarting the offer button's one-second wait, which would disable a button that is already
    // ready.
    languageSub_ = eng::Subscription(lang::Texts::Get().changed, [this](lang::Language) {
        if (!gameObject()->activeInHierarchy()) return;
        relabelOnly_ = true;
        SetWindow();
        relabelOnly_ = false;
    });
}

void UI_Panel_Welcome::OnDestroy() {
    // The subscription's callback holds this object, so it is dropped before the rest is torn
    // down.
    languageSub_.Reset();
    Unregister();
    // Another panel may have taken over the instance by now; its pointer must stay.
    if (instance == this) instance = nullptr;
}

void UI_Panel_Welcome::LookUpReferences() {
    if (!dataC) dataC = DataContainer::Instance();
    if (!savingScript) savingScript = SavingScript::Instance();
    if (!ui_popupController) ui_popupController = UI_ResourcesPopupController::Instance();
}

double UI_Panel_Welcome::OfflineIncome(double _coinsPerMin, int32_t _seconds, int32_t _bonusSeconds) {
    const int64_t d = std::max<int64_t>(_seconds, 0);
    // The absence is raised to at least 0 first, because std::clamp needs its lower bound not to
    // exceed the upper one.
    const int64_t x = std::clamp<int64_t>(_bonusSeconds, 0, d);
    // Less than a minute away, including a clock set back, still pays one full minute. From there
    // whole minutes count: 150 s with no bonus time pays two.
    if (d < 60) return _coinsPerMin;
    double a = _coinsPerMin * double(x / 60);
    if (d - x >= 1) a += _coinsPerMin * double((d - x) / 60);
    return a;
}

std::string UI_Panel_Welcome::RateText(double _coinsPerMin, int32_t _seconds) {
    const int64_t d = std::max<int64_t>(_seconds, 0);
    std::string away;
    if (d < 60) {
        away = lang::T("welcome.awayUnderMinute");
    } else {
        // Two units at most are shown and the rest is cut off: 93784 s is 1 day, 2 hours and 3
        // minutes, and reads as 1 day and 2 hours.
        const int64_t days = d / 86400, hours = d % 86400 / 3600, minutes = d % 3600 / 60;
        if (days > 0) away = lang::Fill(lang::T("welcome.awayDays"), {std::to_string(days), std::to_string(hours)});
        else if (hours > 0)
            away = lang::Fill(lang::T("welcome.awayHours"), {std::to_string(hours), std::to_string(minutes)});
        else away = lang::Fill(lang::T("welcome.awayMinutes"), {std::to_string(minutes)});
    }
    return lang::Fill(lang::T("welcome.rate"), {away, F(_coinsPerMin)});
}

void UI_Panel_Welcome::OpenPanel() {
    UI_PanelShell::OpenPanel();
    LookUpReferences();
    FeedbackShowWindow();
    SetWindow();
}

void UI_Panel_Welcome::SetWindow() {
    LookUpReferences();
    const double c = dataC ? dataC->coinsPerMin : 0;
    const double coins = dataC ? dataC->coins : 0;
    const double coinsMax = dataC ? dataC->coins_max : 0;
    const int32_t mult = dataC ? dataC->welcomeBonusAdMultiplier : 3;
    const int32_t d = savingScript ? savingScript->secondsDifference : 0;
    const double a =
        OfflineIncome(c, d, Ads_Controller::Instance() ? Ads_Controller::Instance()->offlineTimeWithx2Bonus : 0);

    // reward may be lowered to the room left under the cap, while reward_all keeps the full income
    // for display. With 900 coins, a cap of 1000 and an income of 250, reward becomes 100,
    // reward_all stays 250 and a multiplier of 3 makes reward_ad 300.
    reward = reward_all = a;
    if (text_rate) text_rate->text = RateText(c, d);
    const bool over = a + coins > coinsMax;
    const double r = over ? coinsMax - coins : a;
    // A balance already above the cap gives negative room, which counts as none.
    const double capped = r < 0 ? 0 : r;
    if (over || r < 0) reward = capped;
    reward_ad = capped * mult;

    // Written as a negation so that NaN lands here too. There is nothing to collect, so the offer
    // is hidden and the collect button just closes the panel.
    if (!(capped > 0)) {
        if (button_ad) button_ad->gameObject()->SetActive(false);
        if (text_reward) {
            text_reward->text = lang::T(kNoRoomText);
            Show(text_reward, true);
        }
        if (text_reward_all) text_reward_all->text = F(reward_all);
        if (text_collect_only) text_collect_only->text = lang::T(kOk);
        return;
    }
    if (button_ad) button_ad->gameObject()->SetActive(true);
    std::string begin = lang::T(kCollect);
    if (reward < reward_all) {
        if (text_reward) text_reward->text = lang::T(kRoomText) + F(reward);
        Show(text_reward, true);
        begin = lang::T(kCollectOnly);
    } else {
        Show(text_reward, false);
    }
    if (text_collect_only) text_collect_only->text = begin + F(reward);
    if (text_button_ad)
        text_button_ad->text = lang::Fill(lang::T("welcome.offer"), {std::to_string(mult), F(reward_ad)});
    if (text_reward_all) text_reward_all->text = F(reward_all);
    if (relabelOnly_) return;
    // A wait left from an earlier call is stopped first; two routines would switch the same button
    // and icons against each other.
    buttonSetUp_.Stop();
    buttonSetUp_ = eng::StartRoutine(this, ButtonSetUp());
}

eng::Routine UI_Panel_Welcome::ButtonSetUp() {
    // The flag is set for the length of the wait. A routine stopped halfway never reaches the line
    // that clears it, so ClosePanel clears it as well.
    buttonCoroutineStarted = true;
    // Before the offer is ready: a waiting look.
    if (button_ad) button_ad->interactable = false;
    if (animDots) animDots->SetActive(true);
    if (icon_watch) icon_watch->SetActive(true);
    Show(text_free, false);
    co_await eng::Seconds{1.0f};
    if (button_ad) button_ad->interactable = true;
    if (animDots) animDots->SetActive(false);
    if (icon_watch) icon_watch->SetActive(false);
    Show(text_free, true);
    buttonCoroutineStarted = false;
}

// One second is longer than the 0.6 s before ButtonCollect hides the panel, so the same income
// cannot be collected twice in that time.
void UI_Panel_Welcome::BlockButtons() {
    canClick = false;
    eng::Invoke(
        this, "UnblockButtons", [this] { canClick = true; }, 1.0f);
}

void UI_Panel_Welcome::ButtonCollect() {
    if (!canClick) return;
    BlockButtons();
    if (reward > 0) {
        eng::Invoke(
            this, "HidePanel", [] { HideThroughManager(); }, 0.6f);
        // The coins start from the full-income label, or from the origin when the scene has none.
        eng::Vec2 from{0, 0};
        if (text_reward_all) {
            const eng::Vec3 p = text_reward_all->transform().position();
            from = {p.x, p.y};
        }
        // The coins fly to their counter and are added on arrival; without the effect in the
        // scene they are added at once.
        if (UI_ResourcesPopupController* c = UI_ResourcesPopupController::Instance())
            c->PopupsEffectCoroutine(0, reward, from, "coins_h");
        else if (DataContainer* d = DataContainer::Instance()) d->AddCoins(reward);
        if (particle_collect) particle_collect->Play();
    } else {
        HideThroughManager();
    }
    Play(feedback_button_collect_active);
}

void UI_Panel_Welcome::ButtonAD() {
    if (!canClick) return;
    // The placement alone is passed, not an amount. The click block comes after the call and
    // applies even when there is no controller.
    if (Ads_Controller* ads = Ads_Controller::Instance()) ads->InstantReward("offline");
    BlockButtons();
    Play(feedback_button_ad_active);
}

bool UI_Panel_Welcome::Shown() const {
    // With a canvas group the alpha decides, so an active panel faded to 0 counts as not shown.
    const auto* g = gameObject()->GetComponent<eng::CanvasGroup>();
    return g ? g->alpha > 0 : gameObject()->activeInHierarchy();
}

void UI_Panel_Welcome::ClosePanel() {
    UI_PanelShell::ClosePanel();
    FeedbackCloseWindow();
    buttonCoroutineStarted = false;
}

void UI_Panel_Welcome::FeedbackShowWindow() { Play(feedback_openWindow); }

void UI_Panel_Welcome::FeedbackCloseWindow() { Play(feedback_closeWindow); }
