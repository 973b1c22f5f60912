#pragma once
// The game scene's heads-up display and its full-screen panels: the counters along the top of the
// safe area, the row of resource labels under them, the panel buttons down both sides, the coin
// bursts, the panel manager with the shared background and one panel per panel class, and the
// camera framing that keeps the island in the free area between the HUD and the build buttons.
// Built after the rest of the scene (it dresses the dock's shop button and the tile-pack shop).
//
// Object paths the drivers and tests use:
//   Canvas/HUD                                  the HUD (UI_Panel_HUD, its canvas group)
//   Canvas/HUD/Top/Coins|Crowns|Gems/Text       the counters
//   Canvas/HUD/Top/Settings                     the settings button
//   Canvas/HUD/Row/View/Content/Resource<i>     the resource label of resource i
//   Canvas/HUD/Left/Quests|X2, Canvas/HUD/Right/Shop|AD
//   Canvas/HUD/Left/X2Income                    the doubled-income indicator and its timer
//   Canvas/Windows/Background                   the shared background behind the panels
//   Canvas/Windows/<Panel>/Card/Close           each panel's close button (Quests, Shop, Settings,
//                                               AD, X2, LevelUp, Welcome, Reward, ReplaceTile,
//                                               Splash, AddCards)
//   Canvas/Recentre                             brings the island back into view
#include <string>

#include "platform/core/Component.h"

#include "platform/core/Math.h"

namespace eng {
class Image;
class Scene;
class Text;
}  // namespace eng

void BuildHudScene(eng::Scene& scene);

// Shrinks a label's font (down to minSize) while its text is wider than its rectangle, so long
// amounts stay inside their counter.
class TextFit : public eng::Component {
  public:
    eng::Text* text = nullptr;
    float minSize = 22;
    void LateUpdate() override;

  private:
    std::string fitted_;
    float fittedWidth_ = -1;
    float baseSize_ = 0;
};

// Scales an element laid out at a fixed width down to the width of its parent (less a margin on
// each side), never above maxScale.
class RowFit : public eng::Component {
  public:
    float margin = 12;
    float maxScale = 1;
    void LateUpdate() override;
};

// A resource label's plate: green while the label offers its level-up.
class ResourceLabelLook : public eng::Component {
  public:
    eng::Image* plate = nullptr;
    eng::Color normal, full;
    void LateUpdate() override;
};
