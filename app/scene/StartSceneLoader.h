#pragma once
// Scene 0, the island map, and the island's completion in the game scene (its progress label and
// the won panel).
//
// Object paths the drivers and tests use:
//   MapCanvas/Map/Island<i>            island i (0-based), a button; Island<i>/Number, Crown0..2
//   MapCanvas/Map/Play                 the play button (opens the current island)
//   Canvas/HUD/IslandProgress          the progress label in the game (a button to the map)
//   Canvas/WonPanel/Card/Accept        the won panel's accept
namespace eng {
class GameObject;
class Scene;
}  // namespace eng

class SafeAreaAnchors;

// Builds the start scene: the menu with its drifting circles and the island map.
void BuildStartScene(eng::Scene& scene);
// The game scene's part: the completion logic, its progress label under the HUD and the won panel.
void BuildIslandCompletion(eng::Scene& scene, eng::GameObject* canvas, SafeAreaAnchors* safe);
// The player's front ends show the map for the shipped number of seconds; tools and tests open
// the game from it at once.
void UseMapPaceOfPlayers();
