#pragma once
// The player's settings kept in the save store under a key of their own ("Orvale_Settings"),
// apart from the save record, which they never touch. Read at start, before anything shows a
// text; written whenever they change. A stored value that is not what we write is logged and the
// setting takes its default; a player who never chose a language gets the device's.
//
// Applying them is here too: the language of the texts and the pace of the tweens follow the
// settings (the mixer follows them by itself).
#include <string>
#include <string_view>

#include "game/persistence/PlayerSettings.h"

namespace eng {
class SaveStore;
}

class PlayerSettingsStore {
  public:
    static constexpr const char* kKey = "Orvale_Settings";
    // The share of their own time the tweens take with reduced motion.
    static constexpr float kReducedMotionFactor = 0.3f;

    // The stored text as settings, from `_base` (the defaults with the device's language):
    // every field missing, of the wrong kind or unknown keeps `_base`'s value and is named in
    // `_problems` (empty when the text is sound).
    static PlayerSettingsValues Parse(std::string_view _text, const PlayerSettingsValues& _base,
                                      std::string* _problems);
    static std::string Serialize(const PlayerSettingsValues& _values);

    // The defaults, with the language `_deviceCode` names ("zh_CN.UTF-8", "en-GB"; English when it
    // names none we have).
    static PlayerSettingsValues Defaults(std::string_view _deviceCode);
    // What `_store` holds, read as above; a player who never chose a language gets the device's.
    static PlayerSettingsValues Read(const eng::SaveStore& _store, std::string_view _deviceCode);
    static bool Write(eng::SaveStore& _store, const PlayerSettingsValues& _values);

    // At the start of a scene: the settings from `_store` into PlayerSettings (without a store
    // they stay as they are) and applied. From then on every change is applied and written into the store of the
    // running engine. When the last write failed the settings in memory are newer than the store's and are kept (and
    // written again).
    static void Start(eng::SaveStore* _store, std::string_view _deviceCode);
    // The language and the tweens' pace as `_values` say.
    static void Apply(const PlayerSettingsValues& _values);

    // Writes refused since the program started (the runner shows it).
    static int WritesFailed();
};
