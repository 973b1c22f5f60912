#pragma once
// The game runner's commands for the application's life and the save store: pause, resume and
// quit of the application (with what the game saves on them), the wall clock, and the "save" part
// of the state answer. See docs/game-runner.md.
#include <nlohmann/json.hpp>

namespace orvale {

class RunnerHost;
class Runner;

void AddSaveCommands(Runner& runner, RunnerHost& app);
// The store (kind, path, writable, notice), the three save keys, the stamps read from "Dt2_" and
// "Dt2p_", the application's pause state and the wall clock.
nlohmann::json SaveState();

}  // namespace orvale
