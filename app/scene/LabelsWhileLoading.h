#pragma once
// While the game scene starts, the castle's labels glide in from the board's corner; while a stored
// island is rebuilt, tile by tile over many frames, its groups join and split and their labels
// glide from one middle to the next, and the closed ones close only once the island stands. The
// player would see labels float over the sea and over tiles that are not theirs, so the labels
// stay hidden from the scene's start until the island stands and its labels are judged (a new
// game: until its first tenth of a second is over), then stand at once where their groups are and
// fade in.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace eng {
class CanvasGroup;
}

class LabelsWhileLoading : public eng::Component {
  public:
    eng::CanvasGroup* labels = nullptr;  // on the labels' container
    float fadeSeconds = 0.25f;
    // Shown again anyway this long after the last tile, should the judgement never come.
    float latestSeconds = 2.0f;
    float newGameSeconds = 0.1f;  // a game without stored tiles shows them after this

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Whether the labels are being kept hidden now.
    static bool Hidden();

  private:
    void Hide();
    void Reveal();
    eng::Subscription loadSub_, tileSub_, rebuiltSub_, judgedSub_;
    bool hidden_ = false;
    bool storedIsland_ = false;  // a stored island is on its way: wait for its judgement
    double since_ = 0;
    double rebuiltAt_ = -1;
};
