#pragma once
// Keeps the tutorial's text box off what the player is asked to look at or tap. The tutorial puts
// the box where its step wants it; whenever that spot covers a pointing hand or what the hand
// points at, the heads-up display, the dock or the build buttons, or (less important) the island
// with the free cells round it,
// the box slides up or down to the nearest spot that covers none of them, or failing that the one
// that covers least; once the tutorial's own spot is clear again the box goes back to it.
//
// What it keeps clear of is gathered every few frames (and at once when the box, the spot the
// tutorial wants or the screen changed); the box's place is chosen again only when any of it
// changed: the same frames do the same work on a slow phone and a fast computer.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/UIRect.h"

namespace eng {
class GameObject;
class Graphic;
class RectTransform;
}  // namespace eng

class UI_Tutorial;

class TutorialTextPlacement : public eng::Component {
  public:
    UI_Tutorial* tutorial = nullptr;
    eng::RectTransform* layer = nullptr;                     // the full-screen tutorial layer
    eng::RectTransform* box = nullptr;                       // the text box (anchored at the layer's top)
    std::vector<eng::GameObject*> hands;                     // each with its picture as the first child
    eng::Weak<eng::GameObject> hud;                          // every visible picture and text of it
    std::vector<eng::Weak<eng::RectTransform>> keepClearOf;  // the dock, the build buttons ... while shown
    float gap = 24;                                          // canvas units kept between the box and them
    int lookFrames = 6;  // how many frames apart it looks again at what it keeps clear of

    void LateUpdate() override;

    // The screen rectangles the box must not cover, and those it had better not (the island), as
    // they stand now (into `_out`, emptied first).
    void MustStayClear(std::vector<eng::UIRect>& _out) const;
    // Screen squares of the board's cells in state `_state` (tiles, or free cells round them).
    static void IslandCells(int32_t _state, std::vector<eng::UIRect>& out);
    // The box as tall as its text while the step shows no OK button.
    void FitHeight();
    void RatherClear(std::vector<eng::UIRect>& _out) const;

    // The top edge (screen pixels, bottom-left origin) for a box spanning `_x`..`_x + _width` and
    // `_height` high, between `_lowest` (its bottom edge at the least) and `_highest` (its top edge
    // at the most): the nearest to `_preferredTop` that covers nothing of `_must`, then the least
    // of `_rather`; failing that the one covering least of `_must`.
    static float ChooseTop(float _preferredTop, float _x, float _width, float _height, float _lowest, float _highest,
                           const std::vector<eng::UIRect>& _must, const std::vector<eng::UIRect>& _rather);

    // How many times the box was moved off something (for the game runner's state answer).
    int moves = 0;
    // How many times its place was chosen again (something it depends on changed).
    int choices = 0;

  private:
    // Kept between frames, so that a frame allocates nothing.
    std::vector<eng::UIRect> must_, rather_;
    mutable std::vector<eng::Graphic*> graphics_;
    eng::Vec2 preferred_{};            // where the tutorial last put the box
    eng::Vec2 written_{-1e9f, -1e9f};  // where it was left here
    // What the last choice was made from: when all of it is the same, so is the choice.
    struct Inputs {
        eng::UIRect box;
        float preferredTop = 0, lowest = 0, highest = 0;
        bool operator==(const Inputs&) const = default;
    };
    Inputs chosenFrom_{};
    std::vector<eng::UIRect> chosenMust_, chosenRather_;
    bool chosen_ = false;
    int framesSinceLook_ = 0;
    float fullHeight_ = 0;     // the box as laid out
    eng::Vec2 fullTextPos_{};  // its text as laid out
    eng::Vec2 fullTextSize_{};
};
