/*
 * Sets up the camera and spawner for the birds, and adds windmills to tile visuals. The split
 * between cameras rests on kBirdsLayer: the template puts every object of a bird on it, the main
 * camera drops that bit from its mask, and the birds' camera draws nothing else.
 */
#include "app/scene/AmbienceScene.h"

#include "content/meshes/AmbienceArt.h"
#include "game/ambience/BirdController.h"
#include "game/ambience/BirdsSpawner.h"
#include "game/ambience/CameraMovementDuplicator.h"
#include "game/ambience/Rotate.h"
#include "game/ambience/Windmill.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/model/Camera.h"
#include "platform/render/model/MeshRenderer.h"

namespace {

namespace layout {
constexpr struct {
    float speed = 11.0f;  // world units a second: about 25 s from setting out to leaving the view
    float scale = 1.25f;  // a wingspan of about 5.5: a third of a tile, a bird at a glance
} kBird;
}  // namespace layout

eng::Template BirdTemplate() {
    return [](eng::GameObject& root) {
        auto* bird = root.AddComponent<BirdController>();
        bird->speed_origin = layout::kBird.speed;
        root.transform().localScale = eng::Vec3::One() * layout::kBird.scale;
        const ambience_art::BirdParts parts = ambience_art::BuildBirdVisual(root);
        bird->wingLeft = parts.wingLeft;
        bird->wingRight = parts.wingRight;
        // Comes last, once the wings exist, because the layer is set on each object separately.
        root.ForEachInTree([](eng::GameObject& g) { g.layer = kBirdsLayer; });
    };
}

}  // namespace

void BuildAmbience(eng::Scene& scene, eng::GameObject& mainCamera) {
    // Done before the camera test, so the art is registered even when no birds can be set up.
    RegisterAmbienceArt();
    auto* main = mainCamera.GetComponent<eng::Camera>();
    if (!main) return;
    // Clears one bit, 1 << 8 = 256, and leaves the other layers as they were.
    main->cullingMask &= ~(1 << kBirdsLayer);
    // The birds' camera draws after the main one, over the island, before the interface.
    eng::GameObject* camObj = mainCamera.CreateChild("Birds Camera");
    auto* cam = camObj->AddComponent<eng::Camera>();
    cam->depth = main->depth + 1;
    cam->cullingMask = 1 << kBirdsLayer;
    // The clip planes are copied once here, so a later change to the main camera's has to be
    // repeated on this one.
    cam->nearClip = main->nearClip;
    cam->farClip = main->farClip;
    cam->orthographicSize = main->orthographicSize;
    auto* follower = camObj->AddComponent<CameraMovementDuplicator>();
    follower->mainCamera = main;
    follower->thisCamera = cam;

    auto* spawner = scene.CreateObject("BirdsSpawner")->AddComponent<BirdsSpawner>();
    spawner->camera = &mainCamera.transform();
    spawner->birdTemplate = BirdTemplate();
}

void DecorateTileVisual(eng::GameObject& visual, const int edgeValues[6]) {
    const ambience_art::WindmillParts parts = ambience_art::AddWindmill(visual, edgeValues);
    // A tile without a windmill stays as it is; the other parts are used only after this test.
    if (!parts.windmill) return;
    parts.sails->AddComponent<Rotate>();
    auto* mill = parts.windmill->AddComponent<Windmill>();
    mill->head = parts.head;
    mill->field = parts.windmill->parent()->GetComponent<eng::MeshRenderer>();
    parts.windmill->GetComponentsInChildren<eng::MeshRenderer>(mill->parts, true);
}
