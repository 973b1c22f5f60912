#pragma once
// One placed tile as it is kept in the economy state's tile list and saved: where it stands, which
// kind of tile it is and how far it is turned. The castle is never recorded.
#include <cstdint>

#include "platform/core/Math.h"

struct HexTile {
    eng::Vec2 hexPos;              // the cell's world x and z
    int32_t groupNr = 0;           // catalogue index of the tile's type
    int32_t tileNr = 0;            // shape: index into the entry's tile templates
    int32_t attachedNodePos = -1;  // edge that carries an attached node, -1 for none
    int32_t attachedNodeID = -1;   // catalogue index of the attached node's type, -1 for none
    int32_t rotation = 0;          // turn in 60 degree steps, -5..5

    bool operator==(const HexTile&) const = default;
};
