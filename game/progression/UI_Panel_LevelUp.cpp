/*
 * Carries a resource's level-up from the tap on its label to the payout. The tap stores the
 * resource and its reward, opening copies them into the shown values, and either button then
 * raises the level through RaiseLevel. Collecting pays the crowns here, while the offer button
 * only raises an event that the offers controller answers. Both buttons share one lock, canClick,
 * so a single opening cannot be cashed in twice by quick taps.
 */
#include "game/progression/UI_Panel_LevelUp.h"

#include "game/hud/UI_Label_Resource.h"

#include "game/economy/DataContainer.h"
#include "game/economy/IntegerSystem.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/lang/Texts.h"
#include "game/progression/SystemAchievements.h"
#include "game/progression/UI_Panel_Quest.h"
#include "game/ui/UI_LoadingAnimDots.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

UI_Panel_LevelUp* UI_Panel_LevelUp::instance = nullptr;

namespace {
void Play(const std::string& _name) {
    if (!_name.empty()) eng::Feedback::Default().Play(_name);
}
}  // namespace

eng::Event<> UI_Panel_LevelUp::doubledRewardAsked;

void UI_Panel_LevelUp::Awake() {
    instance = this;
    Register(PanelId::levelUp);
    // A resource label that is tapped when full opens this panel for its resource.
    labelSub_ = eng::Subscription(UI_Label_Resource::levelUpTapped, [this](const UI_Label_Resource& _label) {
        // The handler only stores the data; it has to be in place before Openpanel runs, because
        // SetTexts copies it into the shown values.
        idOfLabel = _label.id;
        reward = UI_Label_Resource::LevelUpReward(_label.Level());
        id = _label.id;
    });
    // Closed or open, the panel's texts follow the language: a closed panel may still be on its
    // way out, and it opens with whatever it last showed.
    languageSub_ = eng::Subscription(lang::Texts::Get().changed, [this](lang::Language) { SetTexts(); });
}

void UI_Panel_LevelUp::OnDestroy() {
    labelSub_.Reset();
    languageSub_.Reset();
    Unregister();
    // Cleared only while it still points here, so a panel that has since taken over stays
    // registered as the instance.
    if (instance == this) instance = nullptr;
}

void UI_Panel_LevelUp::Bind() {
    // Fills in only the pointers that are still null, so ones already set are kept, and later
    // calls can pick up objects that did not exist at the first try.
    if (!dataC) dataC = DataContainer::Instance();
    if (!ui_popupController) ui_popupController = UI_ResourcesPopupController::Instance();
    if (!panel_quest) panel_quest = UI_Panel_Quest::Instance();
}

void UI_Panel_LevelUp::Openpanel() {
    if (panelOpened) return;
    Bind();
    buttonCoroutineStarted = true;
    if (button_ad) button_ad->interactable = false;
    if (text_free) text_free->SetActive(false);
    // The offer button stays dead for the first second after opening; this delayed call ends the
    // waiting look and brings the button to life.
    eng::Invoke(
        this, "ButtonSetUp",
        [this] {
            if (button_ad) button_ad->interactable = true;
            if (animDots) {
                if (auto* d = animDots->GetComponent<UI_LoadingAnimDots>()) d->StopAnim();
                animDots->SetActive(false);
            }
            if (icon_watch) icon_watch->SetActive(false);
            if (text_free) text_free->SetActive(true);
            buttonCoroutineStarted = false;
        },
        1.0f);
    // Set before SetTexts, which takes fresh values only while the panel is open and would
    // otherwise show the previous ones.
    panelOpened = true;
    UI_PanelShell::OpenPanel();
    Play(feedback_showWindow);
    SetTexts();
}

