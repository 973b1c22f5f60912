/*
 * Asks the engine to load scene `sceneToLoad`, 1 unless set before Start runs.
 */
#include "app/scene/StartSceneLoader.h"

#include "platform/core/Engine.h"

void StartSceneLoader::Start() { eng::engine().LoadScene(sceneToLoad); }
