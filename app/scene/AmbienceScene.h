#pragma once
// The island's ambience in the game scene: birds crossing the view (drawn by a camera of their
// own that follows the main camera's zoom, over the island and under the interface) and the
// windmills that turn on wheat fields.
namespace eng {
class GameObject;
class Scene;
}  // namespace eng

// The birds' render layer: only their camera draws it.
constexpr int kBirdsLayer = 8;

// The birds' camera under the main camera, and the bird spawner with its pool's template.
void BuildAmbience(eng::Scene& scene, eng::GameObject& mainCamera);

// A tile's turning visual gets a windmill on its first wheat edge, if it has one.
void DecorateTileVisual(eng::GameObject& visual, const int edgeValues[6]);
