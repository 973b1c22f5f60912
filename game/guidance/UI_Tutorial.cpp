/*
 * Runs the main steps, the bank steps and two hints (placing a bank, levelling up) on one shared
 * layer with one text box and one set of hands. Start opens the current main step or hides the
 * layer; from there TutorialStep_Next moves on step by step until CloseTutorial sets
 * initTutorialDone. The bank steps follow the same pattern with bankTutNr and end in the placing
 * hint. Since the hints share the layer, they consult lvlUpHandShown and bankPlaceHintShown when
 * they give it up. Progress within a run is not saved, only the two done flags are.
 */
#include "game/guidance/UI_Tutorial.h"

#include "game/hud/UI_Label_Resource.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/lang/TextKey.h"
#include "game/persistence/SavingScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/services/Analytics.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

UI_Tutorial* UI_Tutorial::instance = nullptr;
bool UI_Tutorial::startPastTutorial = false;

namespace {
// Scene references may be left unset, so both overloads skip null and a step goes on without that
// element.
void Show(eng::GameObject* _obj, bool _on) {
    if (_obj) _obj->SetActive(_on);
}
void Show(eng::Transform* _t, bool _on) {
    if (_t) _t->gameObject()->SetActive(_on);
}
}  // namespace

// The subscriptions made here last until OnDestroy, while the save and load ones follow enable and
// disable. A disabled tutorial therefore still answers mainTutorialDone and the level-up hand
// event.
void UI_Tutorial::Awake() {
    instance = this;
    // Nothing is saved before the first tutorial is over.
    doneSub_ = eng::Subscription(SaveRequests::mainTutorialDone, [this](int32_t& _done) { _done = initTutorialDone; });
    // The hand over the resource label at the game's first level-up.
    handSub_ = eng::Subscription(UI_Label_Resource::levelUpHand, [this](bool _show) {
        if (_show) ShowLvlUpHand();
        else HideLvlUpHand();
    });
    canvasGroup = gameObject()->GetComponent<eng::CanvasGroup>();
}

void UI_Tutorial::OnEnable() {
    // The order matters: OnDisable takes token 0 for the save event and token 1 for the load
    // event.
    saveTokens_ = {SavingScript::saveAllDataEvent_New.Subscribe([this](Dt& _d) { SaveNew(_d); }),
                   SavingScript::loadAllDataEvent_New.Subscribe([this](const Dt& _d) { LoadNew(_d); })};
}

void UI_Tutorial::OnDisable() {
    if (saveTokens_.size() == 2) {
        SavingScript::saveAllDataEvent_New.Unsubscribe(saveTokens_[0]);
        SavingScript::loadAllDataEvent_New.Unsubscribe(saveTokens_[1]);
    }
    saveTokens_.clear();
}

void UI_Tutorial::OnDestroy() {
    // The callbacks call into this object, so they must not outlive it.
    doneSub_.Reset();
    bankPlacedSub.Reset();
    handSub_.Reset();
    // Another tutorial may have stored itself in instance since; its pointer has to stay.
    if (instance == this) instance = nullptr;
}

void UI_Tutorial::Send(const std::string& _event) { eng::Analytics::Default().DesignEvent(_event, 1); }

void UI_Tutorial::ShowLayer(bool _on) {
    if (!canvasGroup) return;
    canvasGroup->alpha = _on ? 1.0f : 0.0f;
    canvasGroup->interactable = _on;
    canvasGroup->blocksRaycasts = _on;
}

// The placing hint sets alpha to 1 but takes no raycasts, so it does not count as shown here.
bool UI_Tutorial::LayerShown() const { return canvasGroup && canvasGroup->alpha > 0 && canvasGroup->blocksRaycasts; }

void UI_Tutorial::Start() {
    if (!panel_hud) panel_hud = UI_Panel_HUD::Instance();
    // Comes before the finished check below, so that a developer start falls into it. tutNr
    // becomes 12, the value a played tutorial ends with.
    if (startPastTutorial && initTutorialDone == 0) {
        initTutorialDone = 1;
        tutNr = kMainSteps - 1;
        if (panel_hud) panel_hud->ShowAllButtonsOnTutorialOver();
    }
    if (initTutorialDone != 0) {
        // The level-up event is subscribed from Awake on, so its hand may be up before Start runs;
        // hiding the layer now would take it away.
        if (!lvlUpHandShown) ShowLayer(false);
        return;
    }
    ShowLayer(true);
    OpenTutorialStep(tutNr);
    if (panel_hud) panel_hud->HideAllButtonsOnTutorial();
}

