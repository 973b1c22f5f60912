#pragma once
// What the device tells about its player: the language it is set to, and whether it can vibrate.
// Natively the language comes from the locale variables (LC_ALL, then LC_MESSAGES, then LANG, the
// first one set and not empty) and there is no vibration; in the browser the language is
// navigator.language and vibration is there when the page has navigator.vibrate.
#include <optional>
#include <string>

namespace eng {

class Device {
  public:
    // The device's language or locale as it names it ("zh_CN.UTF-8", "en-GB", "C"), or empty.
    static std::string LanguageCode();
    // The locale variables' answer, from their values (null for a variable that is not set).
    static std::string LanguageFromEnvironment(const char* _lcAll, const char* _lcMessages, const char* _lang);

    static bool HasHaptics();
    // A short buzz of `_milliseconds`; nothing where there are no haptics.
    static void Vibrate(int _milliseconds);

    // Tests and the runner: answer `_has` for HasHaptics (and record buzzes instead of making
    // them); nullopt: the device's own answer again.
    static void OverrideHaptics(std::optional<bool> _has);
    static int VibrationsRecorded();

    // The command line's --language: answer `_code` for LanguageCode (as if the device were set to
    // it); nullopt: the device's own answer again. A language the player chose still comes first.
    static void OverrideLanguage(std::optional<std::string> _code);
};

}  // namespace eng
