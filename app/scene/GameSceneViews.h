#pragma once
// Small view helpers of the game scene: how group labels, stack cards and the screen's safe area
// look and fit. They only dress what the game code drives; none of them changes game state.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace eng {
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace eng

class UI_NodeGroupLabel;

// The colour of an edge value on cards (production types 1..12, the special marks -2..-4);
// grass for a side without production.
eng::Color EdgeValueColour(int value);

// A group label's white pill: as wide as its text, pale red with a cross while the group is wrong.
class GroupLabelPill : public eng::Component {
  public:
    eng::Image* plate = nullptr;  // the background's image
    float height = 3.4f;          // world units
    float padding = 1.2f;         // left and right of the text
    eng::Color plateColour{1, 1, 1, 0.94f};
    eng::Color wrongPlateColour = eng::Color::FromHex(0xFFE1DC, 0.96f);
    eng::Color textColour = eng::Color::FromHex(0x2D3A4A);
    eng::Color wrongTextColour = eng::Color::FromHex(0xC62F24);

    // Fits and colours the pill, then sleeps until the label's text or cross changes.
    void LateUpdate() override;
    void OnDestroy() override;

    // The width the pill takes for its current text (after the last LateUpdate).
    float width() const { return width_; }

  private:
    UI_NodeGroupLabel* label_ = nullptr;  // on the same object, found once
    uint32_t fittedChanges_ = 0;
    bool fittedOnce_ = false;
    float width_ = 0;
};

// The picture on a stack card: its tile's shape drawn as a hexagon with a coloured bar on every
// producing edge (and on the attached node's edge), the type's icon in the middle. Built once the
// card knows its tile, again if the card is given another.
class CardFace : public eng::Component {
  public:
    eng::GameObject* face = nullptr;  // the card's picture element; the bars and icon go inside it

    void LateUpdate() override;

    // The edge values drawn (-1: a plain side), the icon and the attached node's edge, as built.
    const std::array<int, 6>& edges() const { return edges_; }
    int icon() const { return icon_; }
    int attachedEdge() const { return attachedEdge_; }
    bool built() const { return built_; }

  private:
    void Build();
    bool built_ = false;
    int groupNr_ = -9, tileNr_ = -9, attachedPos_ = -9, attachedId_ = -9;
    std::array<int, 6> edges_{-1, -1, -1, -1, -1, -1};
    int icon_ = -1;
    int attachedEdge_ = -1;
    std::vector<eng::GameObject*> parts_;
};

// Keeps interface elements inside the screen's safe area (notches, rounded corners, the home
// bar): each registered element's anchors, given as fractions of the whole screen, are mapped
// into the safe rectangle whenever it changes. Positions and sizes are left alone, so tweens that
// slide a panel keep working.
class SafeAreaAnchors : public eng::Component {
  public:
    // Records the element's current anchors as its full-screen ones.
    void Add(eng::RectTransform* rect);
    void Apply();

    void Start() override { Apply(); }
    void Update() override;

  private:
    struct Entry {
        eng::RectTransform* rect;
        eng::Vec2 min, max;
    };
    std::vector<Entry> entries_;
    float last_[6] = {-1, -1, -1, -1, -1, -1};
};
