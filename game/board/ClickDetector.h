#pragma once
// Whether the pointer is over the interface (a button, a panel, the dock) rather than the board.
class ClickDetector {
  public:
    static bool IsPointerOverUIObject();
    // The current press began over the interface (true until the frame of its release).
    static bool PressBeganOverUI();
};
