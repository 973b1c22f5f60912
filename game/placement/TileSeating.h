#pragma once
// Setting a new tile on its cell and joining its edges with the neighbours': the one sequence the
// castle at start, the player's placement (0.41 s after the tap) and the rebuild of a stored tile
// share, with the steps in which they differ chosen by the kind.
#include <cstdint>

#include "platform/core/Math.h"
#include "platform/core/Scene.h"

namespace eng {
class GameObject;
}

class HexCell;
class HexGrid;
class HexNodeGroupsManager;

struct TileSeating {
    enum class Kind {
        castle,     // no join yet: the cell joins its neighbours 0.1 s later (DelayNeighbourChange)
        placement,  // drops in, joins, shows its hints and judges wrong groups at once
        rebuild,    // turned to its stored rotation first, joins without hints or animation
    };

    struct Tile {
        eng::GameObject* object = nullptr;
        HexCell* cell = nullptr;
        eng::Vec3 position{};                         // world position the tile stands at
        int32_t attachedPos = -1;                     // edge of an extra single node, -1 none
        int32_t attachedValue = -1;                   // its edge value
        const eng::Template* attachedMesh = nullptr;  // its mesh, none: the value alone
        int32_t rotation = 0;                         // rebuild: stored turn steps, -5 .. 5
    };

    // Seats the tile; returns the visual that turns with it (the tile's first child), or null.
    static eng::GameObject* Seat(Kind _kind, const Tile& _tile, HexGrid& _grid, HexNodeGroupsManager& _registry);
};
