#pragma once
// Scenes the front ends can show before (and besides) the game: a small demo of what the renderer
// draws, and a full 50 x 50 board for measuring frame times and draw calls.
namespace eng {
class Scene;
}

namespace orvale {

// Hex tiles with trees under a tilted camera, a light, a world-space label, and an overlay with a
// rounded panel, a rich-text label (CJK, colours, sizes, an inline sprite), a radial fill and a
// button that plays the blip sound.
void BuildDemoScene(eng::Scene& scene);
// An overlay canvas with the "Sound" button (plays "blip") in the bottom-right corner.
void AddSoundButton(eng::Scene& scene);
// 2 500 tiles of the island's art with six edge features each (every production type), the sea,
// buildable markers and 50 world-space labels.
void BuildBenchBoardScene(eng::Scene& scene);

// Registers the placeholder meshes and materials these scenes use ("demo_*"); safe to repeat.
void RegisterDemoArt();

}  // namespace orvale