void UI_Panel_LevelUp::SetTexts() {
    // An open panel reads the current values again; a closed one only retranslates what it last
    // showed.
    if (panelOpened) {
        shownReward_ = reward;
        shownMult_ = dataC ? dataC->bonusAdMultiplier : 2;
        // -1 means no valid resource. The title and the next target then keep their old text, and
        // a missing icon alone leaves just the icon out.
        shownLevel_ = -1;
        shownIcon_ = -1;
        if (dataC && idOfLabel >= 0 && size_t(idOfLabel) < dataC->resources_targets_lvls.size()) {
            shownLevel_ = dataC->resources_targets_lvls[size_t(idOfLabel)];
            if (size_t(idOfLabel) < dataC->buildingsList.size())
                shownIcon_ = dataC->buildingsList[size_t(idOfLabel)].icon_ID;
        }
    }
    if (text_reward) text_reward->text = IntegerSystem::Double_ShortFormat(shownReward_, "crown", false, false);
    // The product is taken in double, so a large reward cannot overflow an int32_t. A reward of 30
    // with a multiplier of 2 shows 60.
    if (text_bonus)
        text_bonus->text =
            lang::Fill(lang::T("levelup.bonus"),
                       {std::to_string(shownMult_),
                        IntegerSystem::Double_LargeFormat(double(shownReward_) * shownMult_, "crown", false)});
    // Levels are stored from 0 and shown from 1: a stored level of 2 reads as level 3, with a next
    // target of 12 * 3 + 12 = 48.
    if (shownLevel_ >= 0) {
        const std::string icon = shownIcon_ >= 0 ? "<sprite=" + std::to_string(shownIcon_) + ">" : "";
        if (text_title)
            text_title->text = lang::Fill(lang::T("levelup.level"), {icon, std::to_string(shownLevel_ + 1)});
        // The next target the level sets (12 more than this one).
        if (text_next)
            text_next->text = lang::Fill(lang::T("levelup.next"), {icon, std::to_string(12 * (shownLevel_ + 1) + 12)});
    }
}

void UI_Panel_LevelUp::ClosePanel() {
    panelOpened = false;
    UI_PanelShell::ClosePanel();
    Play(feedback_hideWindow);
}

void UI_Panel_LevelUp::FeedbackShowWindow() { Play(feedback_showWindow); }
void UI_Panel_LevelUp::FeedbackCloseWindow() { Play(feedback_hideWindow); }

// The lock lasts 1 second, longer than the 0.6 seconds ButtonCollect waits before hiding the
// panel, so a second tap in between is ignored.
void UI_Panel_LevelUp::BlockButtons() {
    canClick = false;
    eng::Invoke(
        this, "Unblock", [this] { canClick = true; }, 1.0f);
}

void UI_Panel_LevelUp::RaiseLevel() {
    if (!dataC || idOfLabel < 0 || size_t(idOfLabel) >= dataC->resources_targets_lvls.size()) return;
    // The level goes up first, so the target, achievement and display updates below run against
    // the new one. An index outside the list has already returned with nothing changed.
    dataC->resources_targets_lvls[size_t(idOfLabel)] += 1;
    dataC->UpdateResourceTarget(idOfLabel);
    if (SystemAchievements* a = SystemAchievements::Instance()) a->Check_LvlUp(idOfLabel);
    if (UI_Panel_HUD* hud = UI_Panel_HUD::Instance()) hud->UpdateResourceTxt(idOfLabel);
}

void UI_Panel_LevelUp::ButtonCollect() {
    if (!canClick || !panelOpened) return;
    Bind();
    BlockButtons();
    buttonCoroutineStarted = true;
    // The panel stays up for a moment so that the crowns can be seen leaving the reward text.
    eng::Invoke(
        this, "Close",
        [this] {
            if (UI_Windows* w = UI_Windows::Instance()) w->LevelUp_Panel_Hide();
            buttonCoroutineStarted = false;
        },
        0.6f);
    eng::Vec2 from{};
    if (text_reward)
        if (auto* rt = text_reward->gameObject()->GetComponent<eng::RectTransform>()) {
            const eng::Vec3 p = rt->position();
            from = {p.x, p.y};
        }
    // Exactly one of the two branches pays: the flying crowns are added as they land, and the
    // direct payment is for when there is no popup controller.
    if (ui_popupController) ui_popupController->PopupsEffectCoroutine(0, reward, from, "crowns");
    else if (dataC) dataC->AddCrowns(double(reward));
    Play(particle_collect);
    RaiseLevel();
    Play(feedback_button_collect_active);
    if (panel_quest) panel_quest->SetHUDTexts();
    // Checked after RaiseLevel, so it holds on the collect that takes the stored level from 1 to
    // 2, not on later ones.
    if (dataC && id >= 0 && size_t(id) < dataC->resources_targets_lvls.size() &&
        dataC->resources_targets_lvls[size_t(id)] == 2)
        if (UI_Panel_HUD* hud = UI_Panel_HUD::Instance()) hud->ShowAllButtons2();
}

void UI_Panel_LevelUp::ButtonAD() {
    if (!canClick || !panelOpened) return;
    Bind();
    // No crowns are paid here. Ads_Controller answers by reading `reward` from this panel,
    // multiplying it and handing it to the reward panel; this method itself only raises the level.
    doubledRewardAsked.Raise();
    BlockButtons();
    Play(feedback_button_ad_active);
    RaiseLevel();
}
