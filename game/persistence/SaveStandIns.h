#pragma once
// Stand-ins for the operations of objects that are not in the game yet, which the save driver and
// the welcome-back panel call: the panel manager's show and hide of the welcome and splash panels,
// the fly-to-counter effects. Each keeps the stored
// fields (so the save record is complete) and records the calls it is given, and hands them on to
// the real object where the scene has one (panel manager, notifications, flying rewards, HUD); the
// real objects replace them one by one.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace eng {
class CanvasGroup;
}

namespace standin {

// One object of the game scene that holds the stored state of the later objects and the calls
// made to them. Subscribes its SaveNew / LoadNew while enabled.
class SaveStandIns : public eng::Component {
  public:
    static SaveStandIns* instance;

    // The splash panel over the screen while the game loads, hidden by Splash_Panel_Hide.
    eng::CanvasGroup* splash = nullptr;

    // Recorded calls.
    std::vector<std::string> notifications;  // lines given to ShowNotificationSmall
    int splashHides = 0;
    int welcomeShows = 0;
    int welcomeHides = 0;
    int flyingLandings = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void SaveNew();
    void LoadNew();

  private:
    eng::EventToken saveToken_ = 0, loadToken_ = 0;
};

// The main tutorial's flag the save driver asks before saving (1 = done; 1 without a tutorial).
int32_t InitTutorialDone();

// Panel manager (UI_Windows).
struct UI_Windows {
    static void Welcome_Panel_Show();
    static void Welcome_Panel_Hide();
    static void Welcome_Panel_Hide_Instant();
    static void Splash_Panel_Hide();
    static bool SplashShown();
    // Whether the welcome panel shows now.
    static bool WelcomeShown();
};

// Notifications (UI_Panel_Notifications): one short line to the player.
struct UI_Panel_Notifications {
    static void ShowNotificationSmall(const std::string& _text);
};

// Fly-to-counter effects: coins fly to their counter and are added on arrival. Until the effect
// is in the scene the amount is added at once.
void PopupsEffectCoroutine(int32_t _restype, double _amount, eng::Vec2 _spawnpos, const std::string& _type);
// Lands every reward piece still in the air (before a save on pause or quit).
void LandAllFlyingPieces();
// Redraws every counter of the heads-up display.
void UpdateAllHUDTxts();

}  // namespace standin
