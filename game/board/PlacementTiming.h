#pragma once
// Delays of one placement that must agree, side by side. The tile is set on its cell just after
// the view has glided to show it; a turn step's re-join of the tile's edges and the finishBuilding
// it asks for (which clears the visit marks of group spreading) are due together, 0.1 s after the
// step; accept and cancel block placing, and the used build button, for one second.
struct PlacementTiming {
    static constexpr float kCameraGlide = 0.4f;      // the view's glide that brings the tapped cell in
    static constexpr float kSeatDelay = 0.41f;       // the tap to the tile standing on its cell
    static constexpr float kTurn = 0.4f;             // one turn step of the tile's visual
    static constexpr float kFinishRequest = 0.1f;    // a turn step (or a cell's request) to finishBuilding
    static constexpr float kRejoinAfterTurn = 0.1f;  // a turn step to the re-join of the tile's edges
    static constexpr float kPlacingBlock = 1.0f;     // accept or cancel to the next placement

    static_assert(kSeatDelay > kCameraGlide, "the tile is set once the view has come to rest");
    static_assert(kFinishRequest == kRejoinAfterTurn, "the marks are cleared as the re-join is due");
    static_assert(kPlacingBlock > kTurn, "a blocked second outlasts a turn");
};
