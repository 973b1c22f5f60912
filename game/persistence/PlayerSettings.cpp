/*
 * Stores new settings first and then raises `changed`, skipping a Set with equal values.
 */
#include "game/persistence/PlayerSettings.h"

PlayerSettings& PlayerSettings::Get() {
    static PlayerSettings settings;
    return settings;
}

void PlayerSettings::Set(const PlayerSettingsValues& _values) {
    if (_values == values_) return;
    values_ = _values;
    changed.Raise(values_);
}
