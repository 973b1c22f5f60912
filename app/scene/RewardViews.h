#pragma once
// The game scene's earning views: the coin popup over a closed group (on its own world canvas, so
// a tap reaches it through the interface ray cast), the notification box, the pieces that fly to
// the counters with their sparkles, the game's sounds, the revenue multiplier and the tutorial's
// stand-in.
namespace eng {
class GameObject;
class Scene;
}  // namespace eng

class DataContainer;
class HexNodeGroupsManager;

void BuildRewardViews(eng::Scene& scene, eng::GameObject* overlayCanvas, eng::GameObject* boardCanvas,
                      HexNodeGroupsManager* groups, DataContainer* data);
