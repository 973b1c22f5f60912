/*
 * Fills the "settings" entry of the runner's state answer, replacing an earlier one. The values
 * the game holds in memory stand beside what the save store has under the settings key, so a
 * change that was made can be told from one that was written. The panel's part is added only while
 * a panel instance exists. Everything is gathered in a local object that is moved into the state
 * last.
 */
#include "app/headless/RunnerState.h"

#include "game/persistence/PlayerSettings.h"
#include "game/persistence/PlayerSettingsStore.h"
#include "game/ui/UI_Panel_Settings.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Device.h"
#include "platform/services/Links.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace orvale::runner_state {
using nlohmann::json;

// The player's settings, where they are kept, and the settings panel.
void AddSettings(json& st) {
    const PlayerSettings& s = PlayerSettings::Get();
    // "language" comes from the settings and "textsLanguage" from the loaded texts, so a mismatch
    // between the two shows up in the answer.
    json out{{"soundEffects", s.soundEffects()},
             {"music", s.music()},
             {"language", lang::Code(s.language())},
             {"languageChosen", s.values().languageChosen},
             {"textsLanguage", lang::Code(lang::Texts::Get().Current())},
             {"reducedMotion", s.reducedMotion()},
             {"motionFactor", eng::TweenManager::MotionFactor()},
             {"haptics", s.haptics()},
             {"hapticsAvailable", eng::Device::HasHaptics()},
             {"writesFailed", PlayerSettingsStore::WritesFailed()},
             {"linksOpened", eng::Links::Opened()}};
    // Stays null without an engine, without a save store or when the key is not found.
    json stored = nullptr;
    if (eng::Engine* e = eng::Engine::current(); e && e->app().saveStore) {
        const eng::StoreRead r = e->app().saveStore->Read(PlayerSettingsStore::kKey);
        stored = r.found() ? json(r.value) : json(nullptr);
    }
    out["stored"] = std::move(stored);
    if (UI_Panel_Settings* p = UI_Panel_Settings::Instance()) {
        const auto* cg = p->gameObject()->GetComponent<eng::CanvasGroup>();
        json rows = json::object();
        // The index doubles as the SettingsToggle value, so the rows must keep that enum's order.
        // A row without a rect is left out but still counts, which keeps the names of later rows
        // right.
        for (size_t i = 0; i < p->rows.size(); ++i) {
            const UI_Panel_Settings::Row& r = p->rows[i];
            if (!r.rect) continue;
            rows[UI_Panel_Settings::ToggleName(SettingsToggle(i))] = {{"path", r.rect->gameObject()->Path()},
                                                                      {"shown", Shown(r.rect->gameObject())},
                                                                      {"label", Plain(r.label)},
                                                                      {"value", Plain(r.value)}};
        }
        // A panel without a CanvasGroup, or faded to alpha 0, reads as not shown. The two paths
        // are those of the texts' parents, null when the text is missing.
        out["panel"] = {
            {"shown", cg && cg->alpha > 0},
            {"openCount", p->openCount},
            {"title", Plain(p->text_title)},
            {"versionLine", Plain(p->text_version)},
            {"rows", std::move(rows)},
            {"supportPath", p->text_support ? json(p->text_support->gameObject()->parent()->Path()) : json()},
            {"chatPath", p->text_discord ? json(p->text_discord->gameObject()->parent()->Path()) : json()},
            {"supportLink", p->link_support},
            {"chatLink", p->link_discord}};
    }
    st["settings"] = std::move(out);
}

}  // namespace orvale::runner_state
