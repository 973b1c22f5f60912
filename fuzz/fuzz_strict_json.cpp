// libFuzzer harness for the strict JSON reader: any bytes give a value or a reason, and what was
// read writes back as text that reads again to the same value. Built by ORVALE_FUZZ (see
// fuzz/CMakeLists.txt); its corpus replays as a test in every build.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/services/StrictJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto plain = eng::ParseStrictJson(text, &why);
    if (!plain && why.empty()) __builtin_trap();
    const auto ordered = eng::ParseStrictOrderedJson(text);
    if (plain.has_value() != ordered.has_value()) __builtin_trap();
    if (!plain) return 0;
    const auto again = eng::ParseStrictOrderedJson(ordered->dump());
    if (!again || *again != *ordered) __builtin_trap();
    return 0;
}
