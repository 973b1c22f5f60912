#pragma once
// The coin popup of a closed group. Until its own work lands it only records the popups the
// board asks for (in `spawns`, in order), so the closing of groups can be followed.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"

class World_CoinPopup : public eng::Component {
  public:
    struct Spawn {
        int32_t nr = -1;      // group number
        int32_t amount = 0;   // node count of the group (0 for a popup made while loading)
        int32_t id = 0;       // edge value of the group's type
        bool loaded = false;  // made while a stored board was rebuilt
    };
    static std::vector<Spawn> spawns;
    static void RecordSpawn(int32_t _nr, int32_t _amount, int32_t _id, bool _loaded);

    int32_t nodeGroupNr = -1;
    int32_t id = 0;
    double amount = 0;
    bool firstTime = true;
    bool waitForCollect = false;
    int32_t coolDown = 0;
};
