#pragma once
// The reward offers and the doubled-income bonus. An offer is named by its placement; the panel
// that offers it asks InstantReward, which fills in the reward panel with the reward's kind and
// amount, swaps the offering panel for it and leaves the claim to the player. There is no
// advertising network behind the offers: each is granted as soon as it is asked for.
//
// The bonus is a countdown in seconds during which closed groups produce twice as much. Its
// ladder of five steps (three add time, two pay gems) goes back to step 0 when the time runs out.
// The remaining time and the step are saved; the time away is taken off at the next load.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/persistence/SaveEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"

namespace eng {
class Slider;
class Text;
}  // namespace eng

class DataContainer;
class SavingScript;
class UI_Windows;
class UI_Panel_Reward;
class UI_Panel_Welcome;
class UI_Panel_AD;
class UI_Panel_LevelUp;

class Ads_Controller : public eng::Component {
  public:
    static Ads_Controller* instance;
    static Ads_Controller* Instance() { return instance; }

    static constexpr int32_t kLadderSteps = 5;
    // The most bonus time the ladder can hold (1 h + 2 h + 3 h); a stored time above it is a
    // damaged record.
    static constexpr int32_t kMaxBonusSeconds = 6 * 3600;

    // Taken from their instances when the controller first becomes active (unless already set).
    SavingScript* savingScript = nullptr;
    DataContainer* dataC = nullptr;
    UI_Windows* windows = nullptr;
    UI_Panel_Reward* panel_reward = nullptr;
    UI_Panel_Welcome* panel_welcome = nullptr;
    UI_Panel_AD* panel_ad = nullptr;
    UI_Panel_LevelUp* panel_lvlUp = nullptr;

    int32_t timer_rev_x2_ad = 0;         // seconds of doubled income left; 0 = no bonus
    int32_t revX2Lvl = 0;                // the next ladder step, 0..5 (5: all taken)
    int32_t actualrevX2Value = 1;        // production factor: 2 while the countdown runs
    int32_t offlineTimeWithx2Bonus = 0;  // set at load: the part of the absence the bonus covered
    bool x2coroutineStarted = false;

    // Every countdown label and bar (the HUD's and the doubled-income panel's); scene configuration.
    std::vector<eng::Text*> texts_x2ADTimers;
    std::vector<eng::Slider*> sliders_x2ADTimers;

    // What happened, for the game runner and the tests.
    std::vector<std::string> instantRewards;  // the last placements granted, oldest first
    int32_t unknownPlacements = 0;            // placements outside the table (nothing granted)

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Grants the offer of a placement: "offline", "archPoints", "lvlUp", "rev_x2_0" .. "rev_x2_4"
    // (exact, case-sensitive). Anything else changes nothing and logs a line.
    void InstantReward(std::string_view _reward);
    // Starts the countdown when it is not running and there is bonus time.
    void StartCoroutineTimer();

    // The save driver's events: the remaining time and the ladder step go into the save record;
    // a load takes them back, less the time away.
    void SaveNew(Dt& _d);
    void LoadNew(const Dt& _d);

    // The bonus after an absence of `_secondsAway` with `_storedSeconds` and `_storedLvl` saved:
    // the time away is taken off the stored time (an absence below zero, a clock set back, counts
    // as none); the ladder starts again when nothing is left.
    struct Loaded {
        int32_t timer = 0;
        int32_t lvl = 0;
        int32_t offlineWithBonus = 0;
    };
    static Loaded AfterAbsence(int32_t _storedSeconds, int32_t _storedLvl, int32_t _secondsAway);
    // Takes the stored bonus and the absence, as a load does: the countdown starts again when
    // time is left, the HUD's indicator is hidden when not.
    void ApplyLoaded(int32_t _storedSeconds, int32_t _storedLvl, int32_t _secondsAway);

    // "hh:mm:ss" of a remaining time (hours within a day).
    static std::string TimerText(int32_t _seconds);

    // The production factor in force: the instance's, or 1 when there is no controller.
    static int32_t RevenueMultiplier();

  private:
    eng::Subscription levelUpSub_;
    void LookUp();
    eng::Routine x2ADTimer();
    void WriteTimers();
    void Granted(std::string_view _placement);

    eng::RoutineHandle timer_;
    eng::EventToken saveToken_ = 0, loadToken_ = 0;
};
