/*
 * Shows a message in a small box, logs it and keeps the last 32. A new message replaces the one
 * showing at once, and HideNotificationSmall puts the box away after showSeconds.
 */
#include "game/ui/UI_Panel_Notifications_StandIn.h"

#include "platform/core/GameObject.h"
#include "platform/services/Log.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/Text.h"

UI_Panel_Notifications* UI_Panel_Notifications::instance = nullptr;

void UI_Panel_Notifications::Awake() { instance = this; }

void UI_Panel_Notifications::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void UI_Panel_Notifications::ShowNotificationSmall(const std::string& _text) {
    if (messages.size() >= 32) messages.erase(messages.begin());
    messages.push_back(_text);
    eng::Log::Info("notification: " + _text);
    if (text_small) text_small->text = _text;
    if (panel_small) panel_small->SetActive(true);
    // Cancels the earlier message's timer by name; otherwise it would hide the new message too
    // soon.
    eng::CancelInvoke(this, "HideNotificationSmall");
    eng::Invoke(
        this, "HideNotificationSmall", [this] { HideNotificationSmall(); }, showSeconds);
}

void UI_Panel_Notifications::HideNotificationSmall() {
    if (panel_small) panel_small->SetActive(false);
}

// Follows the box itself, so it is false without a panel.
bool UI_Panel_Notifications::SmallShown() const { return panel_small && panel_small->activeSelf(); }
