#pragma once
// The guided first run and its two small companions. The main tutorial (steps 0..12) leads a new
// player with a text box and a pointing hand through buying the first tile pack, choosing a card,
// placing a tile, placing and turning a second one, and collecting coins; while it runs every
// tutorial-aware button works only on its own steps (its UI_Tutorial_ButtonBlock) and tiles go
// only on fixed cells. The bank tutorial (steps 0..2) shows, the first time the coin store is full,
// how to get a bank. The level-up hint points at the first resource label that can level up.
// Each step that opens sends a design event.
#include <cstdint>
#include <string>
#include <vector>

#include "game/guidance/UI_Tutorial_ButtonBlock.h"
#include "game/persistence/SaveEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace eng {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
class Transform;
}  // namespace eng

class UI_Panel_HUD;

class UI_Tutorial : public eng::Component {
  public:
    static constexpr int32_t kMainSteps = 13;
    static constexpr int32_t kBankSteps = 3;
    // The catalogue entry the bank tutorial sells (its last step counts only that pack).
    static constexpr int32_t kBankEntry = 13;
    // The cells the two guided placements go on.
    static constexpr int32_t kFirstTileCell = 1225;
    static constexpr int32_t kSecondTileCell = 1175;

    // A developer start: every game scene opened while this is set starts as right after the main
    // tutorial (the tutorial counts as finished, whatever the record says).
    static bool startPastTutorial;

    static UI_Tutorial* instance;
    static UI_Tutorial* Instance() { return instance; }

    UI_Panel_HUD* panel_hud = nullptr;

    // Scene configuration.
    std::vector<std::string> texts_tutorial_main;  // keys of the text tables, one per main step
    std::vector<std::string> texts_tutorial_bank;  // one per bank step, then the placing hint's
    std::vector<eng::Vec2> textArea_pos;    // 0: steps 0 and 1; 1: from step 11 on and bank step 0; 2: bank steps 1, 2
    std::vector<eng::Transform*> hand_pos;  // where the hand points on each main step
    std::vector<eng::Transform*> hand_pos_bank;  // ... on each bank step, then at the bank's card
    eng::Transform* hand_pos_lvlUp = nullptr;
    eng::Text* text_tutorial = nullptr;
    eng::GameObject* img_hand_down = nullptr;
    eng::GameObject* img_hand_right = nullptr;
    eng::GameObject* img_hand_top = nullptr;
    eng::Transform* img_hand_world = nullptr;  // over a board cell (the scene draws it on screen)
    eng::GameObject* button_ok = nullptr;
    eng::RectTransform* rect_textArea = nullptr;
    eng::CanvasGroup* canvasGroup = nullptr;  // the whole layer, taken from the object

    int32_t tutNr = 0;              // current main step (not saved)
    int32_t tutNr8_nr = 0;          // turns made during step 8
    int32_t bankTutNr = 0;          // current bank step (not saved)
    int32_t initTutorialDone = 0;   // 1 once the main tutorial is finished
    int32_t bankTutorialDone = -1;  // -1 not started, 0 running, 1 finished
    bool lvlUpHandShown = false;
    bool bankPlaceHintShown = false;  // the bought bank waits to be placed (not saved)
    // Raised when the bank tutorial opens, after the HUD's rectangles went back to their places:
    // the scene brings the control of the first bank step into view.
    eng::Event<> bankTutorialOpened;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OpenTutorialStep(int32_t _nr);
    void TutorialStep_Next();
    void TutorialStep(int32_t _nr);
    void CloseTutorial();
    void OpenTutorialStepBanks(int32_t _nr);
    void BankTutorialStep_Next();
    void CloseBankTutorial();
    // After the bank is bought: a line and the hand at its card say to place it, until a bank
    // stands on the board (BankPlaced). Also shown when the coins are full while a bought bank
    // still waits in the stack. Touches pass through to the card, the board and the build buttons.
    void ShowBankPlaceHint();
    void HideBankPlaceHint();
    void BankPlaced();
    // Set by the scene: a bank placed on the board calls BankPlaced.
    eng::Subscription bankPlacedSub;
    void ShowLvlUpHand();
    void HideLvlUpHand();

    // The two flags, into and out of the save record.
    void SaveNew(Dt& _d);
    void LoadNew(const Dt& _d);

    // Whether the main tutorial is running (the step number counts).
    bool Running() const { return initTutorialDone == 0; }
    // Whether the layer is showing and taking touches.
    bool LayerShown() const;
    // Finishes the main tutorial at once, as its last step would (a developer start).
    void SkipMainTutorial();

  private:
    void ShowLayer(bool _on);
    void HandAt(eng::GameObject* _hand, const std::vector<eng::Transform*>& _list, int32_t _nr, bool _reparent);
    void WorldHandAt(int32_t _nr);
    void HandsHome();
    void SetTextAreaPos(size_t _i);
    void Send(const std::string& _event);
    std::vector<eng::EventToken> saveTokens_;
    eng::Subscription doneSub_, handSub_;
};
