#pragma once
// Tells a drag of the finger from a tap. While the finger moves further than a hundredth of the
// screen height from where it went down, `drag` is set; it stays set through the release frame and
// 0.1 s after, so the release of a drag never acts on the board.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class DragDetector : public eng::Component {
  public:
    static DragDetector* instance;
    static DragDetector* Instance() { return instance; }

    eng::Vec2 mousePos_start{};
    eng::Vec2 mousePos_end{};
    bool drag = false;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void DragFalse();

    // The movement (in pixels) beyond which a press counts as a drag on the current screen.
    static float DragThreshold();

  private:
    bool pressed_ = false;
};
