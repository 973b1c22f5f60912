/*
 * Plays a named feedback for each menu action and puts the menu's parts at fixed positions for the
 * island select.
 */
#include "game/progression/UI_MainMenu.h"

#include "platform/feedback/Feedback.h"
#include "platform/ui/RectTransform.h"

namespace {
void Play(const std::string& _name) {
    if (!_name.empty()) eng::Feedback::Default().Play(_name);
}
// Parts that were not assigned are skipped, so a partly wired menu can still be laid out.
void Place(eng::RectTransform* _r, eng::Vec2 _p) {
    if (_r) _r->anchoredPosition = _p;
}
}  // namespace

void UI_MainMenu::OpenPanel_levelSelect() { Play(feedback_open_levelSelect); }
void UI_MainMenu::OpenPanel_TitleScreen() { Play(feedback_open_titleScreen); }
void UI_MainMenu::LevelSelect_Panel_Left() { Play(feedback_button_arrow_left); }
void UI_MainMenu::LevelSelect_Panel_Right() { Play(feedback_button_arrow_right); }

void UI_MainMenu::SetLevelSelectDefault() {
    Place(menu_titleScreen, {0, 2668});
    Place(menu_levelSelect, {0, 0});
    Place(button_arrowDown, {0, 1125});
    Place(button_arrowUp, {0, 990});
    Place(background_circles, {0, 962});
}
