/*
 * Keeps the active quest and shows it both in the heads-up display and in its own panel. A draw by
 * the quest system arrives through an event and goes to SetQuest, which fixes target and reward
 * from the current levels and redraws. Each redraw ends in CheckIfQuestDone, whose result decides
 * whether Collect pays. Collect raises the level and asks for the next draw, so the active quest's
 * fields may change in the middle of it.
 */
#include "game/progression/UI_Panel_Quest.h"

#include <algorithm>

#include "game/economy/DataContainer.h"
#include "game/economy/IntegerSystem.h"
#include "game/hud/UI_ResourcesPopupController.h"
#include "game/lang/Texts.h"
#include "game/progression/QuestsSystem.h"
#include "game/ui/UI_Windows.h"
#include "platform/feedback/Feedback.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

UI_Panel_Quest* UI_Panel_Quest::instance = nullptr;

namespace {
// An index outside the list reads as 0, so a type without an entry counts as no progress.
int32_t At(const std::vector<int32_t>& _list, int32_t _i) {
    return _i >= 0 && size_t(_i) < _list.size() ? _list[size_t(_i)] : 0;
}
void Play(const std::string& _name) {
    if (!_name.empty()) eng::Feedback::Default().Play(_name);
}
}  // namespace

void UI_Panel_Quest::Awake() {
    instance = this;
    Register(PanelId::quests);
    // The quest line shows what the quest system draws, and tells it what it shows.
    pickedSub_ = eng::Subscription(QuestsSystem::questPicked, [this](int32_t _kind, int32_t _q) {
        SetQuest(_kind, _q);
        SetHUDTexts();
    });
    // The answer goes back through the reference: whoever raises the event finds the active kind
    // in its own variable.
    kindSub_ = eng::Subscription(QuestsSystem::activeKindAsked, [this](int32_t& _kind) { _kind = activegroupID; });
    languageSub_ = eng::Subscription(lang::Texts::Get().changed, [this](lang::Language) {
        // Before the first draw the kind is 0, which would otherwise be described as a real quest.
        if (!hasQuest) return;
        if (text_description) text_description->text = Description();
        if (text_hud_description) text_hud_description->text = Description();
    });
}

void UI_Panel_Quest::OnDestroy() {
    pickedSub_.Reset();
    kindSub_.Reset();
    languageSub_.Reset();
    Unregister();
    // Drops the delayed hide that Collect may have left waiting.
    eng::CancelInvoke(this);
    if (instance == this) instance = nullptr;
}

void UI_Panel_Quest::Bind() {
    if (!dataC) dataC = DataContainer::Instance();
    if (!questSystem) questSystem = QuestsSystem::Instance();
    if (!ui_popupController) ui_popupController = UI_ResourcesPopupController::Instance();
}

// At level 2, kinds 0, 1, 2 and 3 ask for 7, 3, 5 and 3. Without a quest system the level counts
// as 0.
int32_t UI_Panel_Quest::TargetOf(int32_t _kind, int32_t _q) const {
    const int32_t level = questSystem ? questSystem->LevelOf(_kind, _q) : 0;
    switch (_kind) {
        case 0: return level + 5;
        case 1: return level + 1;
        case 2: return level + 3;
        default: return level + 1;
    }
}

// At level 2, kinds 0 and 2 pay 15 gems and kind 1 pays 18. Kind 3 ignores the level and goes by
// the unlocked buildings: with 4 of them it pays 30.
int32_t UI_Panel_Quest::RewardOf(int32_t _kind, int32_t _q) const {
    const int32_t level = questSystem ? questSystem->LevelOf(_kind, _q) : 0;
    switch (_kind) {
        case 1: return 6 * level + 6;
        case 3: return 6 * (dataC ? dataC->buildingsUnlocked_count : 0) + 6;
        default: return 5 * level + 5;
    }
}

void UI_Panel_Quest::SetQuest(int32_t _groupID, int32_t _questID) {
    Bind();
    activegroupID = _groupID;
    activeQuestID = _questID;
    hasQuest = true;
    // Target and reward are worked out once per quest and must be set before SetPanel, which draws
    // them and compares the progress with the target.
    actualValueTarget = TargetOf(_groupID, _questID);
    reward = RewardOf(_groupID, _questID);
    SetPanel();
}

int32_t UI_Panel_Quest::Progress() const {
    if (!dataC) return 0;
    switch (activegroupID) {
        case 0: return At(dataC->maxGroupsSizeCreated, activeQuestID);
        case 1: return At(dataC->resources_targets_lvls, activeQuestID);
        case 2: return At(dataC->nrOfGroupsOfTypeCreated, activeQuestID);
        // Unlock quests count overall progress and ignore activeQuestID; the kinds above look up
        // the entry of the quest's own type.
        default: return questSystem ? questSystem->UnlockProgress() : dataC->buildingsUnlocked_count;
    }
}

