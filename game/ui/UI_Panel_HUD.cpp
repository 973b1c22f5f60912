/*
 * Answers HUD update requests by appending each one as text to calls, in the order they arrive,
 * without changing a display itself. Requests with an index carry it in the text, so index 3 gives
 * UpdateResourceTxt(3).
 */
#include "game/ui/UI_Panel_HUD.h"

UI_Panel_HUD* UI_Panel_HUD::instance = nullptr;

void UI_Panel_HUD::Awake() { instance = this; }

void UI_Panel_HUD::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Panel_HUD::UpdateCoinsTxt() { calls.push_back("UpdateCoinsTxt"); }
void UI_Panel_HUD::UpdateCrownsTxt() { calls.push_back("UpdateCrownsTxt"); }
void UI_Panel_HUD::UpdateGemsTxt() { calls.push_back("UpdateGemsTxt"); }
// Arch points have no counter on the HUD; the request is still made.
void UI_Panel_HUD::UpdateArchPointsTxt() { calls.push_back("UpdateArchPointsTxt"); }
void UI_Panel_HUD::UpdateResourceTxt(int _idx) { calls.push_back("UpdateResourceTxt(" + std::to_string(_idx) + ")"); }
void UI_Panel_HUD::AddOrUpdateResourceTxt(int _id) {
    calls.push_back("AddOrUpdateResourceTxt(" + std::to_string(_id) + ")");
}
// The position is not recorded.
void UI_Panel_HUD::ShowParticelCoinCollect(eng::Vec3 /*_pos*/) { calls.push_back("ShowParticelCoinCollect"); }
// Returns a default vector for every type and leaves no entry in calls.
eng::Vec3 UI_Panel_HUD::FindResTextByType(int /*_type*/) { return {}; }
