/*
 * Keeps a list of cameras, joined in Awake and left in OnDestroy, which main() and ViewStamp()
 * scan while skipping disabled ones. The conversions between world, clip space and pixels share
 * one measure: orthographicSize is half the view height, and that times aspect() is half the
 * width. They read the transform's position and rotation but not its scale.
 */
#include "platform/render/model/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Redraw.h"

namespace eng {
namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

// The strict comparison keeps the earlier registered camera when two share the lowest depth.
Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Cameras())
        if (c->isActiveAndEnabled() && (!best || c->depth < best->depth)) best = c;
    return best;
}

uint64_t Camera::ViewStamp() {
    Digest d;
    for (const Camera* c : Cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        const Transform& t = c->gameObject()->transform();
        d.Add(c);
        d.Add(t.position());
        d.Add(t.rotation());
        d.Add(c->orthographicSize);
        d.Add(c->nearClip);
        d.Add(c->farClip);
        d.Add(c->backgroundColor);
        d.Add(c->cullingMask);
        d.Add(c->depth);
    }
    return d.value;
}

void Camera::Awake() { Cameras().push_back(this); }
void Camera::OnDestroy() { std::erase(Cameras(), this); }

float Camera::aspect() const {
    const Application& a = Engine::current()->app();
    return a.screenHeight > 0 ? float(a.screenWidth) / float(a.screenHeight) : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    // Camera space: x right, y up, looking down -z (GL convention); the transform's forward is +z.
    const Transform& t = gameObject()->transform();
    // World points are moved to the camera's origin first, then turned back by its rotation, and
    // last mirrored in z. With no rotation and the camera at (0, 10, 0), the point (0, 10, 5) ends
    // at z = -5.
    Quat inv = t.rotation().Inverse();
    Vec3 p = t.position();
    Mat4 r = Mat4::TRS({0, 0, 0}, inv, {1, 1, 1});
    Mat4 tr = Mat4::TRS(-p, Quat::Identity(), {1, 1, 1});
    Mat4 flip = Mat4::TRS({0, 0, 0}, Quat::Identity(), {1, 1, -1});
    return flip * r * tr;
}

Mat4 Camera::ProjectionMatrix() const {
    float h = orthographicSize, w = orthographicSize * aspect();
    Mat4 m;
    m.at(0, 0) = 1.0f / w;
    m.at(1, 1) = 1.0f / h;
    // Maps z = -nearClip to -1 and z = -farClip to +1, so the two planes must differ.
    m.at(2, 2) = -2.0f / (farClip - nearClip);
    m.at(2, 3) = -(farClip + nearClip) / (farClip - nearClip);
    return m;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& t = gameObject()->transform();
    Vec3 p = t.rotation().Inverse() * (world - t.position());
    const Application& a = Engine::current()->app();
    float h = orthographicSize, w = orthographicSize * aspect();
    // On an 800x600 screen with size 60, w is 80, so p.x = 40 gives 0.75 of the width, pixel 600.
    return {(p.x / w * 0.5f + 0.5f) * float(a.screenWidth), (p.y / h * 0.5f + 0.5f) * float(a.screenHeight), p.z};
}

Ray Camera::ScreenPointToRay(Vec2 s) const {
    const Transform& t = gameObject()->transform();
    const Application& a = Engine::current()->app();
    float h = orthographicSize, w = orthographicSize * aspect();
    float x = (s.x / float(std::max(1, a.screenWidth)) * 2.0f - 1.0f) * w;
    float y = (s.y / float(std::max(1, a.screenHeight)) * 2.0f - 1.0f) * h;
    Quat q = t.rotation();
    // View rays are parallel: the pixel shifts only the origin, on the near plane.
    return {t.position() + q * Vec3{x, y, nearClip}, q * Vec3{0, 0, 1}};
}

bool Camera::ScreenToBoard(Vec2 screen, Vec3& out) const {
    Ray r = ScreenPointToRay(screen);
    // A nearly level ray would divide by almost zero; out is then left untouched.
    if (std::fabs(r.direction.y) < 1e-6f) return false;
    float d = -r.origin.y / r.direction.y;
    out = r.GetPoint(d);
    out.y = 0;
    return true;
}

}  // namespace eng
