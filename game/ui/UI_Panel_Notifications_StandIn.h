#pragma once
// Small notifications over the board ("not enough coins" and the like). The full notification
// panel replaces this one; until then a message shows in `text_small` for two seconds and every
// message is recorded in `messages` (the last 32).
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace eng {
class Text;
class GameObject;
}  // namespace eng

class UI_Panel_Notifications : public eng::Component {
  public:
    static UI_Panel_Notifications* instance;
    static UI_Panel_Notifications* Instance() { return instance; }

    eng::GameObject* panel_small = nullptr;  // shown while a message stands
    eng::Text* text_small = nullptr;
    float showSeconds = 2.0f;

    std::vector<std::string> messages;

    void Awake() override;
    void OnDestroy() override;

    void ShowNotificationSmall(const std::string& _text);
    void HideNotificationSmall();
    bool SmallShown() const;
};
