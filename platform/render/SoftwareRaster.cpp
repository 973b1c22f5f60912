/*
 * Looks for known names as substrings of the lower-cased GL renderer string, and turns a match
 * into a sample count of 0.
 */
#include "platform/render/SoftwareRaster.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/render/Gl.h"

namespace eng {

bool IsSoftwareRenderer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (std::string_view name : {"llvmpipe", "softpipe", "swrast", "swiftshader"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

int SamplesFor(std::string_view glRenderer, int wanted) { return IsSoftwareRenderer(glRenderer) ? 0 : wanted; }

std::string_view CurrentRendererName() {
    // glGetString may return null, and a string_view must not be built from a null pointer.
    const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return r ? std::string_view(r) : std::string_view();
}

}  // namespace eng
