// The runner's state answer: the language the texts are shown in.
#include "app/headless/RunnerState.h"
#include "game/lang/Texts.h"

namespace orvale::runner_state {

void AddLanguage(nlohmann::json& st) { st["language"] = lang::Code(lang::Texts::Get().Current()); }

}  // namespace orvale::runner_state
