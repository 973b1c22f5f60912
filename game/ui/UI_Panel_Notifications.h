#pragma once
// Short one-line messages over the game (a toast). One shows at a time; a request that comes while
// one shows, or while it fades out, is dropped. A message stays 0.05 s per character plus half a
// second, at most 5 s, then takes 0.4 s to go.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/time/Routine.h"

namespace eng {
class CanvasGroup;
class GameObject;
class Text;
}  // namespace eng

class UI_Panel_Notifications : public eng::Component {
  public:
    static UI_Panel_Notifications* instance;
    static UI_Panel_Notifications* Instance() { return instance; }

    eng::GameObject* notification_small = nullptr;
    eng::CanvasGroup* cg_notification_small = nullptr;  // taken from notification_small
    eng::Text* text_notification_small = nullptr;
    std::string feedback_show = "note_show";
    std::string feedback_hide = "note_hide";
    bool opened = false;
    float lengthOfString = 0;  // UTF-16 units of the message showing

    // Reading time of a message of `_length` characters.
    static float ShowSeconds(float _length);
    static constexpr float kHideSeconds = 0.4f;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowNotificationSmall(std::string_view _text);
    // The message showing ("" when none), and how many requests were dropped so far.
    const std::string& text() const { return text_; }
    int dropped() const { return dropped_; }
    // Every message asked for, shown or dropped (the last 32).
    std::vector<std::string> messages;

  private:
    eng::Subscription tellSub_;
    eng::Routine HideNotification();
    std::string text_;
    int dropped_ = 0;
};
