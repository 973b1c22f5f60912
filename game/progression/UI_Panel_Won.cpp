/*
 * Presents a finished island and moves the game on when the player accepts. Fill writes the texts
 * and crowns and remembers its arguments, so a language change can repeat it. Accepting marks the
 * island as done, clears the resources and then hides the panel.
 */
#include "game/progression/UI_Panel_Won.h"

#include "game/economy/DataContainer.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/lang/Texts.h"
#include "game/progression/IslandCompletion.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

UI_Panel_Won* UI_Panel_Won::instance = nullptr;

namespace {
void Play(const std::string& _name) {
    if (!_name.empty()) eng::Feedback::Default().Play(_name);
}
}  // namespace

void UI_Panel_Won::Openpanel() {
    if (panelOpened) return;
    if (!dataC) dataC = DataContainer::Instance();
    panelOpened = true;
    OpenPanel();
    Play(feedback_showWindow);
}

void UI_Panel_Won::ClosePanel() {
    panelOpened = false;
    UI_PanelShell::ClosePanel();
    Play(feedback_hideWindow);
}

void UI_Panel_Won::Show() {
    if (panelOpened) return;
    // Without a window manager the panel opens itself directly.
    if (UI_Windows* w = UI_Windows::Instance()) w->Won_Panel_Show();
    else Openpanel();
}

void UI_Panel_Won::Fill(int32_t _island, int32_t _crowns) {
    island_ = _island;
    crowns_ = _crowns;
    // Subscribes on the first call only; the handler calls Fill again with the stored values, and
    // this check keeps it from subscribing anew each time.
    if (!languageChanged_)
        languageChanged_ =
            eng::Subscription(lang::Texts::Get().changed, [this](lang::Language) { Fill(island_, crowns_); });
    // Islands count from 0 inside and from 1 on screen, so island 0 is shown as 1.
    if (text_title) text_title->SetText(lang::Fill(lang::T("map.won.title"), {std::to_string(_island + 1)}));
    if (text_body)
        text_body->SetText(lang::T(_crowns >= 3 ? "map.won.body3" : _crowns > 0 ? "map.won.body" : "map.won.body0"));
    if (text_accept) text_accept->SetText(lang::T("map.won.accept"));
    // With 2 crowns, the first two images take color_crown_y and the third color_crown_g.
    for (int i = 0; i < 3; ++i)
        if (img_crowns[i]) img_crowns[i]->color = eng::Color::FromHex(i < _crowns ? color_crown_y : color_crown_g);
}

void UI_Panel_Won::ButtonAccept() {
    if (!canClick) return;
    canClick = false;
    eng::Invoke(
        this, "Unblock", [this] { canClick = true; }, 1.0f);
    if (!dataC) dataC = DataContainer::Instance();
    ++accepts;
    // The island counts as done from the levels it reached; the next one starts with no resources.
    if (IslandCompletion* c = IslandCompletion::Instance()) c->IslandDone();
    // Has to follow IslandDone, which works from the levels reached, and precede the display
    // refresh, which would otherwise show the old amounts.
    if (dataC) dataC->ResetResources();
    if (UI_Panel_HUD* h = UI_Panel_HUD::Instance()) h->UpdateResourcesTxts_All();
    Play(feedback_button);
    if (UI_Windows* w = UI_Windows::Instance()) w->Won_Panel_Hide();
    else Play(feedback_hideWindow);
}

void UI_Panel_Won::SetWindowAlpha() {
    if (!cg) cg = gameObject()->GetComponent<eng::CanvasGroup>();
    if (cg) cg->alpha = 0;
}
