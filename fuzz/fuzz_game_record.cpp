// libFuzzer harness for the game record's reader and repairs: any bytes must give a game record or
// a clean refusal, and a record that is taken must write back and read again equal, needing no
// repair the second time (what the loader hands the game, the saver writes and the loader takes).
//
//   scripts/fuzz_game_record.sh [SECONDS]   (builds it in the ORVALE_FUZZ build and runs it from
//                                            the seeds in fuzz/corpus/fuzz_game_record)
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/persistence/SaveData.h"
#include "platform/services/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (eng::Log::SetStderrEnabled(false), true);
    (void)quiet;
    static const SaveLimits limits;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const auto d = ReadDtText(text, limits, &why);
    if (!d) {
        if (why.empty()) __builtin_trap();  // a refusal always says why
        return 0;
    }
    SaveRepairs again_repairs, direct_repairs;
    const auto again = ReadDtText(ToRecord(*d).ToText(), limits, nullptr, &again_repairs);
    if (!again || !(*again == *d) || !again_repairs.empty()) __builtin_trap();
    const auto direct = ReadDtText(ToRecordText(*d), limits, nullptr, &direct_repairs);
    if (!direct || !(*direct == *d) || !direct_repairs.empty()) __builtin_trap();
    if (!ValidateDt(*d, limits).empty()) __builtin_trap();
    return 0;
}
