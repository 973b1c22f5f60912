#pragma once
// The splash panel: the cover shown from the start while the island loads, hidden once when
// loading ends (after the stored tiles are placed, or 0.1 s after a start without a save). It
// fades out over the panel manager's second; a second call to hide it finds it gone and does
// nothing.
#include <string>

#include "game/ui/UI_PanelShell.h"
#include "platform/core/Event.h"

namespace eng {
class Text;
}

class UI_Panel_Splash : public UI_PanelShell {
    ORVALE_PANEL_INSTANCE(UI_Panel_Splash, "splash", PanelId::splash)

  public:
    eng::Text* text_loading = nullptr;
    std::string feedback_closeWindow;  // the fade (empty: none)

    // The splash has been told to go (it may still be fading).
    bool Gone() const { return closeCount > 0; }

    void OnEnable() override;
    void OnDisable() override;
    void PanelHiding(bool _cancel) override;

  private:
    void SetTexts();
    eng::Subscription textsSub_;
};
