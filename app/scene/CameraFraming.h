#pragma once
// Frames the island in the part of the screen the player can see: between the HUD's bottom edge
// (its counters, and the quest line while it shows) and the top of the build buttons (or the
// dock).
//
// When a tile is about to go down (or a built one is lifted for replacement) the camera glides
// only as far as it must to show that cell and its neighbours in the free area as it stands with
// the build buttons up, and keeps the whole island in that area too while it fits; a cell that
// already shows with room around it moves nothing. An accept or a cancel never moves the view.
// The first view, the recentre button and a double tap on the sea put the island's middle in
// the free area's; the fingers move the camera as they like.
//
// Panning is kept to the island's extent plus a margin (updated as the island grows), and a
// recentre button appears while the island has left the free area.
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

class HexCell;
class HexGridInput;
class HexTilesBuilder;

class CameraFraming : public eng::Component {
  public:
    static CameraFraming* instance;
    static CameraFraming* Instance() { return instance; }

    eng::Camera* camera = nullptr;
    // Weak: any of them may go before the camera does.
    eng::Weak<eng::RectTransform> hudArea;      // the free area starts under it
    eng::Weak<eng::RectTransform> questArea;    // and under the quest button and its line, shown
    eng::Weak<eng::RectTransform> buttonsArea;  // and ends above them while they show
    eng::Weak<eng::RectTransform> dockArea;     // or above the dock
    eng::Weak<eng::GameObject> recentreButton;
    // The bar's anchored height when it stands shown (it is laid out there): the free area a
    // placement will have is known before the bar has slid up.
    float buttonsShownY = 0;
    float marginCells = 3.0f;  // panning reaches this many cells beyond the island
    float recentreSeconds = 0.5f;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The object Recentre and LookAt glide; the camera follows it offset into the free area.
    eng::GameObject* Focus();
    // Glides the island's middle into the middle of the free area.
    void Recentre();
    // Brings a board point into the middle of the free area, over `_seconds` (0: at once), as a
    // player's drag would.
    void LookAt(eng::Vec3 _boardPoint, float _seconds);

    // Glides the camera as little as it takes to show a cell and its neighbours in the free
    // area with the build buttons up, keeping the island in it where it fits (0 s: at once).
    // Whether the view moves.
    bool ShowCell(eng::Vec3 _cellPoint, float _seconds);

    // The free area in screen pixels (bottom-left origin); with `_buttonsUp`, as it is while the
    // build buttons stand shown, whether or not they show now.
    eng::UIRect FreeArea(bool _buttonsUp = false) const;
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
    // The screen rectangle a board box (x, z; at sea level) covers.
    bool ScreenBox(eng::Vec3 _lo, eng::Vec3 _hi, eng::UIRect& _out) const;

    eng::GameObject* focus_ = nullptr;
    eng::Vec3 lastFocus_{};
    eng::Vec3 islandMin3_{}, islandMax3_{};
    eng::Vec2 islandMin_{}, islandMax_{};
    size_t islandTiles_ = size_t(-1);
    bool haveIsland_ = false;
    bool framedOnce_ = false;
    HexGridInput* input_ = nullptr;  // whose sea double taps recentre
    eng::EventToken seaDoubleTap_{};
    HexTilesBuilder* builder_ = nullptr;  // whose placements ask for their cell
    eng::EventToken showCell_{};
};
