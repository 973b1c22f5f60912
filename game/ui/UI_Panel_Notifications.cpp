#include "game/ui/UI_Panel_Notifications.h"

#include <algorithm>

#include "game/persistence/SaveEvents.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/Utf8.h"

UI_Panel_Notifications* UI_Panel_Notifications::instance = nullptr;

void UI_Panel_Notifications::Awake() {
    instance = this;
    // What the save driver has to tell the player about their save.
    tellSub_ =
        eng::Subscription(SaveRequests::tellPlayer, [this](const std::string& _line) { ShowNotificationSmall(_line); });
    if (notification_small && !cg_notification_small)
        cg_notification_small = notification_small->GetComponent<eng::CanvasGroup>();
    if (cg_notification_small) cg_notification_small->alpha = 0;
}

// The hide routine stops with the panel: put the box away so the next message can show.
void UI_Panel_Notifications::OnDisable() {
    if (!opened) return;
    if (cg_notification_small) cg_notification_small->alpha = 0;
    opened = false;
    text_.clear();
}

void UI_Panel_Notifications::OnDestroy() {
    tellSub_.Reset();
    if (instance == this) instance = nullptr;
}

float UI_Panel_Notifications::ShowSeconds(float _length) { return std::min(_length * 0.05f + 0.5f, 5.0f); }

void UI_Panel_Notifications::ShowNotificationSmall(std::string_view _text) {
    if (messages.size() >= 32) messages.erase(messages.begin());
    messages.emplace_back(_text);
    if (opened) {
        ++dropped_;
        return;
    }
    opened = true;
    lengthOfString = float(eng::Utf8::Utf16Length(_text));
    text_.assign(_text);
    eng::Feedback::Default().Play(feedback_show);
    if (cg_notification_small) cg_notification_small->alpha = 1;
    if (text_notification_small) text_notification_small->SetText(_text);
    if (isActiveAndEnabled()) {
        eng::StartRoutine(this, HideNotification());
    } else {
        // Nothing can time the message: it goes at once rather than staying for good.
        if (cg_notification_small) cg_notification_small->alpha = 0;
        opened = false;
        text_.clear();
    }
}

eng::Routine UI_Panel_Notifications::HideNotification() {
    co_await eng::Seconds{ShowSeconds(lengthOfString)};
    eng::Feedback::Default().Play(feedback_hide);
    co_await eng::Seconds{kHideSeconds};
    if (cg_notification_small) cg_notification_small->alpha = 0;
    opened = false;
    text_.clear();
}
