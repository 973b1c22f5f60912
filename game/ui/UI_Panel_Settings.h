#pragma once
// The settings panel, opened by the HUD's gear: the player's own settings (sound effects, music,
// language, reduced motion and, where the device can buzz, haptics), each a row the whole width
// of the card that switches it with one tap; a button that mails the support address and one that
// opens the players' chat group; and the version line with the credits under them.
//
// The rows stack from the top of the card, so a row the device does not offer leaves no gap.
#include <array>
#include <cstdint>
#include <string>

#include "game/ui/UI_PanelShell.h"
#include "platform/core/Event.h"

namespace eng {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace eng

enum class SettingsToggle : uint8_t { soundEffects, music, language, reducedMotion, haptics, count };

class UI_Panel_Settings : public UI_PanelShell {
    ORVALE_PANEL_INSTANCE(UI_Panel_Settings, "settings", PanelId::settings)

  public:
    // The runner's and the text tables' name of each setting ("soundEffects", ...).
    static const char* ToggleName(SettingsToggle _t);

    // One setting's row: the whole row takes the tap; the pill on its right shows the value.
    struct Row {
        eng::RectTransform* rect = nullptr;
        eng::Button* button = nullptr;
        eng::Text* label = nullptr;
        eng::Image* pill = nullptr;
        eng::Text* value = nullptr;
    };
    std::array<Row, size_t(SettingsToggle::count)> rows{};

    eng::Text* text_title = nullptr;
    eng::Text* text_version = nullptr;  // the version line and the credits under it
    eng::Text* text_support = nullptr;  // the two buttons' captions
    eng::Text* text_discord = nullptr;
    eng::RectTransform* rect_links = nullptr;       // the two buttons and the version, under the rows
    float rowsTop = 0, rowPitch = 0, linksGap = 0;  // anchored y of the first row, row to row, rows to buttons

    // The colours of a pill: a setting that is on, one that is off, a choice (the language).
    uint32_t colour_on = 0x3CB35A, colour_off = 0x9AA5B1, colour_choice = 0x2D8CF0;

    // Where the two buttons lead: the build's support address (mailto:) and chat invite (https:).
    std::string link_support;
    std::string link_discord;

    // Effects (empty: none).
    std::string feedback_openWindow;
    std::string feedback_closeWindow;
    std::string feedback_exitButton;
    std::string feedback_button_support;
    std::string feedback_button_discord;
    std::string feedback_toggle;

    void OnEnable() override;
    void OnDisable() override;

    void PanelShown() override;
    void PanelHiding(bool _cancel) override;

    void Button_Support();
    void Button_Discord();
    // Switches one setting (the language: to the other one).
    void Button_Toggle(SettingsToggle _t);

    // The version line as the panel writes it.
    static std::string VersionLine();
    // Haptics are offered on this device.
    bool HapticsShown() const;
    // Texts, values and the stacking of the rows, as the settings are now.
    void Refresh();
    // The text the value pill of `_t` shows.
    std::string ValueText(SettingsToggle _t) const;

  private:
    // Opens `_link` when it has the scheme `_scheme`; a log line and nothing else when not.
    static bool OpenChecked(const std::string& _link, std::string_view _scheme, const char* _what);
    eng::Subscription settingsSub_, textsSub_;
};
