#pragma once
// While the game scene starts, the castle's labels glide in from the board's corner; a stored
// island's labels are handed out only once it stands and its closed groups are closed (the labels
// manager holds them through the rebuild), and would glide in from the container's origin. So the
// labels stay hidden from the scene's start until the island stands and its labels are judged (a
// new game: until its first tenth of a second is over), then stand at once where their groups are
// and fade in.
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
