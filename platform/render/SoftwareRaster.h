#pragma once
// Telling a software rasteriser from a GPU. On a software rasteriser every pixel costs CPU time,
// and multisampling multiplies the pixels written: such a renderer draws without it, and the
// tiles' baked dark rims keep the hex edges clean instead.
#include <string_view>

namespace eng {

// True when a GL_RENDERER (or unmasked WebGL renderer) string names a software rasteriser:
// llvmpipe, softpipe, swrast or SwiftShader, in any case.
bool IsSoftwareRenderer(std::string_view glRenderer);

// The multisample count to ask for: `wanted` on a GPU, 0 on a software rasteriser.
int SamplesFor(std::string_view glRenderer, int wanted);

// The renderer string of the current GL context ("" without one).
std::string_view CurrentRendererName();

}  // namespace eng
