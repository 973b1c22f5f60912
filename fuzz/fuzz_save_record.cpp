// libFuzzer harness for the save-record loader: any bytes must give a record or a clean refusal,
// and every getter must cope with whatever a parsed record holds. Built by ORVALE_FUZZ (see
// fuzz/CMakeLists.txt); its corpus replays as a test in every build.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/services/Log.h"
#include "platform/store/SaveRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::Log::SetStderrEnabled(false), true);
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto rec = eng::SaveRecord::FromText(text, &why);
    if (!rec) return 0;
    for (const auto& [name, value] : rec->json().items()) {
        (void)value;
        (void)rec->GetInt(name, 0);
        (void)rec->GetInt64(name, 0);
        (void)rec->GetDouble(name, 0);
        (void)rec->GetBool(name, false);
        (void)rec->GetString(name, "");
        (void)rec->GetVec2(name, {});
        (void)rec->GetIntList(name, {});
        (void)rec->GetDoubleList(name, {});
        (void)rec->GetStringList(name, {});
        for (const auto& sub : rec->GetRecordList(name, {})) (void)sub.ToText();
        (void)rec->GetRecord(name, {}).ToText();
    }
    // What was read must write back and read again.
    const auto again = eng::SaveRecord::FromText(rec->ToText());
    if (!again) __builtin_trap();
    return 0;
}