// Puts a hand on entry _nr of a target list. A missing hand, an index outside the list or an empty
// entry leaves the hand where it is.
void UI_Tutorial::HandAt(eng::GameObject* _hand, const std::vector<eng::Transform*>& _list, int32_t _nr,
                         bool _reparent) {
    if (!_hand || _nr < 0 || size_t(_nr) >= _list.size() || !_list[size_t(_nr)]) return;
    eng::Transform* target = _list[size_t(_nr)];
    if (_reparent) _hand->SetParent(target->gameObject(), false);
    if (auto* rt = _hand->GetComponent<eng::RectTransform>()) {
        // Under its target the hand is centred through its anchors and follows the target when
        // that moves. Under any other parent an anchored position of zero would mean that parent's
        // centre, so the target's world position is copied instead.
        if (rt->transform().gameObject()->parent() == target->gameObject()) {
            rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
            rt->anchoredPosition = {0, 0};
        } else {
            _hand->transform().SetPosition(target->position());
        }
    } else {
        _hand->transform().SetPosition(target->position());
    }
}

void UI_Tutorial::WorldHandAt(int32_t _nr) {
    if (!img_hand_world || _nr < 0 || size_t(_nr) >= hand_pos.size() || !hand_pos[size_t(_nr)]) return;
    img_hand_world->SetPosition(hand_pos[size_t(_nr)]->position());
}

// HandAt leaves the hands as children of buttons and cards. They return to this object when a
// tutorial or hint closes, so that they no longer depend on those targets.
void UI_Tutorial::HandsHome() {
    if (img_hand_down) img_hand_down->SetParent(gameObject(), false);
    if (img_hand_right) img_hand_right->SetParent(gameObject(), false);
}

void UI_Tutorial::SetTextAreaPos(size_t _i) {
    if (rect_textArea && _i < textArea_pos.size()) rect_textArea->anchoredPosition = textArea_pos[_i];
}

// Opens one main step. Most cases change only what differs from the step before: step 3, for
// example, just moves the hand that step 1 made visible. Steps therefore have to be opened in
// order, or hands and the OK button keep the state of an unrelated step.
void UI_Tutorial::OpenTutorialStep(int32_t _nr) {
    if (text_tutorial && _nr >= 0 && size_t(_nr) < texts_tutorial_main.size())
        lang::Bind(text_tutorial, texts_tutorial_main[size_t(_nr)]);
    if (_nr < 0 || _nr >= kMainSteps) return;
    eng::GameObject* textBox = rect_textArea ? rect_textArea->gameObject() : nullptr;
    switch (_nr) {
        case 0:
            Show(textBox, true);
            SetTextAreaPos(0);
            Show(img_hand_down, false);
            Show(img_hand_right, false);
            Show(img_hand_top, false);
            Show(img_hand_world, false);
            Show(button_ok, true);
            break;
        case 1:
            Show(textBox, true);
            SetTextAreaPos(0);
            HandAt(img_hand_down, hand_pos, 1, true);
            Show(img_hand_down, true);
            Show(button_ok, false);
            break;
        case 2:
            HandAt(img_hand_down, hand_pos, 2, true);
            // The hand is a child of this target by now, so it moves in the sibling order together
            // with it.
            if (size_t(2) < hand_pos.size() && hand_pos[2]) hand_pos[2]->gameObject()->SetAsLastSibling();
            break;
        case 3: HandAt(img_hand_down, hand_pos, 3, true); break;
        // Both steps point at a board cell, so the hand on the interface gives way to the world
        // hand; _nr selects hand_pos[4] or hand_pos[7].
        case 4:
        case 7:
            Show(img_hand_down, false);
            Show(img_hand_world, true);
            WorldHandAt(_nr);
            break;
        case 5:
            Show(img_hand_world, false);
            HandAt(img_hand_right, hand_pos, 5, true);
            Show(img_hand_right, true);
            break;
        case 6:
            HandAt(img_hand_down, hand_pos, 6, true);
            Show(img_hand_down, true);
            Show(img_hand_right, false);
            break;
        case 8:
            Show(img_hand_world, false);
            HandAt(img_hand_right, hand_pos, 8, true);
            Show(img_hand_right, true);
            break;
        case 9: HandAt(img_hand_right, hand_pos, 9, true); break;
        case 10:
            Show(img_hand_right, false);
            Show(img_hand_down, false);
            Show(button_ok, true);
            break;
        case 11:
            SetTextAreaPos(1);
            Show(img_hand_world, true);
            WorldHandAt(11);
            Show(button_ok, false);
            // Start leaves this null when the HUD had no instance yet, so it is looked up again.
            if (!panel_hud) panel_hud = UI_Panel_HUD::Instance();
            if (panel_hud) {
                panel_hud->ShowTopResPanel();
                panel_hud->ShowTopPanel();
            }
            break;
        case 12:
            Show(img_hand_right, false);
            Show(img_hand_down, false);
            Show(img_hand_world, false);
            Show(button_ok, true);
            break;
        default: break;
    }
    Send("tutorial_start_" + std::to_string(_nr));
}

