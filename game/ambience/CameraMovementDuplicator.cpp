/*
 * Copies the main camera's zoom every frame, doing nothing while either camera is missing or both
 * are the same one.
 */
#include "game/ambience/CameraMovementDuplicator.h"

#include "platform/core/GameObject.h"
#include "platform/render/model/Camera.h"

void CameraMovementDuplicator::Start() {
    if (!thisCamera) thisCamera = gameObject()->GetComponent<eng::Camera>();
}

void CameraMovementDuplicator::LateUpdate() {
    if (!mainCamera || !thisCamera || mainCamera == thisCamera) return;
    thisCamera->orthographicSize = mainCamera->orthographicSize;
}
