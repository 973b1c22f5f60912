/*
 * Declares a menu component whose panel and arrow methods each play one feedback by name, while
 * SetLevelSelectDefault moves the parts it has pointers to.
 */
#pragma once
// The start scene's menu: the title screen and the island select with their arrows, over drifting
// background circles.
#include <string>

#include "platform/core/Component.h"

namespace eng {
class RectTransform;
}

class DataContainer;

class UI_MainMenu : public eng::Component {
  public:
    DataContainer* dataC = nullptr;
    // These parts are not owned here; any may stay null and is then left out of the layout.
    eng::RectTransform* menu_titleScreen = nullptr;
    eng::RectTransform* menu_levelSelect = nullptr;
    eng::RectTransform* button_arrowDown = nullptr;
    eng::RectTransform* button_arrowUp = nullptr;
    eng::RectTransform* background_circles = nullptr;
    // Clearing one of these names silences its action.
    std::string feedback_open_levelSelect = "menu_open_levelSelect";
    std::string feedback_open_titleScreen = "menu_open_titleScreen";
    std::string feedback_button_arrow_left = "menu_arrow_left";
    std::string feedback_button_arrow_right = "menu_arrow_right";

    void OpenPanel_levelSelect();
    void OpenPanel_TitleScreen();
    void LevelSelect_Panel_Left();
    void LevelSelect_Panel_Right();
    void SetLevelSelectDefault();
};
