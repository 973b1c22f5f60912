#pragma once
// What lives over and on the island without taking part in the game: the birds and the windmills
// of the wheat fields.
//
// Meshes (board units):
//   "bird_body"      a gull's body, head, beak and tail, facing +z, about 2.4 long
//   "bird_wing_l", "bird_wing_r"   one wing each, from the shoulder (the origin) out along -x / +x;
//                    turned about z to beat; the span of both with the body is about 4.4
//   "windmill_tower" a round tower with its door, standing on y = 0 (the grass is added by its place)
//   "windmill_cap"   the turning cap on top, the sails' axle pointing to -z
//   "windmill_sails" four sails about the origin, in the x-z plane, spinning about +y
// Material: "bird".
#include "platform/core/GameObject.h"

namespace ambience_art {

constexpr float kWingSpan = 4.4f;
// The edge value of a wheat field: a tile shows a windmill on its first wheat edge.
constexpr int kWheatEdgeValue = 3;

struct BirdParts {
    eng::Transform* wingLeft = nullptr;
    eng::Transform* wingRight = nullptr;
};

// Children "Body", "WingL" and "WingR" (the wings' pivots at the shoulders), each with a renderer.
BirdParts BuildBirdVisual(eng::GameObject& root);

struct WindmillParts {
    eng::GameObject* windmill = nullptr;  // under the wheat edge's object, null when the tile has none
    eng::Transform* head = nullptr;       // the cap, turned towards the wind
    eng::GameObject* sails = nullptr;     // spins about its own y
};

// Adds a windmill to the first wheat edge of a tile visual ("Edge<k>" children, as BuildTileVisual
// makes them): child "Windmill" of that edge, "Head" under it, "SailsAxis/Sails" under the head.
WindmillParts AddWindmill(eng::GameObject& visual, const int edgeValues[6]);

}  // namespace ambience_art

// Registers the ambience meshes and the birds' material. Safe to call again.
void RegisterAmbienceArt();