// Step 11 still advances to 12, the last one; a call at step 12 closes the tutorial instead.
void UI_Tutorial::TutorialStep_Next() {
    if (tutNr > 11) {
        CloseTutorial();
        return;
    }
    tutNr += 1;
    OpenTutorialStep(tutNr);
}

// Lets game code report that step _nr is due without knowing the current one. At tutNr 4 a call
// with 5 opens step 5; a second call with 5 no longer equals tutNr + 1 and does nothing.
void UI_Tutorial::TutorialStep(int32_t _nr) {
    if (_nr == tutNr + 1) TutorialStep_Next();
}

void UI_Tutorial::CloseTutorial() {
    ShowLayer(false);
    HandsHome();
    Show(img_hand_world, false);
    initTutorialDone = 1;
    if (!panel_hud) panel_hud = UI_Panel_HUD::Instance();
    if (panel_hud) panel_hud->ShowAllButtonsOnTutorialOver();
}

// The two top panels are otherwise shown by step 11, which a skip never opens, so they are shown
// here before closing.
void UI_Tutorial::SkipMainTutorial() {
    if (initTutorialDone != 0) return;
    tutNr = kMainSteps - 1;
    if (!panel_hud) panel_hud = UI_Panel_HUD::Instance();
    if (panel_hud) {
        panel_hud->ShowTopResPanel();
        panel_hud->ShowTopPanel();
    }
    CloseTutorial();
}

// Steps 1 and 2 only move the hand and the text. Step 0 also sets up the layer, so the bank
// tutorial has to begin with it.
void UI_Tutorial::OpenTutorialStepBanks(int32_t _nr) {
    if (_nr < 0 || _nr >= kBankSteps) return;
    HandAt(img_hand_down, hand_pos_bank, _nr, true);
    Show(img_hand_down, true);
    if (text_tutorial && size_t(_nr) < texts_tutorial_bank.size())
        lang::Bind(text_tutorial, texts_tutorial_bank[size_t(_nr)]);
    // Inside the shop the text goes low, clear of its tabs and first packs.
    if (_nr > 0 && textArea_pos.size() > 2) SetTextAreaPos(2);
    if (_nr > 0) {
        Send("tutorial_bank_" + std::to_string(_nr));
        return;
    }
    if (!panel_hud) panel_hud = UI_Panel_HUD::Instance();
    if (panel_hud) panel_hud->ResetRectToInitPos();
    ShowLayer(true);
    bankTutNr = 0;
    // Zero is the one value the button gates treat as a running bank tutorial; from here on they
    // hold back clicks that do not belong to the current bank step.
    bankTutorialDone = 0;
    Show(img_hand_right, false);
    Show(img_hand_top, false);
    Show(img_hand_world, false);
    Show(button_ok, false);
    // The bank steps keep a short line of text (without the OK button) next to the hand.
    Show(rect_textArea ? rect_textArea->gameObject() : nullptr, !texts_tutorial_bank.empty());
    SetTextAreaPos(1);
    Send("tutorial_bank_0");
    bankTutorialOpened.Raise();
}

