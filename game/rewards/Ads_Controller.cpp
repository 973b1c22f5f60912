/*
 * Turns a finished offer into a reward and runs the timed doubling of income. InstantReward maps a
 * placement name to a type and value, closes the panel it came from and opens the reward panel.
 * The bonus is a once-a-second routine that lowers timer_rev_x2_ad and sets actualrevX2Value,
 * which DataContainer reads through a pointer. Saving keeps the remaining seconds and the ladder
 * step; loading takes off the time away and restarts or ends the routine.
 */
#include "game/rewards/Ads_Controller.h"

#include <algorithm>
#include <cstdio>

#include "game/economy/DataContainer.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/persistence/SavingScript.h"
#include "game/progression/UI_Panel_LevelUp.h"
#include "game/rewards/UI_Panel_AD.h"
#include "game/rewards/UI_Panel_Reward.h"
#include "game/rewards/UI_Panel_Welcome.h"
#include "game/rewards/UI_Panel_X2_AD.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

Ads_Controller* Ads_Controller::instance = nullptr;

namespace {

constexpr size_t kGrantsKept = 32;

// The reward of each ladder step: hours of doubled income for steps 0, 2 and 4, gems for 1 and 3.
constexpr double kLadderValue[Ads_Controller::kLadderSteps] = {1, 15, 2, 30, 3};

}  // namespace

void Ads_Controller::Awake() {
    instance = this;
    // DataContainer keeps a pointer into this object, so OnDestroy has to take it back before the
    // member goes away.
    DataContainer::revenueMultiplierSource = &actualrevX2Value;
    // The level-up panel's doubled reward comes through an offer.
    levelUpSub_ = eng::Subscription(UI_Panel_LevelUp::doubledRewardAsked, [this] { InstantReward("lvlUp"); });
}

void Ads_Controller::OnEnable() {
    saveToken_ = SavingScript::saveAllDataEvent_New.Subscribe([this](Dt& _d) { SaveNew(_d); });
    loadToken_ = SavingScript::loadAllDataEvent_New.Subscribe([this](const Dt& _d) { LoadNew(_d); });
}

void Ads_Controller::Start() { LookUp(); }

void Ads_Controller::OnDisable() {
    SavingScript::saveAllDataEvent_New.Unsubscribe(saveToken_);
    SavingScript::loadAllDataEvent_New.Unsubscribe(loadToken_);
    saveToken_ = loadToken_ = 0;
    // The countdown routine stops with its owner; it starts again with the next claim or load.
    timer_.Stop();
    // A stopped routine never reaches its own reset of this flag, and StartCoroutineTimer refuses
    // to start while it is set.
    x2coroutineStarted = false;
}

void Ads_Controller::OnDestroy() {
    levelUpSub_.Reset();
    // Taken back only if it is still ours, so a controller that has since registered keeps its own
    // source.
    if (DataContainer::revenueMultiplierSource == &actualrevX2Value) DataContainer::revenueMultiplierSource = nullptr;
    if (instance == this) instance = nullptr;
}

// Repeated before each use and touching only null pointers, so panels that appear after Start are
// still found.
void Ads_Controller::LookUp() {
    if (!savingScript) savingScript = SavingScript::Instance();
    if (!dataC) dataC = DataContainer::Instance();
    if (!windows) windows = UI_Windows::Instance();
    if (!panel_reward) panel_reward = UI_Panel_Reward::Instance();
    if (!panel_welcome) panel_welcome = UI_Panel_Welcome::Instance();
    if (!panel_ad) panel_ad = UI_Panel_AD::Instance();
    if (!panel_lvlUp) panel_lvlUp = UI_Panel_LevelUp::Instance();
}

int32_t Ads_Controller::RevenueMultiplier() { return DataContainer::RevenueMultiplier(); }

void Ads_Controller::Granted(std::string_view _placement) {
    // The oldest entry goes first, so the list never holds more than 32: the 33rd grant pushes out
    // the first.
    if (instantRewards.size() >= kGrantsKept) instantRewards.erase(instantRewards.begin());
    instantRewards.emplace_back(_placement);
}

// Each branch sets type and value before the reward panel is shown. A missing source panel or an
// unknown name returns early, with nothing recorded as granted and no panel opened.
void Ads_Controller::InstantReward(std::string_view _reward) {
    LookUp();
    if (!panel_reward || !windows) {
        eng::Log::Warning("reward offer \"" + std::string(_reward) + "\": no reward panel in the scene");
        return;
    }
    UI_Panel_Reward& r = *panel_reward;
    if (_reward == "offline") {
        if (!panel_welcome) return;
        r.reward_type = UI_Panel_Reward::kOfflineKind;
        r.reward_value = panel_welcome->reward_ad;
        windows->Welcome_Panel_Hide_Instant();
    } else if (_reward == "archPoints") {
        if (!panel_ad) return;
        r.reward_type = "archPoints";
        r.reward_value = panel_ad->reward;
        windows->AD_Panel_Hide_Instant();
    } else if (_reward == "lvlUp") {
        if (!panel_lvlUp) return;
        r.reward_type = "lvlUp";
        // The same multiplier, with the same fallback of 2, that the level-up panel uses in its
        // bonus text: 30 crowns become 60.
        r.reward_value = double(panel_lvlUp->reward) * double(dataC ? dataC->bonusAdMultiplier : 2);
        windows->LevelUp_Panel_Hide_Instant();
    } else {
        int step = -1;
        // "rev_x2_3" gives step 3 and so a value of 30. A name that matches no step leaves -1 and
        // is refused below.
        for (int i = 0; i < kLadderSteps; ++i)
            if (_reward == "rev_x2_" + std::to_string(i)) step = i;
        if (step < 0) {
            ++unknownPlacements;
            eng::Log::Warning("reward offer \"" + std::string(_reward) + "\" is not a placement: nothing granted");
            return;
        }
        r.reward_type = std::string(_reward);
        r.reward_value = kLadderValue[step];
    }
    Granted(_reward);
    windows->Reward_Panel_Show();
}

