/*
 * Holds the process-wide choice of glyph metrics and the built-in estimate used while none is
 * installed.
 */
#include "platform/ui/FontMetrics.h"

#include "platform/ui/Utf8.h"

namespace eng {
namespace {
const FontMetrics* g_installed = nullptr;
unsigned g_version = 1;
}  // namespace

float FontMetrics::Advance(char32_t cp, float size) const {
    if (cp == '\n') return 0;
    if (cp == ' ') return size * 0.28f;
    return Utf8::IsWide(cp) ? size : size * 0.55f;
}

void FontMetrics::Install(const FontMetrics* m) {
    g_installed = m;
    // Counts up even when the same pointer is installed again, so layouts cached before the call
    // are redone.
    ++g_version;
}

const FontMetrics& FontMetrics::Current() {
    static const FontMetrics estimate;
    return g_installed ? *g_installed : estimate;
}

unsigned FontMetrics::Version() { return g_version; }

}  // namespace eng
