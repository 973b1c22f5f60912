#pragma once
// A look at all of the island's art at once: every production type on its own tile, the special
// tiles, the castle, the board markers, the three edge materials side by side, and a panel of
// sample widgets and texts with their icons. Shown until the game scene takes over, and used to
// check the art on phone-sized screens.
//
// Object paths:
//   Board/Type<catalogue index>   a tile with all six edges of that type (0..11)
//   Board/Tax, Board/Bank, Board/Tower, Board/Castle, Board/Plain
//   Board/Normal, Board/Highlight, Board/Grey   the same tile in the three edge materials
//   Board/Buildable, Board/Glow, Board/Connection   the markers
//   Canvas/Panel/...              the sample widgets
namespace eng {
class Scene;
}

void BuildGalleryScene(eng::Scene& scene);
