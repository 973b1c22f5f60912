#pragma once
// The guidance and progression of the game scene: the tutorial layer (its text box, OK button and
// the pointing hands, the gates on the tutorial-aware buttons and the texts of every step), the
// level-up panel's content and the quest system with its panel and the HUD's quest line. Built
// after the HUD, whose panels it fills.
//
// Object paths the drivers and tests use:
//   Canvas/Tutorial                               the tutorial layer (UI_Tutorial)
//   Canvas/Tutorial/TextBox/Text, .../TextBox/OK  the step's text and its OK button
//   Canvas/Tutorial/Anchors/<name>/Hand...        where each hand points
//   Canvas/Windows/LevelUp/Card/Collect|Offer     the level-up panel's buttons
//   Canvas/Windows/Quests/Card/Collect            the quest panel's collect button
//   Canvas/HUD/Left/QuestLine                     the HUD's quest line
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {
class RectTransform;
class Scene;
}  // namespace eng

void BuildGuidanceScene(eng::Scene& scene);

// Keeps a tutorial anchor (a child of the tutorial layer) over a point of the screen that `target`
// gives each frame (false: leave it where it is).
class ScreenAnchor : public eng::Component {
  public:
    std::function<bool(eng::Vec2&)> target;
    eng::RectTransform* layer = nullptr;
    void LateUpdate() override;
};

// A pointing hand's picture: it moves towards what it points at and back, and presses in at the
// end of each stroke, so it reads as tapping.
class HandTap : public eng::Component {
  public:
    static constexpr float kStroke = 34;
    float stroke = kStroke;  // canvas units along the pointing direction
    float period = 1.0f;     // seconds per tap
    void Update() override;

  private:
    float t_ = 0;
};

// Draws the tutorial's board hand: a screen hand kept over the world point of UI_Tutorial's
// img_hand_world while that is shown. On the coin step the world point follows the first coin
// popup.
class WorldHandView : public eng::Component {
  public:
    eng::RectTransform* layer = nullptr;
    eng::RectTransform* hand = nullptr;
    void LateUpdate() override;
};
