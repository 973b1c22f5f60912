/*
 * Keeps the loading caption in the current language by listening for language changes between
 * OnEnable and OnDisable, and closes the panel, with an effect if one is named, when it is told to
 * hide.
 */
#include "game/ui/UI_Panel_Splash.h"

#include "game/lang/Texts.h"
#include "platform/feedback/Feedback.h"
#include "platform/ui/Text.h"

UI_Panel_Splash* UI_Panel_Splash::instance = nullptr;

void UI_Panel_Splash::OnEnable() {
    textsSub_ = eng::Subscription(lang::Texts::Get().changed, [this](lang::Language) { SetTexts(); });
    SetTexts();
}

void UI_Panel_Splash::OnDisable() { textsSub_.Reset(); }

void UI_Panel_Splash::SetTexts() {
    if (text_loading) text_loading->SetText(lang::T("splash.loading"));
}

void UI_Panel_Splash::PanelHiding(bool /*_cancel*/) {
    ClosePanel();
    if (!feedback_closeWindow.empty()) eng::Feedback::Default().Play(feedback_closeWindow);
}
