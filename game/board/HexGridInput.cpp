#include "game/board/HexGridInput.h"

#include <string>

#include "game/board/BoardPlacement.h"
#include "game/board/ClickDetector.h"
#include "game/board/DragDetector.h"
#include "game/board/HexCell.h"
#include "game/board/HexGrid.h"
#include "game/board/UI_Indicator_circle.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/model/Camera.h"
#include "platform/services/Log.h"
#include "platform/time/Scheduler.h"

HexGridInput* HexGridInput::instance = nullptr;
BoardPlacement* BoardPlacement::current = nullptr;

void HexGridInput::Awake() { instance = this; }

void HexGridInput::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void HexGridInput::Start() {
    if (!hexGrid) hexGrid = gameObject()->GetComponent<HexGrid>();
    if (!hexGrid) hexGrid = HexGrid::Instance();
}

void HexGridInput::Update() { TouchCheck(); }

void HexGridInput::UITouchedFalse() { uiTouched = false; }

void HexGridInput::PointerGuard(bool _down) {
    // A press that began on the interface stays there, also for its release over the board.
    if (ClickDetector::IsPointerOverUIObject() || ClickDetector::PressBeganOverUI()) {
        if (!_down) ForgetSeaTap();
        uiTouched = true;
        eng::Invoke(
            this, "UITouchedFalse", [this] { UITouchedFalse(); }, 0.5f);
        return;
    }
    uiTouched = false;
    DragDetector* drag = DragDetector::Instance();
    if (!(drag && drag->drag)) {
        HandleInput(_down);
    } else if (!_down) {
        ForgetSeaTap();  // a drag between two taps makes them no double tap
    }
}

void HexGridInput::CancelLongPress() {
    longPress_.Stop();
    if (circleFillStarted) {
        if (hexGrid && hexGrid->ind_circle) hexGrid->ind_circle->StopCircleFill();
        circleFillStarted = false;
    }
    timerStarted = false;
}

float HexGridInput::HoldSlop() { return DragDetector::DragThreshold(); }

double HexGridInput::PressTime() const {
    const double t = eng::engine().input().pressTime();
    return t >= 0 ? t : eng::engine().clock().realtimeSinceStartup();
}

double HexGridInput::ReleaseTime() const {
    const double t = eng::engine().input().releaseTime();
    return t >= 0 ? t : eng::engine().clock().realtimeSinceStartup();
}

void HexGridInput::TouchCheck() {
    eng::Input& in = eng::engine().input();
    if (in.pointerDown()) {
        pressTime_ = PressTime();
        PointerGuard(true);
        mousePos = mousePos_orig = in.pointerPosition();
        dragged = false;
    }
    if (in.pointerUp()) {
        if (timerStarted) CancelLongPress();
        PointerGuard(false);
    }
    if (in.pointerHeld()) {
        mousePos = in.pointerPosition();
        const float slop = HoldSlop();
        bool moved = eng::Vec2::Distance(mousePos, mousePos_orig) > slop;
        // A pan or pinch of the camera counts as movement too, however still the first finger is.
        DragDetector* drag = DragDetector::Instance();
        if ((moved || (drag && drag->drag)) && !dragged) {
            dragged = true;
            if (timerStarted) CancelLongPress();
        }
    }
}

void HexGridInput::HandleInput(bool _down) {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return;
    eng::Vec3 hit;
    const eng::Vec2 screen = eng::engine().input().firstTouchPosition();
    if (!cam->ScreenToBoard(screen, hit)) return;
    tapTookCell_ = false;
    TouchCell(hit, _down);
    if (_down) return;
    if (!tapTookCell_ && IsSea(hit)) SeaTap(screen);
    else ForgetSeaTap();
}

bool HexGridInput::IsSea(eng::Vec3 _position) const {
    if (!hexGrid) return false;
    const HexCell* cell = hexGrid->GetCell(hexGrid->IndexOf(HexCoordinates::FromPosition(_position)));
    return !cell || cell->hexState != HexCell::builded;
}

