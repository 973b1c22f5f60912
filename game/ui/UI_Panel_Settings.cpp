/*
 * Shows the player's settings as rows and switches them. Button_Toggle changes a copy of the
 * stored values and hands it to PlayerSettings; it redraws nothing itself. The rows follow through
 * the `changed` events of the settings and the text tables, which both lead to Refresh. Those
 * subscriptions last from OnEnable to OnDisable, and OnEnable refreshes once to catch up with
 * changes made in between.
 */
#include "game/ui/UI_Panel_Settings.h"

#include "BuildInfo.h"
#include "game/lang/Texts.h"
#include "game/persistence/PlayerSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/feedback/Feedback.h"
#include "platform/services/Device.h"
#include "platform/services/Links.h"
#include "platform/services/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

UI_Panel_Settings* UI_Panel_Settings::instance = nullptr;

namespace {

void PlayEffect(const std::string& _name) {
    if (!_name.empty()) eng::Feedback::Default().Play(_name);
}

// A buzz the player feels when they switch vibration on.
constexpr int kHapticsConfirmMs = 40;

}  // namespace

// The names also end the text keys, so Refresh looks up "settings.music" for the music row.
// Renaming one here loses its label unless the tables change too. `count` is no setting and gives
// "".
const char* UI_Panel_Settings::ToggleName(SettingsToggle _t) {
    switch (_t) {
        case SettingsToggle::soundEffects: return "soundEffects";
        case SettingsToggle::music: return "music";
        case SettingsToggle::language: return "language";
        case SettingsToggle::reducedMotion: return "reducedMotion";
        case SettingsToggle::haptics: return "haptics";
        case SettingsToggle::count: break;
    }
    return "";
}

void UI_Panel_Settings::OnEnable() {
    // Only an empty link takes the build's value, so one set beforehand is kept.
    if (link_support.empty()) link_support = orvale::build::kSupportMail;
    if (link_discord.empty()) link_discord = orvale::build::kChatInvite;
    settingsSub_ = eng::Subscription(PlayerSettings::Get().changed, [this](const PlayerSettingsValues&) { Refresh(); });
    textsSub_ = eng::Subscription(lang::Texts::Get().changed, [this](lang::Language) { Refresh(); });
    Refresh();
}

void UI_Panel_Settings::OnDisable() {
    settingsSub_.Reset();
    textsSub_.Reset();
}

void UI_Panel_Settings::PanelShown() {
    OpenPanel();
    PlayEffect(feedback_openWindow);
    Refresh();
}

// The closing and the exit button effects both play, whether or not the panel was cancelled.
void UI_Panel_Settings::PanelHiding(bool /*_cancel*/) {
    ClosePanel();
    PlayEffect(feedback_closeWindow);
    PlayEffect(feedback_exitButton);
}

std::string UI_Panel_Settings::VersionLine() {
    eng::Engine* e = eng::Engine::current();
    // Being static, this can run without an engine; the version built into the program then stands
    // in for the app's.
    const std::string version = e ? e->app().version : std::string(orvale::build::kVersion);
    return lang::Fill(lang::T("settings.version"), {version}) + "\n" + lang::T("settings.credit");
}

bool UI_Panel_Settings::HapticsShown() const { return eng::Device::HasHaptics(); }

bool UI_Panel_Settings::OpenChecked(const std::string& _link, std::string_view _scheme, const char* _what) {
    // The link must start with the scheme in the same letter case and go on after it, so a bare
    // "mailto:" is refused. The log line quotes at most 200 characters of it.
    if (_link.size() <= _scheme.size() || _link.compare(0, _scheme.size(), _scheme) != 0) {
        eng::Log::Warning(std::string("settings: the ") + _what + " link \"" + _link.substr(0, 200) + "\" is not a " +
                          std::string(_scheme) + " link; it is not opened");
        return false;
    }
    return eng::Links::Open(_link);
}

// The effect plays even when the link is refused, so the tap is still answered.
void UI_Panel_Settings::Button_Support() {
    OpenChecked(link_support, "mailto:", "support");
    PlayEffect(feedback_button_support);
}

void UI_Panel_Settings::Button_Discord() {
    OpenChecked(link_discord, "https://", "chat group");
    PlayEffect(feedback_button_discord);
}