std::string UI_Panel_Quest::Description() const {
    auto name = [this](int32_t _i) -> std::string {
        if (!dataC || _i < 0 || size_t(_i) >= dataC->buildingsList.size()) return "";
        return dataC->buildingsList[size_t(_i)].ShownName();
    };
    const std::string target = std::to_string(actualValueTarget);
    switch (activegroupID) {
        case 0: return lang::Fill(lang::T("quest.groupOfSize"), {name(activeQuestID), target});
        case 1: return lang::Fill(lang::T("quest.resourceLevel"), {target, name(activeQuestID)});
        case 2: return lang::Fill(lang::T("quest.groupsOfType"), {target, name(activeQuestID)});
        // For an unlock quest the target doubles as an index into buildingsList, so a target of 4
        // names the entry at index 4.
        default: return lang::Fill(lang::T("quest.unlock"), {name(actualValueTarget)});
    }
}

std::string UI_Panel_Quest::ValueText() const {
    return std::to_string(Progress()) + "/" + std::to_string(actualValueTarget);
}

void UI_Panel_Quest::SetSlider(float _value) {
    if (!slider) return;
    slider->minValue = 0;
    // At least 1, so a target of 0 does not leave the slider with an empty range.
    slider->maxValue = float(std::max(actualValueTarget, 1));
    slider->SetValueWithoutNotify(_value);
}

void UI_Panel_Quest::SetPanel() {
    Bind();
    if (text_description) text_description->text = Description();
    if (text_slider_value) text_slider_value->text = ValueText();
    SetSlider(float(Progress()));
    if (text_reward) text_reward->text = IntegerSystem::Double_ShortFormat(reward, "gem", true, false);
    CheckIfQuestDone();
}

void UI_Panel_Quest::SetHUDTexts() {
    Bind();
    if (!hasQuest) return;
    if (text_hud_description) text_hud_description->text = Description();
    if (text_hud_value) text_hud_value->text = ValueText();
    CheckIfQuestDone();
}

// Runs on every refresh of the panel or the heads-up line, so doneFeedbackisPlaying lets the done
// feedback start only once. Progress going from 5/5 to 6/5 does not play it again; falling back
// below the target, or a new unfinished quest, stops it and arms it for the next time.
void UI_Panel_Quest::CheckIfQuestDone() {
    done = hasQuest && Progress() >= actualValueTarget;
    if (done) {
        if (img_button_collect) img_button_collect->color = color_button_active;
        if (text_collect) text_collect->color = color_text_active;
        if (text_hud_value) text_hud_value->color = color_text_green;
        if (!doneFeedbackisPlaying) {
            Play(feedback_questDone);
            doneFeedbackisPlaying = true;
        }
    } else {
        if (img_button_collect) img_button_collect->color = color_button_inactive;
        if (text_collect) text_collect->color = color_text_inactive;
        if (text_hud_value) text_hud_value->color = color_text_white;
        eng::Feedback::Default().Stop(feedback_questDone);
        doneFeedbackisPlaying = false;
    }
}

void UI_Panel_Quest::Collect() {
    Bind();
    if (!done) {
        Play(feedback_button_collect_inactive);
        return;
    }
    // Copied before the draw, because SetQuest overwrites `reward`. A finished kind 0 quest at
    // level 0 pays 5; if the next one were worth 18, reading the field later would pay 18.
    const int32_t paid = reward;
    if (questSystem) {
        // The level is raised before the draw, while the two ids still name the finished quest.
        questSystem->RaiseLevel(activegroupID, activeQuestID);
        questSystem->PickRandomQuest();
    }
    Play(particle_collect);
    lastPaid = paid;
    eng::Vec2 from{};
    if (text_reward)
        if (auto* rt = text_reward->gameObject()->GetComponent<eng::RectTransform>()) {
            const eng::Vec3 p = rt->position();
            from = {p.x, p.y};
        }
    if (ui_popupController)
        ui_popupController->PopupsEffectCoroutine(0, paid, from, UI_ResourcesPopupController::kGemsKind);
    else if (dataC) dataC->AddGems(double(paid));
    // Shows the quest now active and recomputes `done` for it, so the check below is about the new
    // quest, not the one just paid.
    SetPanel();
    // If the new quest is already complete, the panel stays open and it can be collected at once;
    // otherwise it closes after 0.6 seconds.
    if (!done) {
        eng::Invoke(
            this,
            [] {
                if (UI_Windows* w = UI_Windows::Instance()) w->Quests_Panel_Hide();
            },
            0.6f);
        Play(feedback_button_collect_active);
    }
}

void UI_Panel_Quest::OpenPanel() {
    UI_PanelShell::OpenPanel();
    // Filled on every opening, since progress may have moved on while the panel was closed.
    SetPanel();
    Play(feedback_openWindow);
}

void UI_Panel_Quest::ClosePanel() {
    UI_PanelShell::ClosePanel();
    Play(feedback_closeWindow);
    Play(feedback_exitButton);
}
