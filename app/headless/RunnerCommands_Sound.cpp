// The runner's sound command: the per-sound counts back to zero, so a bot can hear what one
// action plays ("sounds" in the state answer).
#include "app/headless/Runner.h"
#include "app/headless/RunnerState.h"
#include "platform/feedback/SoundMixer.h"

namespace orvale::runner_state {

void AddSoundCommands(Runner& runner) {
    runner.AddCommand("reset_sounds", [](const nlohmann::json&) {
        eng::SoundMixer::Default().ResetCounts();
        return nlohmann::json::object();
    });
}

}  // namespace orvale::runner_state
