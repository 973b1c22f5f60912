#pragma once
// The game runner's commands for the settings panel: open it as a player would, switch a setting
// by tapping its row, and (developer) choose the language or pretend the device can vibrate. See
// docs/game-runner.md.
namespace orvale {

class RunnerHost;
class Runner;

void AddSettingsCommands(Runner& runner, RunnerHost& app);

}  // namespace orvale
