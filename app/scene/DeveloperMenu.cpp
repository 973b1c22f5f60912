/*
 * Toggles a panel after a long press in a corner area and adds single cards to the stack on
 * request. Update tracks one press at a time: pointer down arms it, leaving the corner or lifting
 * disarms it, and reaching the hold time fires it once.
 */
#include "app/scene/DeveloperMenu.h"

#include "game/economy/DataContainer.h"
#include "game/placement/UI_HexTiles_Stack_New.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/services/Random.h"
#include "platform/ui/RectTransform.h"

DeveloperMenu* DeveloperMenu::instance = nullptr;

namespace {
#ifdef NDEBUG
bool developerMenuEnabled = false;
#else
bool developerMenuEnabled = true;
#endif
}  // namespace

bool DeveloperMenuEnabled() { return developerMenuEnabled; }
void SetDeveloperMenuEnabled(bool _on) { developerMenuEnabled = _on; }

void DeveloperMenu::Awake() { instance = this; }

void DeveloperMenu::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void DeveloperMenu::Update() {
    eng::Input& in = eng::engine().input();
    if (in.pointerDown()) {
        holding_ = corner && corner->ContainsScreenPoint(in.pointerPosition());
        fired_ = false;
        pressTime_ = eng::Time().time();
    }
    if (!in.pointerHeld()) {
        holding_ = false;
        return;
    }
    // Sliding back in doesn't resume the hold, since only a new pointer down can arm it.
    if (holding_ && corner && !corner->ContainsScreenPoint(in.pointerPosition())) holding_ = false;
    // A press at 5.0 s toggles in the first Update at or after 6.0 s with the default hold; fired_
    // stops it toggling again while held.
    if (holding_ && !fired_ && eng::Time().time() - pressTime_ >= holdSeconds) {
        fired_ = true;
        Toggle();
    }
}

void DeveloperMenu::Toggle() { Show(!IsOpen()); }

void DeveloperMenu::Show(bool _on) {
    if (menu) menu->SetActive(_on);
}

bool DeveloperMenu::IsOpen() const { return menu && menu->activeSelf(); }

void DeveloperMenu::AddCard(int _groupNr) {
    UI_HexTiles_Stack_New* stack = UI_HexTiles_Stack_New::Instance();
    DataContainer* data = DataContainer::Instance();
    if (!stack || !data || _groupNr < 0 || size_t(_groupNr) >= data->buildingsList.size()) return;
    const Data_Building& b = data->buildingsList[size_t(_groupNr)];
    int shapes = int(b.tiles_prefabs.size());
    // An entry without shapes adds nothing, so both branches below have at least one to use.
    if (shapes <= 0) return;
    if (b.buildingType == Data_Building::BuildingType::normal) {
        stack->CreateCardWithAttachedNodes(_groupNr, eng::Random::Default().Range(0, shapes));
    } else {
        stack->AddNewCard(_groupNr, 0, -1, -1, false);
    }
    stack->UpdateCardsInDock();
}
