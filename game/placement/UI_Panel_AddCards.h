#pragma once
// The tile-pack shop panel. For now it only records the requests to update the exclamation mark
// on the shop button (every currency change sends one); the panel itself comes with the shop's own
// work.
#include <string>
#include <vector>

#include "platform/core/Component.h"

class UI_Panel_AddCards : public eng::Component {
  public:
    static UI_Panel_AddCards* instance;
    static UI_Panel_AddCards* Instance() { return instance; }

    // Every request received, in order: "ShowOrHideExMarkLabel".
    std::vector<std::string> calls;

    void Awake() override;
    void OnDestroy() override;

    void ShowOrHideExMarkLabel();

    // Three free tiles of entry 0, each of a random shape 0..4 and without an attached node; a
    // control of the scene calls it. Nothing is charged and the panel stays as it is.
    void AddFreeTiles();
};
