#pragma once
// The coin popup of a closed group, over the group's middle on the board. It runs a production
// cycle of `productionCooldownTime` seconds and then offers the coins produced: a type that tax
// collectors cover pays by itself, any other type shows the popup and waits for a tap. Coins are
// only collected while the balance is below the cap; a refused payment waits and tries again when
// a bank is built or coins are spent.
//
// The popup's timed steps (hiding 0.6 s after a payment, the production cycle's one-second steps)
// are counted down in Update against the game clock, so that three hundred cycling popups cost no
// allocation per cycle.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace eng {
class Button;
class CanvasGroup;
class GameObject;
class Text;
}  // namespace eng

class DataContainer;
class UI_ResourcesPopupController;
class UI_Panel_Notifications;
class UI_Panel_HUD;
class HexNodeGroupsManager;
class UI_Tutorial;

class World_CoinPopup : public eng::Component {
  public:
    // Shown when a tap finds the coins at the cap.
    static constexpr const char* kCapReachedText = "notice.capReached";  // its key in the text tables

    // Where the popup stands in its cycle, as the game runner reports it.
    enum class Phase : int32_t {
        offering,   // an amount is on offer (shown and waiting for a tap, or about to pay itself)
        producing,  // paid; the production cycle runs
        ended,      // its group is gone: it produces nothing more
    };

    DataContainer* dataC = nullptr;
    UI_ResourcesPopupController* ui_popupController = nullptr;
    UI_Panel_Notifications* panel_notifications = nullptr;
    UI_Panel_HUD* panel_hud = nullptr;
    HexNodeGroupsManager* hexgroupsManager = nullptr;
    UI_Tutorial* tutorial = nullptr;

    eng::CanvasGroup* cg = nullptr;  // taken from the popup's object when missing
    eng::GameObject* label = nullptr;
    eng::Text* text_amount = nullptr;
    eng::Button* button = nullptr;      // its clicks collect
    eng::GameObject* visual = nullptr;  // scaled when the popup appears and goes (may be null)

    double amount = 0;
    int32_t nodeGroupNr = -1;
    int32_t id = 0;  // catalogue index of the group's type
    std::string feedback_coins_show = "coin_show";
    std::string feedback_coins_hide = "coin_hide";
    std::string feedback_cantCollect = "coin_refuse";
    std::string sound_collect = "coin_tap";  // a tap that collects
    std::string sound_refuse = "refuse";     // a tap refused by the cap
    bool waitForCollect = false;
    bool firstTime = true;
    int32_t coolDown = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Offers an amount of type `_id` (catalogue index).
    void SetPopup(double _amount, int32_t _groupNr, bool _firstTime, int32_t _id);
    // Pays the offered amount if the coins are below the cap; otherwise refuses and waits.
    void Collect();
    void CollectWhenBankBuilded();
    void CollectWhenCoinsRemove();
    // A tax collector was placed: a popup that offers coins collects them; one whose cycle runs
    // keeps it (collecting there would pay the last amount twice and run two cycles at once).
    void CollectWhenTaxCollectorPlaced();

    // Collected by itself: its type is covered by tax collectors.
    bool IsAutomatic() const;
    Phase phase() const { return phase_; }
    bool offering() const { return phase_ == Phase::offering; }
    // Shown to the player (visible and taking taps).
    bool shown() const;
    // Its place in the world, laid out (its rectangle's, on the board canvas).
    eng::Vec3 WorldPosition() const;
    // Where the board camera shows the popup, in screen pixels (bottom-left origin).
    eng::Vec2 ScreenPosition() const;

  private:
    void LookUp();
    void Show();
    void Pay();
    // A collection refused at the cap with no bank on the board: the bank tutorial, or the hint
    // to place a bank bought already.
    void OfferBankGuidance();
    void BeginProductionCycle();
    void FinishProductionCycle();
    void HideNow();
    double Now() const;

    Phase phase_ = Phase::ended;
    bool hiding_ = false;
    double hideDue_ = 0;
    bool producing_ = false;
    double tickDue_ = 0;
    float anim_ = 1;     // 0..1 through the appear animation, 1 when done
    float animDir_ = 0;  // +1 appearing, -1 going, 0 still
    float bobPhase_ = 0;
    eng::EventToken tokenAll_ = 0, tokenBank_ = 0, tokenRemove_ = 0;
};
