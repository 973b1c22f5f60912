#pragma once
// The board's per-frame touch loop, on the board object next to HexGrid. A released tap on a
// buildable cell sets the chosen tile there; a press held still on a built tile is timed with a
// small filling circle (the long press that offers the tile for replacement). Touches that start
// on the interface, and movements the drag detector counts as a drag, never reach the board.
// A long press on a built tile that cannot be offered (the castle, a tile of a closed group, any
// tile while another waits for accept) fills the circle too and then tells the player why.
// Two quick taps on the sea (beside the built tiles, placing nothing) ask for the island back in
// view: the camera's framing listens to seaDoubleTapped. Taps are timed by when the finger went
// down and up (the front end's stamps where it has them), not by the frames that saw them.
#include "game/board/BoardPlacement.h"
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

    // Long presses that ran to the end and offered their tile, and the cell of the last one (-1:
    // none yet); long presses that ran to the end on a tile that cannot be offered.
    int longPressesCompleted = 0;
    int lastLongPressIndex = -1;
    int longPressesRefused = 0;

    // The second tap must go down within this time of the first's release and within this share
    // of the screen's height of it; each of the two must be a tap, released within tapSeconds.
    double doubleTapSeconds = 0.4;
    float doubleTapReach = 0.05f;
    double tapSeconds = 0.5;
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
    // How far (pixels) a finger may slip while it holds still: a finger on glass is never quite
    // still, so only a slip as large as the drag detector's counts as movement.
    static float HoldSlop();

  private:
    eng::Routine StartCount();
    void PointerGuard(bool _down);
    bool IsSea(eng::Vec3 _position) const;
    void SeaTap(eng::Vec2 _screen);
    void ForgetSeaTap() { seaTapTime_ = -1; }
    // When the pointer went down / up last: the front end's stamp, else the time of this frame.
    double PressTime() const;
    double ReleaseTime() const;

    eng::RoutineHandle longPress_;
    // The running long press is on a tile that cannot be offered, and why.
    bool refusedPress_ = false;
    BoardPlacement::NoOffer refusal_ = BoardPlacement::NoOffer::castle;
    int pressedIndex_ = -1;     // the built cell the running long press is on
    bool tapTookCell_ = false;  // the last release was a placement's (a tile put or moved, or refused)
    double seaTapTime_ = -1;    // release of the first sea tap of a possible double tap (-1: none)
    eng::Vec2 seaTapPoint_{};
    double pressTime_ = -1;  // when the current (or last) press went down
};
