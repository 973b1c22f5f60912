#pragma once
// One floating group label: a plus sign, the group's size and its type's icon, with a cross
// while the group is wrong. Closing it is where a closed group starts paying.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace eng {
class RectTransform;
class Text;
}  // namespace eng

class DataContainer;
class HexNodeGroupsLabelsManager;
class HexNodeGroupsManager;
class UI_ResourcesPopupController;
class UI_Panel_HUD;
class UI_Panel_Quest;

class UI_NodeGroupLabel : public eng::Component {
  public:
    int32_t groupNr = -1;
    int32_t productionRate = 0;
    int32_t productionType = -1;
    int32_t iconNr_production = 0;
    eng::Text* text_res = nullptr;
    eng::RectTransform* background = nullptr;
    eng::GameObject* x_mark = nullptr;
    bool closed = false;
    std::string text;  // what the label shows (also pushed into text_res)

    DataContainer* dataC = nullptr;
    HexNodeGroupsLabelsManager* nodeGroupsLabelsManager = nullptr;
    HexNodeGroupsManager* hexNodeGroupsManager = nullptr;
    UI_ResourcesPopupController* res_popupController = nullptr;
    UI_Panel_HUD* panel_hud = nullptr;
    UI_Panel_Quest* panel_quest = nullptr;

    void Start() override;

    void SetText();
    void HideBackground();
    void ShowBackground();
    void Close(bool _loaded);

    bool crossShown() const { return x_mark && x_mark->activeSelf(); }
    void SetCrossShown(bool _shown);
    // Counts the changes of the shown text, so views can follow it without comparing texts.
    uint32_t textChanges = 0;
    // A view drawn from the text and the cross (the label's look on the board): enabled again
    // whenever either changes, so it can sleep in between instead of looking every frame.
    eng::Component* lookView = nullptr;

    // Bookkeeping of the labels manager.
    bool refreshPending = false;
    bool glideIsShow = false;
    bool listed = false;  // in the manager's activeLabels

  private:
    void LookUp();
};
