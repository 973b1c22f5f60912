/*
 * Keeps the player's settings and the save store in step. Start subscribes once to `changed`,
 * reads the stored JSON through Read and Parse, and puts the result into PlayerSettings. From then
 * on a change runs Apply and then a write to the running engine's store. The subscription, the
 * unwritten flag and the count of failed writes live in one Following object, so a failed write is
 * remembered from one Start to the next.
 */
#include "game/persistence/PlayerSettingsStore.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.h"
#include "platform/services/Log.h"
#include "platform/services/StrictJson.h"
#include "platform/store/SaveBatch.h"
#include "platform/store/SaveStore.h"
#include "platform/tween/TweenManager.h"

namespace {

using nlohmann::json;

constexpr int kFormat = 1;
// Far more than the record ever takes; a longer value is not ours.
constexpr size_t kMaxStoredBytes = 4096;

// State of the link between PlayerSettings and the store, one for the program. `unwritten` holds
// the outcome of the last write tried; `writesFailed` counts up and is not reset.
struct Following {
    eng::Subscription sub;
    bool unwritten = false;  // the last change could not be stored
    int writesFailed = 0;
};

Following& Follow() {
    // The settings first, so that they outlive the subscription to them at exit.
    PlayerSettings::Get();
    static Following f;
    return f;
}

// The store is asked for at the time of the write and not kept, so no pointer to an ended engine's
// store stays behind. Null without an engine.
eng::SaveStore* RunningStore() {
    eng::Engine* e = eng::Engine::current();
    return e ? e->app().saveStore : nullptr;
}

// Without a store it returns before touching the flags, so an earlier failed write stays marked as
// unwritten.
void WriteToRunningStore(const PlayerSettingsValues& _values) {
    Following& f = Follow();
    eng::SaveStore* store = RunningStore();
    if (!store) return;
    if (PlayerSettingsStore::Write(*store, _values)) {
        f.unwritten = false;
        return;
    }
    f.unwritten = true;
    ++f.writesFailed;
    eng::Log::Error("settings: the settings could not be stored; they stay as chosen until the game ends");
}

void EnsureFollowing() {
    Following& f = Follow();
    // A later Start finds the subscription alive and stops here; a second one would apply and
    // write a change twice.
    if (f.sub) return;
    f.sub = eng::Subscription(PlayerSettings::Get().changed, [](const PlayerSettingsValues& v) {
        PlayerSettingsStore::Apply(v);
        WriteToRunningStore(v);
    });
}

}  // namespace

PlayerSettingsValues PlayerSettingsStore::Defaults(std::string_view _deviceCode) {
    PlayerSettingsValues v;
    // `languageChosen` becomes true when the device names a known language; otherwise it stays
    // false, with English.
    if (std::optional<lang::Language> l = lang::FromCode(_deviceCode)) {
        v.language = *l;
        v.languageChosen = true;
    }
    return v;
}