void Ads_Controller::StartCoroutineTimer() {
    // Only one countdown may run, or the seconds would be taken off twice as fast.
    if (x2coroutineStarted || timer_rev_x2_ad <= 0) return;
    if (!isActiveAndEnabled()) return;
    timer_ = eng::StartRoutine(this, x2ADTimer());
}

eng::Routine Ads_Controller::x2ADTimer() {
    if (UI_Panel_HUD* hud = UI_Panel_HUD::Instance()) hud->Revenue_X2_Show();
    x2coroutineStarted = true;
    for (;;) {
        // Checked before the second is taken off, so the last one still counts as doubled: from 2
        // the routine writes 1, waits, writes 0, waits, and only then ends the bonus.
        if (timer_rev_x2_ad <= 0) {
            if (UI_Panel_HUD* hud = UI_Panel_HUD::Instance()) hud->Revenue_X2_Hide();
            x2coroutineStarted = false;
            // The ladder step lasts only as long as the bonus and falls back to the start with it.
            revX2Lvl = 0;
            actualrevX2Value = 1;
            // An open ladder starts again in front of the player.
            if (UI_Panel_X2_AD* x2 = UI_Panel_X2_AD::Instance(); x2 && x2->opened) x2->SetPanel();
            co_return;
        }
        actualrevX2Value = 2;
        timer_rev_x2_ad -= 1;
        WriteTimers();
        co_await eng::Seconds{1.0f};
    }
}

void Ads_Controller::WriteTimers() {
    const std::string text = TimerText(timer_rev_x2_ad);
    for (eng::Text* t : texts_x2ADTimers)
        if (t) t->text = text;
    for (eng::Slider* s : sliders_x2ADTimers)
        if (s) s->SetValue(float(timer_rev_x2_ad));
}

std::string Ads_Controller::TimerText(int32_t _seconds) {
    const int32_t t = std::max(_seconds, 0);
    char buf[16];
    // 3725 seconds read as 01:02:05. Hours are taken modulo 24, which keeps them to two digits and
    // the text within the buffer.
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", (t / 3600) % 24, (t / 60) % 60, t % 60);
    return buf;
}

// Splits the stored bonus into the part used up while away and the part still left. With 3600
// seconds stored, 1000 away leave 2600 and the step; 5000 away use up all 3600 and put the step
// back to 0. Negative time away counts as none.
Ads_Controller::Loaded Ads_Controller::AfterAbsence(int32_t _storedSeconds, int32_t _storedLvl, int32_t _secondsAway) {
    const int64_t stored = std::clamp<int64_t>(_storedSeconds, 0, kMaxBonusSeconds);
    const int64_t away = std::max<int64_t>(_secondsAway, 0);
    Loaded l;
    l.offlineWithBonus = int32_t(std::min(away, stored));
    l.timer = int32_t(std::max<int64_t>(stored - away, 0));
    l.lvl = l.timer > 0 ? std::clamp(_storedLvl, 0, kLadderSteps) : 0;
    return l;
}

void Ads_Controller::SaveNew(Dt& _d) {
    LookUp();
    _d.timer_rev_x2_ad = timer_rev_x2_ad;
    // In the bonus's last second the routine has not yet put the ladder back; a step with no time
    // left is what the loader resets, so the record holds the ladder as it will be.
    _d.revX2Lvl = timer_rev_x2_ad > 0 ? revX2Lvl : 0;
}

void Ads_Controller::LoadNew(const Dt& _d) {
    LookUp();
    ApplyLoaded(_d.timer_rev_x2_ad, _d.revX2Lvl, savingScript ? savingScript->secondsDifference : 0);
}

void Ads_Controller::ApplyLoaded(int32_t _storedSeconds, int32_t _storedLvl, int32_t _secondsAway) {
    // These checks only log; the values are brought into range in AfterAbsence.
    if (_storedSeconds < 0 || _storedSeconds > kMaxBonusSeconds)
        eng::Log::Warning("stored bonus time " + std::to_string(_storedSeconds) + " s is outside 0.." +
                          std::to_string(kMaxBonusSeconds) + ": kept inside");
    if (_storedLvl < 0 || _storedLvl > kLadderSteps)
        eng::Log::Warning("stored bonus step " + std::to_string(_storedLvl) + " is outside 0..5: kept inside");
    // Widened before the sign is turned, since the lowest int32_t has no positive counterpart.
    if (_secondsAway < 0)
        eng::Log::Info("the clock went back " + std::to_string(-int64_t(_secondsAway)) +
                       " s since the last save: no time away for the bonus");
    const Loaded l = AfterAbsence(_storedSeconds, _storedLvl, _secondsAway);
    offlineTimeWithx2Bonus = l.offlineWithBonus;
    timer_rev_x2_ad = l.timer;
    revX2Lvl = l.lvl;
    // With no time left, a routine from before the load has to be stopped and its effects undone
    // here. Otherwise a routine already running simply carries on from the new timer value, as it
    // reads the field every second.
    if (l.timer <= 0) {
        timer_.Stop();
        x2coroutineStarted = false;
        actualrevX2Value = 1;
        if (UI_Panel_HUD* hud = UI_Panel_HUD::Instance()) hud->Revenue_X2_Hide();
    } else {
        StartCoroutineTimer();
    }
}
