/*
 * Registers four runner commands that work the settings panel and the choices behind it. Opening
 * the panel and switching a setting go through TapPath, which asks the runner's driver for a point
 * on the widget and taps there, so the interface has to accept the touch as it would a player's.
 * Choosing the language, overriding haptics and opening the panel without its button bypass the
 * interface and need the developer menu enabled. A toggle works only while PanelShown holds, so
 * settings_open comes first.
 */
#include "app/headless/GameRunnerSettings.h"

#include <optional>
#include <string>

#include "app/headless/Request.h"
#include "app/headless/Runner.h"
#include "app/headless/RunnerHost.h"
#include "app/scene/DeveloperMenu.h"
#include "game/hud/UI_Panel_HUD.h"
#include "game/persistence/PlayerSettings.h"
#include "game/ui/UI_Panel_Settings.h"
#include "game/ui/UI_Windows.h"
#include "platform/core/GameObject.h"
#include "platform/services/Device.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

namespace orvale {
using nlohmann::json;

namespace {

json Error(std::string msg) { return json{{"ok", false}, {"error", std::move(msg)}}; }

// A panel object that exists can still be hidden, so the test is its CanvasGroup: visible at all
// and taking input. A null panel or a missing group counts as not shown.
bool PanelShown(const UI_Panel_Settings* p) {
    const auto* cg = p ? p->gameObject()->GetComponent<eng::CanvasGroup>() : nullptr;
    return cg && cg->alpha > 0 && cg->interactable;
}

// Compares the name with ToggleName of each value below the count sentinel; the match is exact,
// and an unknown name gives nullopt.
std::optional<SettingsToggle> ToggleNamed(const std::string& _name) {
    for (size_t i = 0; i < size_t(SettingsToggle::count); ++i)
        if (_name == UI_Panel_Settings::ToggleName(SettingsToggle(i))) return SettingsToggle(i);
    return std::nullopt;
}

// A tap on a widget as a player's finger would land: refused when it is covered or off screen.
json TapPath(Runner& runner, const std::string& path, const std::string& what) {
    // TapFound can only say that the target is not on screen, so the driver's own reason is kept
    // here and replaces that text below.
    std::string why;
    json a = runner.TapFound(
        [&](eng::Vec2& at) {
            if (runner.driver().WidgetTapPoint(path, at)) return true;
            why = runner.driver().lastError();
            return false;
        },
        what);
    // A successful tap answer carries no "ok" field yet, since Dispatch adds it later; the default
    // of true stands for success.
    if (a.value("ok", true) == false && !why.empty()) a["error"] = what + ": " + why;
    return a;
}

}  // namespace

void AddSettingsCommands(Runner& runner, RunnerHost& app) {
    runner.AddCommand("settings_open", [&runner, &app](const json& j) {
        Request r(j);
        bool direct = false;
        if (!r.OptionalBool("direct", direct)) return r.Answer();
        UI_Panel_HUD* hud = UI_Panel_HUD::Instance();
        // The button counts only when it and its parents are active, so a HUD that exists but is
        // hidden falls through to the "direct" branches.
        const bool gear = hud && hud->button_settings && hud->button_settings->activeInHierarchy();
        json a;
        if (gear) {
            a = TapPath(runner, hud->button_settings->Path(), "the settings button");
            a["via"] = "gear";
        } else if (!direct) {
            return Error("the settings button is not shown yet (\"direct\": true opens the panel anyway)");
        } else if (!DeveloperMenuEnabled()) {
            return Error("\"direct\" is for developer builds and pages");
        } else if (UI_Windows* w = UI_Windows::Instance()) {
            // No tap happens on this path, so the clock answer stands in for the one TapPath would
            // return.
            w->Settings_Panel_Show();
            a = runner.ClockAnswer();
            a["via"] = "manager";
        } else {
            return Error("there is no panel manager");
        }
        // A refused tap runs no time. After a successful one, half a second passes before "shown"
        // is read, or the panel could be judged in mid-animation.
        if (a.value("ok", true)) app.Advance(0.5);  // the card pops in
        a["shown"] = PanelShown(UI_Panel_Settings::Instance());
        return a;
    });
    runner.AddCommand("settings_toggle", [&runner](const json& j) {
        Request r(j);
        std::string name;
        if (!r.String("setting", name)) return r.Answer();
        const std::optional<SettingsToggle> t = ToggleNamed(name);
        if (!t) return Error("no setting '" + name + "' (soundEffects, music, language, reducedMotion, haptics)");
        UI_Panel_Settings* p = UI_Panel_Settings::Instance();
        if (!PanelShown(p)) return Error("the settings panel is not open (settings_open opens it)");
        // Rows are indexed by the enum value, so their order must match SettingsToggle.
        const UI_Panel_Settings::Row& row = p->rows[size_t(*t)];
        if (!row.rect || !row.rect->gameObject()->activeInHierarchy())
            return Error("the setting '" + name + "' is not offered on this device");
        json a = TapPath(runner, row.rect->gameObject()->Path(), "the " + name + " row");
        // Read after the tap, so the answer shows the resulting value; if the tap was refused, it
        // shows the setting as it stands.
        a["value"] = p->ValueText(*t);
        return a;
    });
    // Developer commands.
    runner.AddCommand("set_language", [](const json& j) {
        Request r(j);
        std::string code;
        if (!r.String("language", code)) return r.Answer();
        if (!DeveloperMenuEnabled()) return Error("set_language is for developer builds and pages");
        if (code != "en" && code != "zh") return Error("'language' must be \"en\" or \"zh\"");
        // Works on a copy of all the values and changes two fields, so the other settings are
        // written back as they were.
        PlayerSettingsValues v = PlayerSettings::Get().values();
        v.language = code == "zh" ? lang::Language::Chinese : lang::Language::English;
        v.languageChosen = true;
        PlayerSettings::Get().Set(v);
        // The code is read back from the settings rather than echoed from the request.
        return json{{"language", lang::Code(PlayerSettings::Get().language())}};
    });
    runner.AddCommand("device_haptics", [](const json& j) {
        Request r(j);
        if (!DeveloperMenuEnabled()) return Error("device_haptics is for developer builds and pages");
        if (!j.contains("available")) return Error("missing 'available' (true, false or null)");
        const json& v = j["available"];
        if (v.is_null()) eng::Device::OverrideHaptics(std::nullopt);
        else if (v.is_boolean()) eng::Device::OverrideHaptics(v.get<bool>());
        else return Error("'available' must be true, false or null");
        // An open panel may show rows that depend on haptics, so it is refreshed once the override
        // has changed.
        if (UI_Panel_Settings* p = UI_Panel_Settings::Instance()) p->Refresh();
        return json{{"available", eng::Device::HasHaptics()}};
    });
}

}  // namespace orvale
