/*
 * Keeps a panel's open flag and counters, plays its optional sounds, and maintains the table in
 * which the last panel registered under an id is found.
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

std::array<UI_PanelShell*, size_t(PanelId::count)> UI_PanelShell::registry_{};

void UI_PanelShell::Register(PanelId _id) {
    if (_id == PanelId::count) return;
    // Frees the old slot first, so a panel never stands under two ids.
    Unregister();
    id_ = _id;
    registry_[size_t(_id)] = this;
}

void UI_PanelShell::Unregister() {
    if (id_ != PanelId::count && registry_[size_t(id_)] == this) registry_[size_t(id_)] = nullptr;
    id_ = PanelId::count;
}
