// libFuzzer harness for the game record's reader and checks: any bytes must give a game record or
// a clean refusal, and a record that is taken must write back and read again equal.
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
    const auto again = ReadDtText(ToRecord(*d).ToText(), limits);
    if (!again || !(*again == *d)) __builtin_trap();
    const auto direct = ReadDtText(ToRecordText(*d), limits);
    if (!direct || !(*direct == *d)) __builtin_trap();
    return 0;
}