PlayerSettingsValues PlayerSettingsStore::Parse(std::string_view _text, const PlayerSettingsValues& _base,
                                                std::string* _problems) {
    PlayerSettingsValues v = _base;
    std::string problems;
    auto note = [&](const std::string& _what) {
        if (!problems.empty()) problems += "; ";
        problems += _what;
    };
    std::string why;
    std::optional<json> j;
    // The length is checked before parsing, so an overlong text costs no parse; `j` then stays
    // empty and the reason ends up in the notes.
    if (_text.size() > kMaxStoredBytes) why = "longer than " + std::to_string(kMaxStoredBytes) + " bytes";
    else j = eng::ParseStrictJson(_text, &why);
    if (!j || !j->is_object()) {
        note(j ? std::string("not an object") : why);
        if (_problems) *_problems = problems;
        return v;
    }
    auto flag = [&](const char* _key, bool& _out) {
        auto it = j->find(_key);
        if (it == j->end()) return note(std::string("no '") + _key + "'");
        if (!it->is_boolean()) return note(std::string("'") + _key + "' is not true or false");
        _out = it->get<bool>();
    };
    // Another format number is noted, but the fields are still read one by one.
    if (auto it = j->find("format"); it == j->end() || !it->is_number_integer() || it->get<int64_t>() != kFormat)
        note("not format " + std::to_string(kFormat));
    flag("soundEffects", v.soundEffects);
    flag("music", v.music);
    flag("reducedMotion", v.reducedMotion);
    flag("haptics", v.haptics);
    // The language counts only as a pair: the player's choice and which one.
    bool chosen = false;
    std::optional<lang::Language> language;
    if (auto it = j->find("language"); it == j->end()) note("no 'language'");
    else if (it->is_string() && it->get<std::string>() == lang::Code(lang::Language::English))
        language = lang::Language::English;
    else if (it->is_string() && it->get<std::string>() == lang::Code(lang::Language::Chinese))
        language = lang::Language::Chinese;
    else note("'language' is neither \"en\" nor \"zh\"");
    bool chosenRead = true;
    if (auto it = j->find("languageChosen"); it == j->end() || !it->is_boolean()) {
        note("'languageChosen' is missing or not true or false");
        chosenRead = false;
    } else {
        chosen = it->get<bool>();
    }
    // With "language" as "zh" and "languageChosen" as false on a device set to "en-GB", the pair
    // is refused, so `v` keeps English and the chosen flag from `_base`.
    if (language && chosenRead && chosen) {
        v.language = *language;
        v.languageChosen = true;
    }
    for (const auto& [key, value] : j->items()) {
        static const char* const known[] = {"format",         "soundEffects",  "music",  "language",
                                            "languageChosen", "reducedMotion", "haptics"};
        bool ours = false;
        for (const char* k : known) ours = ours || key == k;
        if (!ours) note("unknown '" + key.substr(0, 40) + "'");
    }
    if (_problems) *_problems = problems;
    return v;
}

std::string PlayerSettingsStore::Serialize(const PlayerSettingsValues& _v) {
    json j{{"format", kFormat},
           {"soundEffects", _v.soundEffects},
           {"music", _v.music},
           {"language", lang::Code(_v.language)},
           {"languageChosen", _v.languageChosen},
           {"reducedMotion", _v.reducedMotion},
           {"haptics", _v.haptics}};
    return j.dump();
}

PlayerSettingsValues PlayerSettingsStore::Read(const eng::SaveStore& _store, std::string_view _deviceCode) {
    const PlayerSettingsValues base = Defaults(_deviceCode);
    const eng::StoreRead r = _store.Read(kKey);
    // A record that does not exist yet is no fault and gets no warning; another failed read does.
    if (r.status == eng::ReadStatus::Missing) return base;
    if (r.status != eng::ReadStatus::Found) {
        eng::Log::Warning("settings: the stored settings could not be read now; the defaults are used");
        return base;
    }
    std::string problems;
    PlayerSettingsValues v = Parse(r.value, base, &problems);
    if (!problems.empty())
        eng::Log::Warning("settings: the stored settings are damaged (" + problems + "); those take their defaults");
    return v;
}

bool PlayerSettingsStore::Write(eng::SaveStore& _store, const PlayerSettingsValues& _values) {
    eng::SaveBatch batch;
    batch.Set(kKey, Serialize(_values));
    return _store.Commit(batch);
}

void PlayerSettingsStore::Start(eng::SaveStore* _store, std::string_view _deviceCode) {
    EnsureFollowing();
    Following& f = Follow();
    PlayerSettings& settings = PlayerSettings::Get();
    if (!_store) {
        // Nowhere to keep them (a scene made for a test): they stay as they are.
    } else if (f.unwritten) {
        // What the player chose could not be stored: theirs stays, and is offered to the store again.
        WriteToRunningStore(settings.values());
    } else {
        // When the stored values differ from those in memory, Set raises `changed`, and the
        // follower applies them and writes them back.
        settings.Set(Read(*_store, _deviceCode));
    }
    // Needed even after Set, which raises nothing when the values are equal, as on a first start
    // with the defaults.
    Apply(settings.values());
}

void PlayerSettingsStore::Apply(const PlayerSettingsValues& _values) {
    lang::Texts::Get().SetLanguage(_values.language);
    // The factor goes back to 1 when reduced motion is off, so switching it off takes effect as
    // well.
    eng::TweenManager::SetMotionFactor(_values.reducedMotion ? kReducedMotionFactor : 1.0f);
}

int PlayerSettingsStore::WritesFailed() { return Follow().writesFailed; }
