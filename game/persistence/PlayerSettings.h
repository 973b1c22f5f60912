#pragma once
// The player's own settings: sound effects, music, language, reduced motion and haptics. One
// instance for the program; the settings panel changes it, and what depends on a setting (the
// mixer, the texts, the birds, the tweens) reads it and listens to `changed`. Kept under a store
// key of its own, apart from the save record, and remembered after a restart.
#include <cstdint>

#include "game/lang/Texts.h"
#include "platform/core/Event.h"

struct PlayerSettingsValues {
    bool soundEffects = true;
    bool music = true;
    lang::Language language = lang::Language::English;
    bool languageChosen = false;  // false until the system's language or the player chose one
    bool reducedMotion = false;   // shorter tweens, no camera shake, no birds
    bool haptics = true;          // where the platform has them
    bool operator==(const PlayerSettingsValues&) const = default;
};

class PlayerSettings {
  public:
    static PlayerSettings& Get();

    const PlayerSettingsValues& values() const { return values_; }
    bool soundEffects() const { return values_.soundEffects; }
    bool music() const { return values_.music; }
    lang::Language language() const { return values_.language; }
    bool reducedMotion() const { return values_.reducedMotion; }
    bool haptics() const { return values_.haptics; }

    // Replaces the values; raises `changed` when any differs.
    void Set(const PlayerSettingsValues& _values);
    // Back to the defaults without raising `changed` (tests, a new program).
    void Reset() { values_ = {}; }

    eng::Event<const PlayerSettingsValues&> changed;

  private:
    PlayerSettingsValues values_;
};
