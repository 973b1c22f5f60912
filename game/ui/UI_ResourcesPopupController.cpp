/*
 * Keeps one live controller reachable through a static pointer and appends each requested effect
 * to a list; PopupsEffect forwards to PopupsEffectCoroutine, so both entries record alike.
 */
#include "game/ui/UI_ResourcesPopupController.h"

UI_ResourcesPopupController* UI_ResourcesPopupController::instance = nullptr;

void UI_ResourcesPopupController::Awake() { instance = this; }

void UI_ResourcesPopupController::OnDestroy() {
    // Another controller may have taken the pointer since; clearing it here would then drop the
    // live one.
    if (instance == this) instance = nullptr;
}

void UI_ResourcesPopupController::PopupsEffectCoroutine(int32_t _restype, double _amount, eng::Vec2 _spawnpos,
                                                        const std::string& _type) {
    calls.push_back({_restype, _amount, _spawnpos, _type});
}

void UI_ResourcesPopupController::PopupsEffect(int32_t _restype, double _amount, eng::Vec2 _spawnpos,
                                               const std::string& _type) {
    PopupsEffectCoroutine(_restype, _amount, _spawnpos, _type);
}
