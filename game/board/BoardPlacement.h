#pragma once
// What the board's input asks of the placement in progress, and how it hands over a tapped cell.
// The placement controller implements it and registers itself while it exists; the board knows
// nothing more of placement than this.
class HexCell;

class BoardPlacement {
  public:
    // The placement that taps on the board go to, or null.
    static BoardPlacement* current;

    // A tile stands on a cell waiting for accept or cancel, or a built tile is lifted for
    // replacement.
    virtual bool TileWaiting() const = 0;
    // Placing is allowed (false in the second after an accept or cancel and while a tile waits).
    virtual bool PlacingAllowed() const = 0;
    // A stack card is chosen.
    virtual bool CardChosen() const = 0;
    // Starts placing the chosen card's tile on the cell; whether the tap was taken.
    virtual bool PlaceTileOn(HexCell* _cell) = 0;
    // A long press on a built tile: offers it for replacement.
    virtual void OfferTile(HexCell* _cell) = 0;
    // Why a long press on a built tile offers nothing.
    enum class NoOffer { castle, closedGroup, tileWaiting };
    // A long press ran to its end on a built tile that cannot be offered: the player is told why.
    virtual void TileNotOffered(HexCell* /*_cell*/, NoOffer /*_why*/) {}
    // The guided first run's current step, or -1 when it is not running.
    virtual int TutorialStep() const { return -1; }

  protected:
    ~BoardPlacement() = default;
};
