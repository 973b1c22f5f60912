#pragma once
// Scene 1, the game: the island on its sea with the castle, the tile stack along the bottom of a
// portrait screen with its shop button, the build buttons, the long-press circle, the heads-up
// display and the panels (HudScene.h), and a hidden developer menu that adds tiles. Objects are
// created in the game's start-up order.
//
// Object paths the drivers and tests use:
//   Canvas/Dock/Content/Card*          stack cards (UI_Card_Tile), in dock order
//   Canvas/Dock/Content/AddTiles       the shop button at the end of the dock
//   Canvas/BuildButtons/Accept|Cancel|Left|Right
//   Canvas/DevMenu/FreeTiles, Canvas/DevMenu/Add<catalogue index>, Canvas/DevMenu/Close
//   Canvas/DevCorner                   hold it for a second to open the developer menu
namespace eng {
class Scene;
class Engine;
}  // namespace eng

// Builds the game scene into a fresh scene.
void BuildGameScene(eng::Scene& scene);

// Scene 0, the island map (StartSceneLoader.cpp), which opens the game scene.
void BuildStartScene(eng::Scene& scene);

// Registers scenes 0 and 1 on an engine.
void RegisterGameScenes(eng::Engine& engine);

// Opens or closes the developer menu of the running game scene (the native window binds F1 and D).
void ToggleDeveloperMenu();

// Tiles recorded in the economy state's tile list (the castle excepted), -1 without a game scene.
// Plain C, so the web page can call it.
extern "C" int orvale_recorded_tile_count();
