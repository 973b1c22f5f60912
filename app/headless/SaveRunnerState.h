#pragma once
// The save driver and the welcome-back panel in the game runner's state answer, and the runner's
// "save" command.
#include <nlohmann/json.hpp>

namespace orvale {

class Runner;
class RunnerHost;

// "save": the stamps, the last save's result, what the load read, the player's line; "welcome":
// the panel. Null fields when the game scene is not loaded.
void AddSaveState(nlohmann::json& state);
void AddSaveDriverCommands(Runner& runner, RunnerHost& app);

}  // namespace orvale