void HexGridInput::SeaTap(eng::Vec2 _screen) {
    // Timed as a finger does it: from the first tap's release to the second's press. Timing both
    // releases would count the second finger's hold against the pair, and a tap held a little
    // long would make a quick pair too slow.
    const double released = ReleaseTime();
    const double pressed = pressTime_;
    if (released - pressed > tapSeconds) {
        ForgetSeaTap();  // a hold is no tap: it neither starts a pair nor ends one
        return;
    }
    const float reach = doubleTapReach * float(eng::engine().app().screenHeight);
    if (seaTapTime_ >= 0 && pressed - seaTapTime_ <= doubleTapSeconds &&
        eng::Vec2::Distance(_screen, seaTapPoint_) <= reach) {
        // A third quick tap starts a new pair rather than counting again.
        ForgetSeaTap();
        ++seaDoubleTaps;
        seaDoubleTapped.Raise();
        return;
    }
    seaTapTime_ = released;
    seaTapPoint_ = _screen;
}

void HexGridInput::TouchCell(eng::Vec3 _position, bool _down) {
    if (!hexGrid) return;
    BoardPlacement* placement = BoardPlacement::current;
    if (!placement) return;
    HexCoordinates c = HexCoordinates::FromPosition(_position);
    int index = hexGrid->IndexOf(c);
    // The ground reaches past the cells: a touch beside the board is no touch of a cell.
    HexCell* cell = hexGrid->GetCell(index);
    if (!cell) return;

    const int step = placement->TutorialStep();
    if (_down) {
        // No tile is taken up for replacement while the first run guides the player. Outside it, a
        // long press on any built tile runs the circle: one that cannot be offered then says why.
        if (step >= 0 || cell->hexState != HexCell::builded) return;
        refusedPress_ = true;
        if (index == HexGrid::kCastleCellIndex) refusal_ = BoardPlacement::NoOffer::castle;
        else if (placement->TileWaiting()) refusal_ = BoardPlacement::NoOffer::tileWaiting;
        else if (FindIfClosedNode(index)) refusal_ = BoardPlacement::NoOffer::closedGroup;
        else refusedPress_ = false;
        // Only a tile that will be offered becomes the board's current cell: a refused one must not
        // move the cell a waiting placement seats its tile on.
        pressedIndex_ = index;
        if (!refusedPress_) {
            hexGrid->coordinates = c;
            hexGrid->tempIndex = index;
        }
        if (!timerStarted) longPress_ = eng::StartRoutine(this, StartCount());
        return;
    }

    // A built tile lifted for replacement keeps the placement's cell: a tile set down meanwhile
    // would make the replacement clear the new cell and leave the lifted one built without a tile.
    if (!placement->PlacingAllowed() || placement->TileWaiting()) return;
    hexGrid->coordinates = c;
    hexGrid->tempIndex = index;
    // The guided placements go on their fixed cells; while the second card is being chosen no cell
    // takes a tile.
    if ((step == 7 && index != 1175) || step == 6 || (step == 4 && index != 1225)) return;
    if (placement->CardChosen() && (cell->hexState == HexCell::canBuild || hexGrid->firstBuild)) {
        // A refused tap (no tile for the chosen card) leaves the cell's marker where it is.
        tapTookCell_ = true;  // refused or not, the tap was meant for the cell
        if (placement->PlaceTileOn(cell)) cell->SetTileCanBuildRenderer(false, 0);
    }
}

eng::Routine HexGridInput::StartCount() {
    timerStarted = true;
    co_await eng::Seconds{0.1f};
    circleFillStarted = true;
    if (hexGrid && hexGrid->ind_circle) hexGrid->ind_circle->StartCircleFill(eng::engine().input().pointerPosition());
    int t = 0;
    for (int i = 0; i < 5; ++i) {
        co_await eng::Seconds{0.01f};
        t += 1;
    }
    if (t == 5) {
        StopCount();
        if (hexGrid && hexGrid->ind_circle) hexGrid->ind_circle->StopCircleFill();
        timerStarted = false;
        circleFillStarted = false;
    }
}

void HexGridInput::StopCount() {
    BoardPlacement* placement = BoardPlacement::current;
    HexCell* cell = hexGrid ? hexGrid->GetCell(pressedIndex_) : nullptr;
    if (refusedPress_) {
        ++longPressesRefused;
        if (placement && cell) placement->TileNotOffered(cell, refusal_);
        return;
    }
    ++longPressesCompleted;
    lastLongPressIndex = pressedIndex_;
    eng::Log::Info("long press on cell " + std::to_string(lastLongPressIndex));
    // The placement offers the tile for replacement.
    if (placement && cell) placement->OfferTile(cell);
}
