#pragma once
// Frames the island in the part of the screen the player can see: between the HUD's bottom edge
// and the top of the build buttons (or the dock). The placement controller glides a focus object
// the way it would glide a camera centred on the tapped cell; the real camera follows that focus,
// offset so the cell lands in the middle of the free area on every screen shape. When the fingers
// move the camera, the focus follows it.
//
// Panning is kept to the island's extent plus a margin (updated as the island grows), and a
// recentre button appears while the island has left the free area: it glides the island's middle
// back into view; so does a double tap on the sea.
#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/UIRect.h"

namespace eng {
class Camera;
class GameObject;
class RectTransform;
}  // namespace eng

class HexGridInput;

class CameraFraming : public eng::Component {
  public:
    static CameraFraming* instance;
    static CameraFraming* Instance() { return instance; }

    eng::Camera* camera = nullptr;
    // Weak: any of them may go before the camera does.
    eng::Weak<eng::RectTransform> hudArea;      // the free area starts under it
    eng::Weak<eng::RectTransform> buttonsArea;  // and ends above them while they show
    eng::Weak<eng::RectTransform> dockArea;     // or above the dock
    eng::Weak<eng::GameObject> recentreButton;
    float marginCells = 3.0f;  // panning reaches this many cells beyond the island
    float recentreSeconds = 0.5f;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The object the placement controller glides.
    eng::GameObject* Focus();
    // Glides the island's middle into the middle of the free area.
    void Recentre();
    // Brings a board point into the middle of the free area, over `_seconds` (0: at once), as a
    // player's drag would.
    void LookAt(eng::Vec3 _boardPoint, float _seconds);

    // The free area in screen pixels (bottom-left origin).
    eng::UIRect FreeArea() const;
    // The island's extent on the board (x, z of the built cells' centres).
    eng::Vec2 islandMin() const { return islandMin_; }
    eng::Vec2 islandMax() const { return islandMax_; }
    eng::Vec3 IslandCentre() const;
    // Whether the island's middle shows inside the free area.
    bool IslandInView() const;
    // Camera minus focus: the shift that moves a point from the screen's middle to the free area's.
    eng::Vec3 Offset() const;

  private:
    bool UpdateIsland();
    void ApplyBounds();
    eng::Vec3 FocusFor(eng::Vec3 _boardPoint) const;

    eng::GameObject* focus_ = nullptr;
    eng::Vec3 lastFocus_{};
    eng::Vec3 islandMin3_{}, islandMax3_{};
    eng::Vec2 islandMin_{}, islandMax_{};
    size_t islandTiles_ = size_t(-1);
    bool haveIsland_ = false;
    bool framedOnce_ = false;
    HexGridInput* input_ = nullptr;  // whose sea double taps recentre
    eng::EventToken seaDoubleTap_{};
};
