/*
 * Shows one resource's progress to its next level and turns into a level-up button when the target
 * is met. UpdateLabel takes new amounts and switches between the two looks, while Update moves the
 * rings towards the stored amount frame by frame. The preview ring goes first, then a delayed call
 * releases the main ring. The done feedback and the tutorial hand are each guarded by a flag, so
 * repeated updates do not start them again.
 */
#include "game/hud/UI_Label_Resource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/economy/DataContainer.h"
#include "game/economy/IntegerSystem.h"
#include "game/lang/Texts.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace {

// Plain decimal notation: whole amounts without a decimal point, fractions as short as they go.
std::string Plain(double _v) {
    // NaN compares false with zero, so it prints as 0, as minus infinity does; only plus infinity
    // gets the translated text.
    if (!std::isfinite(_v)) return _v > 0 ? lang::T("number.tooMuch") : "0";
    // Below 1e15 a whole double converts to long long exactly, so 1500 prints as 1500 and 2.5
    // falls through to the shorter format below.
    if (std::fabs(_v) < 1e15 && _v == std::floor(_v)) return std::to_string(static_cast<long long>(_v));
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", _v);
    return buf;
}

}  // namespace

eng::Event<const UI_Label_Resource&> UI_Label_Resource::levelUpTapped;
eng::Event<bool> UI_Label_Resource::levelUpHand;

void UI_Label_Resource::Start() {
    if (!dataC) dataC = DataContainer::Instance();
    if (img_circle_top) img_circle_top->fillAmount = Fill(res_value_actual, res_needed);
    if (button_levelUp) button_levelUp->onClick.Subscribe([this] { Button_LevelUp(); });
}

// The delayed call captures this label, so it must not outlive it.
void UI_Label_Resource::OnDestroy() { eng::CancelInvoke(this); }

int32_t UI_Label_Resource::Level() const {
    const DataContainer* d = dataC ? dataC : DataContainer::Instance();
    if (!d || id < 0 || size_t(id) >= d->resources_targets_lvls.size()) return 0;
    return d->resources_targets_lvls[size_t(id)];
}

float UI_Label_Resource::Fill(double _value, double _needed) {
    // Written as a negation so that a NaN target also lands here and never reaches the division.
    // Otherwise 3 of 12 gives 0.25 and 15 of 12 is held at 1.
    if (!(_needed > 0)) return _value > 0 ? 1.0f : 0.0f;
    return float(std::clamp(_value / _needed, 0.0, 1.0));
}

void UI_Label_Resource::UpdateLabel(double _res_v, double _res_n, int32_t _icon_nr, int32_t _id, bool /*_all*/) {
    res_needed = _res_n;
    // The id must be stored before Level() is called below, because Level() looks the level up by
    // it.
    id = _id;
    res_value = _res_v;
    if (!dataC) dataC = DataContainer::Instance();
    if (text_icon) text_icon->text = "<sprite=" + std::to_string(_icon_nr) + ">";
    if (text_value) text_value->text = Plain(res_value) + "<size=60%>/" + Plain(res_needed);
    const int32_t lvl = Level();
    if (text_lvl) text_lvl->text = std::to_string(lvl);
    eng::Feedback& fb = eng::Feedback::Default();
    if (res_value < res_needed) {
        if (text_lvlUp) text_lvlUp->gameObject()->SetActive(false);
        if (text_value) text_value->gameObject()->SetActive(true);
        active = false;
        fb.Stop(feedback_lvlDone);
        doneFeedbackisPlaying = false;
        return;
    }
    if (text_lvlUp) text_lvlUp->gameObject()->SetActive(true);
    if (text_value) text_value->gameObject()->SetActive(false);
    active = true;
    // Further updates while the label stays full stop here; falling below the target clears the
    // flag and arms the feedback again.
    if (doneFeedbackisPlaying) return;
    if (_id == 0 && lvl == 0) {
        // The game's first level-up: the tutorial points at this label.
        levelUpHand.Raise(true);
        handShowed = true;
    }
    fb.Play(feedback_lvlDone);
    doneFeedbackisPlaying = true;
}

void UI_Label_Resource::Button_LevelUp() {
    if (!active) return;
    levelUpTapped.Raise(*this);
    if (UI_Windows* w = UI_Windows::Instance()) w->LevelUp_Panel_Show();
    eng::Feedback::Default().Play(feedback_tap_active);
    if (handShowed) {
        levelUpHand.Raise(false);
        handShowed = false;
    }
}

void UI_Label_Resource::TopCircleCanMove() {
    if (t > 0) --t;
    top_cirlce_move = true;
}

void UI_Label_Resource::Update() {
    const double dt = eng::Time().deltaTime();
    // The preview ring runs ahead to the amount.
    if (res_value_temp < res_value) {
        // A new gain takes away the main ring's permission, so it waits until the preview ring has
        // caught up again.
        top_cirlce_move = false;
        // At speed 8 a gain of 4 takes half a second. The last step may overshoot, which is why
        // the other branch draws the amount itself.
        res_value_temp += dt * chargeSpeed;
        if (img_circle_temp) img_circle_temp->fillAmount = Fill(res_value_temp, res_needed);
    } else {
        if (img_circle_temp) img_circle_temp->fillAmount = Fill(res_value, res_needed);
        // The counter keeps a second delayed call from being queued while one is pending.
        if (res_value_actual < res_value && !top_cirlce_move && t == 0) {
            ++t;
            eng::Invoke(
                this, "TopCircleCanMove", [this] { TopCircleCanMove(); }, 0.5f);
        }
    }
    // The main ring follows once it may.
    if (top_cirlce_move && res_value_actual < res_value) {
        // Capped at the amount, so a rise never sets off the drop below.
        res_value_actual = std::min(res_value, res_value_actual + dt * chargeSpeed);
        if (img_circle_top) img_circle_top->fillAmount = Fill(res_value_actual, res_needed);
    }
    // The amount went down (a level taken): the main ring drops at once.
    if (res_value_actual > res_value) {
        res_value_actual = res_value;
        if (img_circle_top) img_circle_top->fillAmount = Fill(res_value_actual, res_needed);
    }
}
