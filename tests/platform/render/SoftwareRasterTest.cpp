// Telling software rasterisers from GPUs by their renderer strings.
#include <gtest/gtest.h>

#include "platform/render/SoftwareRaster.h"

namespace {

TEST(SoftwareRaster, RendererStringsAreToldApart) {
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa OffScreen swrast", true},
        {"Google SwiftShader", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
        {"LLVMPIPE", true},  // any case
        {"Mali-G52 MC2", false},
        {"Adreno (TM) 610", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"ANGLE (NVIDIA, NVIDIA GeForce GTX 1060 Direct3D11 vs_5_0 ps_5_0)", false},
        {"WebKit WebGL", false},  // a masked name says nothing: treated as a GPU
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renderer);
        EXPECT_EQ(eng::IsSoftwareRenderer(c.renderer), c.software);
        EXPECT_EQ(eng::SamplesFor(c.renderer, 4), c.software ? 0 : 4);
    }
}

}  // namespace
