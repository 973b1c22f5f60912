#pragma once
// The game's own commands for the scripted headless runner: tap a board cell by index, open the
// developer menu's tiles, and read the whole game state (cells, edge registry, labels, the tile
// stack, the economy and the placement controller). See docs/game-runner.md.
#include <nlohmann/json.hpp>

#include "platform/core/Math.h"

namespace orvale {

class RunnerHost;
class Runner;

class GameRunner {
  public:
    // Adds the game commands to a runner that drives `app`.
    static void AddCommands(Runner& runner, RunnerHost& app);

    // Screen point (pixels, bottom-left origin) of a cell's centre through the main camera; false
    // when there is no game scene, the index lies off the board or the camera cannot see it.
    static bool CellScreenPoint(int index, eng::Vec2& out);

    // Glides the camera at once so the cell sits in the free part of the screen (between the HUD
    // and the build buttons); false without a game scene or such a cell.
    static bool BringCellIntoView(int index);
    // Moves the camera at once so a world point sits in the middle of the free part of the screen.
    static bool BringPointIntoView(eng::Vec3 world);

    // The HUD, the panels and the camera framing, as the state answer shows them.
    static nlohmann::json HudState();
    // Screen point of coin popup `index` (its place in the economy's registry); false when there
    // is no such popup or the camera cannot see it.
    static bool CoinPopupScreenPoint(int index, eng::Vec2& out);

    // The state answer of the "state" command.
    static nlohmann::json State();
};

}  // namespace orvale
