/*
 * Creates the camera controller in Awake unless the engine already has one, handing it this
 * component's bounds and zoom limits, which must be set by then.
 */
#include "app/scene/CameraRig.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/model/Camera.h"
#include "platform/render/model/CameraController.h"

CameraRig::CameraRig() = default;
CameraRig::~CameraRig() = default;

void CameraRig::Awake() {
    // One controller per engine: a front end that made its own keeps it.
    if (eng::CameraController::current()) return;
    controller_ = std::make_unique<eng::CameraController>(eng::engine());
    controller_->camera = gameObject()->GetComponent<eng::Camera>();
    controller_->SetBounds(boundsMin, boundsMax);
    controller_->minOrthographicSize = minZoom;
    controller_->maxOrthographicSize = maxZoom;
}

// Does nothing if Awake found another controller, which is left alone.
void CameraRig::OnDestroy() { controller_.reset(); }
