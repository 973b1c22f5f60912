#pragma once
// The board's per-frame touch loop, on the board object next to HexGrid. A released tap on a
// buildable cell sets the chosen tile there; a press held still on a built tile is timed with a
// small filling circle (the long press that offers the tile for replacement). Touches that start
// on the interface, and movements the drag detector counts as a drag, never reach the board.
// Two quick taps on the sea (beside the built tiles, placing nothing) ask for the island back in
// view: the camera's framing listens to seaDoubleTapped.
#include "game/hex/HexCoordinates.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/time/Routine.h"
#include "platform/time/RoutineHandle.h"

class HexGrid;
class HexCell;

class HexGridInput : public eng::Component {
  public:
    static HexGridInput* instance;
    static HexGridInput* Instance() { return instance; }

    eng::Vec2 mousePos_orig{};
    eng::Vec2 mousePos{};
    bool dragged = false;
    bool timerStarted = false;
    bool circleFillStarted = false;
    bool uiTouched = false;

    HexGrid* hexGrid = nullptr;

    // Long presses that ran to the end, and the cell of the last one (-1: none yet).
    int longPressesCompleted = 0;
    int lastLongPressIndex = -1;

    // The second tap must land within this time of the first's release and this share of the
    // screen's height from it.
    double doubleTapSeconds = 0.35;
    float doubleTapReach = 0.05f;
    int seaDoubleTaps = 0;  // double taps on the sea recognised so far
    eng::Event<> seaDoubleTapped;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void TouchCheck();
    void HandleInput(bool _down);
    void TouchCell(eng::Vec3 _position, bool _down);
    bool FindIfClosedNode(int _index) const;
    void StopCount();
    void UITouchedFalse();
    void CancelLongPress();

  private:
    eng::Routine StartCount();
    void PointerGuard(bool _down);
    bool IsSea(eng::Vec3 _position) const;
    void SeaTap(eng::Vec2 _screen);
    void ForgetSeaTap() { seaTapTime_ = -1; }

    eng::RoutineHandle longPress_;
    bool tapTookCell_ = false;  // the last release was a placement's (a tile put or moved, or refused)
    double seaTapTime_ = -1;    // the first sea tap of a possible double tap (-1: none waiting)
    eng::Vec2 seaTapPoint_{};
};
