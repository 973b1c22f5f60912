/*
 * Answers what the machine's language is and whether it can vibrate, through small JavaScript
 * functions in the browser build and environment variables in the native one. The overrides held
 * at file level are consulted first, so a set one wins in both builds. Vibrate asks HasHaptics
 * before anything else, so an override of false silences it too.
 */
#include "platform/services/Device.h"

#include <algorithm>
#include <cstdlib>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// clang-format off
EM_JS(char*, orvale_navigator_language, (), {
    var l = "";
    try { l = String(navigator.language || ""); } catch (e) { l = ""; }
    l = l.slice(0, 64);
    var n = lengthBytesUTF8(l) + 1;
    var p = _malloc(n);
    if (p) stringToUTF8(l, p, n);
    return p;
});
EM_JS(int, orvale_has_vibrate, (), {
    try { return typeof navigator.vibrate === "function" ? 1 : 0; } catch (e) { return 0; }
});
EM_JS(void, orvale_vibrate, (int ms), {
    try { navigator.vibrate(ms); } catch (e) {}
});
// clang-format on
#endif

namespace eng {
namespace {

std::optional<bool> g_hapticsOverride;
std::optional<std::string> g_languageOverride;
int g_vibrations = 0;

}  // namespace

std::string Device::LanguageFromEnvironment(const char* _lcAll, const char* _lcMessages, const char* _lang) {
    for (const char* v : {_lcAll, _lcMessages, _lang})
        if (v && *v) return std::string(v).substr(0, 64);
    return {};
}

std::string Device::LanguageCode() {
    if (g_languageOverride) return *g_languageOverride;
#ifdef __EMSCRIPTEN__
    // The JavaScript side allocates this buffer with _malloc, so it is freed here once copied;
    // free accepts the null of a failed allocation.
    char* p = orvale_navigator_language();
    std::string code = p ? std::string(p) : std::string();
    std::free(p);
    return code;
#else
    return LanguageFromEnvironment(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
#endif
}

bool Device::HasHaptics() {
    if (g_hapticsOverride) return *g_hapticsOverride;
#ifdef __EMSCRIPTEN__
    return orvale_has_vibrate() != 0;
#else
    return false;
#endif
}

void Device::Vibrate(int _milliseconds) {
    if (!HasHaptics()) return;
    // Zero and negative lengths become 1 ms, and 5000 becomes 1000.
    const int ms = std::clamp(_milliseconds, 1, 1000);
    // An override that gets this far holds true.
    if (g_hapticsOverride) {
        ++g_vibrations;
        return;
    }
#ifdef __EMSCRIPTEN__
    orvale_vibrate(ms);
#else
    (void)ms;
#endif
}

void Device::OverrideHaptics(std::optional<bool> _has) {
    g_hapticsOverride = _has;
    // Each change of override, clearing included, restarts the count.
    g_vibrations = 0;
}

int Device::VibrationsRecorded() { return g_vibrations; }

void Device::OverrideLanguage(std::optional<std::string> _code) { g_languageOverride = std::move(_code); }

}  // namespace eng
