/*
 * Sets the open flag, counts every call, repeated ones too, and plays the matching feedback if one
 * is named.
 */
#include "game/ui/UI_PanelShell.h"

#include "platform/feedback/Feedback.h"

void UI_PanelShell::OpenPanel() {
    opened = true;
    ++openCount;
    if (!feedback_panel_open.empty()) eng::Feedback::Default().Play(feedback_panel_open);
}

void UI_PanelShell::ClosePanel() {
    opened = false;
    ++closeCount;
    if (!feedback_panel_close.empty()) eng::Feedback::Default().Play(feedback_panel_close);
}