void UI_Panel_Settings::Button_Toggle(SettingsToggle _t) {
    // Works on a copy of all the values, so Set receives the other settings unchanged.
    PlayerSettingsValues v = PlayerSettings::Get().values();
    switch (_t) {
        case SettingsToggle::soundEffects: v.soundEffects = !v.soundEffects; break;
        case SettingsToggle::music: v.music = !v.music; break;
        case SettingsToggle::language:
            // Any language other than English leads to English. `languageChosen` is set on every
            // switch, also when the player returns to the language they started with.
            v.language = v.language == lang::Language::English ? lang::Language::Chinese : lang::Language::English;
            v.languageChosen = true;
            break;
        case SettingsToggle::reducedMotion: v.reducedMotion = !v.reducedMotion; break;
        case SettingsToggle::haptics:
            // Leaves before the effect and Set, so on a device without haptics the stored value
            // stays as it was.
            if (!HapticsShown()) return;
            v.haptics = !v.haptics;
            break;
        case SettingsToggle::count: return;
    }
    PlayEffect(feedback_toggle);
    PlayerSettings::Get().Set(v);
    // `v` is already flipped here, so the buzz comes on switching on and not on switching off.
    if (_t == SettingsToggle::haptics && v.haptics) eng::Device::Vibrate(kHapticsConfirmMs);
}

// Reads the stored settings, not the widgets, so after a toggle it gives the new value only once
// Set has run.
std::string UI_Panel_Settings::ValueText(SettingsToggle _t) const {
    const PlayerSettings& s = PlayerSettings::Get();
    auto onOff = [](bool _on) { return lang::T(_on ? "settings.on" : "settings.off"); };
    switch (_t) {
        case SettingsToggle::soundEffects: return onOff(s.soundEffects());
        case SettingsToggle::music: return onOff(s.music());
        case SettingsToggle::language:
            return lang::T(s.language() == lang::Language::Chinese ? "settings.language.zh" : "settings.language.en");
        case SettingsToggle::reducedMotion: return onOff(s.reducedMotion());
        case SettingsToggle::haptics: return onOff(s.haptics());
        case SettingsToggle::count: break;
    }
    return {};
}

void UI_Panel_Settings::Refresh() {
    if (text_title) text_title->SetText(lang::T("settings.title"));
    if (text_version) text_version->SetText(VersionLine());
    if (text_support) text_support->SetText(lang::T("settings.support"));
    if (text_discord) text_discord->SetText(lang::T("settings.chat"));
    const PlayerSettings& s = PlayerSettings::Get();
    float y = rowsTop;
    // The index is the SettingsToggle value, so the order of the enum is the order of the rows on
    // the card.
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto t = SettingsToggle(i);
        Row& r = rows[i];
        const bool shown = t != SettingsToggle::haptics || HapticsShown();
        if (r.rect) {
            r.rect->gameObject()->SetActive(shown);
            if (shown) {
                r.rect->anchoredPosition = eng::Vec2{r.rect->anchoredPosition.x, y};
                // Only a shown row uses up a place. With rowsTop -100 and rowPitch 80 five rows
                // stand at -100 to -420 and `y` ends at -500; with haptics hidden it ends at -420
                // and the links move up by one row.
                y -= rowPitch;
            }
        }
        if (r.label) r.label->SetText(lang::T(std::string("settings.") + ToggleName(t)));
        if (r.value) r.value->SetText(ValueText(t));
        if (r.pill) {
            bool on = true;
            switch (t) {
                case SettingsToggle::soundEffects: on = s.soundEffects(); break;
                case SettingsToggle::music: on = s.music(); break;
                case SettingsToggle::reducedMotion: on = s.reducedMotion(); break;
                case SettingsToggle::haptics: on = s.haptics(); break;
                default: break;
            }
            // The language has no on or off, so it takes the choice colour whatever `on` holds.
            const uint32_t c = t == SettingsToggle::language ? colour_choice : on ? colour_on : colour_off;
            r.pill->color = eng::Color::FromHex(c);
        }
    }
    if (rect_links) rect_links->anchoredPosition = eng::Vec2{rect_links->anchoredPosition.x, y - linksGap};
}
