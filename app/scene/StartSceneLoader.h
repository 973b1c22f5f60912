#pragma once
// Scene 0's only object for now: opens the game scene on the first frame.
#include "platform/core/Component.h"

class StartSceneLoader : public eng::Component {
  public:
    int sceneToLoad = 1;
    void Start() override;
};