// Bank steps 0 and 1 advance; a call at step 2 closes the bank tutorial.
void UI_Tutorial::BankTutorialStep_Next() {
    if (bankTutNr > 1) {
        CloseBankTutorial();
        return;
    }
    bankTutNr += 1;
    OpenTutorialStepBanks(bankTutNr);
}

void UI_Tutorial::CloseBankTutorial() {
    ShowLayer(false);
    HandsHome();
    // Has to be set before the hint is asked for, since ShowBankPlaceHint returns while this is 0.
    bankTutorialDone = 1;
    // The last step bought the bank: it still has to go on the board.
    ShowBankPlaceHint();
}

// Does nothing while either tutorial is running. A bank tutorial that was never started (-1) does
// not prevent the hint.
void UI_Tutorial::ShowBankPlaceHint() {
    if (initTutorialDone == 0 || bankTutorialDone == 0) return;
    bankPlaceHintShown = true;
    // The hint's text and hand target sit just behind those of the bank steps, at index 3. Either
    // may be missing: the text box or the hand is then hidden.
    const size_t step = size_t(kBankSteps);
    if (text_tutorial && step < texts_tutorial_bank.size()) lang::Bind(text_tutorial, texts_tutorial_bank[step]);
    Show(rect_textArea ? rect_textArea->gameObject() : nullptr, step < texts_tutorial_bank.size());
    SetTextAreaPos(1);
    Show(button_ok, false);
    Show(img_hand_right, false);
    Show(img_hand_top, false);
    Show(img_hand_world, false);
    HandAt(img_hand_down, hand_pos_bank, kBankSteps, true);
    Show(img_hand_down, step < hand_pos_bank.size() && hand_pos_bank[step]);
    // Shown, but the player places the bank through it: the layer takes no touches.
    if (canvasGroup) {
        canvasGroup->alpha = 1;
        canvasGroup->interactable = false;
        canvasGroup->blocksRaycasts = false;
    }
}

void UI_Tutorial::HideBankPlaceHint() {
    // Without this check, placing a bank with no hint up would close a layer that something else
    // is using.
    if (!bankPlaceHintShown) return;
    bankPlaceHintShown = false;
    Show(img_hand_down, false);
    HandsHome();
    Show(rect_textArea ? rect_textArea->gameObject() : nullptr, false);
    // The level-up hand lives on the same layer; while it is up, HideLvlUpHand does the closing.
    if (!lvlUpHandShown) ShowLayer(false);
}

void UI_Tutorial::BankPlaced() { HideBankPlaceHint(); }

// Takes over the layer, hiding the text box and the other hands. bankPlaceHintShown is left as it
// is, which is how HideLvlUpHand knows to rebuild a covered hint.
void UI_Tutorial::ShowLvlUpHand() {
    Show(rect_textArea ? rect_textArea->gameObject() : nullptr, false);
    if (img_hand_top && hand_pos_lvlUp) {
        img_hand_top->SetParent(hand_pos_lvlUp->gameObject(), false);
        if (auto* rt = img_hand_top->GetComponent<eng::RectTransform>()) {
            rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
            rt->anchoredPosition = {0, 0};
        }
    }
    Show(img_hand_top, true);
    Show(img_hand_right, false);
    Show(img_hand_down, false);
    ShowLayer(true);
    lvlUpHandShown = true;
}

void UI_Tutorial::HideLvlUpHand() {
    Show(img_hand_top, false);
    ShowLayer(false);
    lvlUpHandShown = false;
    // The placing hint it covered comes back.
    if (bankPlaceHintShown) ShowBankPlaceHint();
}

void UI_Tutorial::SaveNew(Dt& _d) {
    _d.initTutorialDone = initTutorialDone;
    _d.bankTutorialDone = bankTutorialDone;
}

void UI_Tutorial::LoadNew(const Dt& _d) {
    // Only a stored 1 counts as finished; any other value starts the main tutorial from step 0.
    // The layer is not touched here, so Start shows the right state only if the record was loaded
    // before it.
    initTutorialDone = _d.initTutorialDone == 1 ? 1 : 0;
    // A stored 0 (a fresh game, or one quit during the bank tutorial) is a bank tutorial not started.
    bankTutorialDone = _d.bankTutorialDone == 0 ? -1 : _d.bankTutorialDone;
}
