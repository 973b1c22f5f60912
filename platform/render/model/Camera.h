#pragma once
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {

struct Ray {
    Vec3 origin;
    Vec3 direction;
    Vec3 GetPoint(float t) const { return origin + direction * t; }
};

// Orthographic camera. Screen points are in pixels with the origin at the bottom-left corner and
// y growing upwards (front ends convert from their window coordinates).
class Camera : public Component {
  public:
    float orthographicSize = 60.0f;  // half the view height in world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    Color backgroundColor = Color::FromHex(0x4fb3d9);
    int cullingMask = ~0;  // render layers drawn
    int depth = 0;         // cameras draw in increasing depth

    static Camera* main();  // the enabled camera with the lowest depth, or null
    // A digest of what every enabled camera shows from where (place, turn, size, clip planes,
    // colour, layers, depth): it changes when any of them moves or changes.
    static uint64_t ViewStamp();
    void Awake() override;
    void OnDestroy() override;

    float aspect() const;  // from the application's screen size
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    // World point -> screen pixels (x, y) and distance along the view direction (z).
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Ray ScreenPointToRay(Vec2 screen) const;
    // Where the ray through a screen point meets the board plane y = 0 (false if parallel).
    bool ScreenToBoard(Vec2 screen, Vec3& out) const;
};

}  // namespace eng
