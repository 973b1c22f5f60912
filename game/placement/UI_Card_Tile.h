#pragma once
// One card of the tile stack: a kind of tile and how many of it the player holds.
#include <string>

#include "platform/core/Component.h"

namespace eng {
class GameObject;
class Text;
class Image;
class RectTransform;
class Button;
}  // namespace eng

class UI_HexTiles_Stack_New;
class UI_Tutorial_ButtonBlock;

class UI_Card_Tile : public eng::Component {
  public:
    int id = 0;
    int groupNr = 0;
    int tileNr = 0;
    int nrOfCards = 0;
    int attachedNodeID = -1;
    int attachedNodePos = -1;
    bool valuedotLabelActive = false;

    eng::GameObject* nrOfTilesLabel = nullptr;
    eng::Text* text_nrOfTiles = nullptr;
    eng::Image* img = nullptr;
    eng::Image* img_attachedNode = nullptr;
    eng::RectTransform* rect = nullptr;
    eng::Button* button = nullptr;            // the card's tap target
    UI_Tutorial_ButtonBlock* gate = nullptr;  // its tutorial gate: taps count on its steps only

    std::string feedback_cardTap = "card_tap";
    std::string feedback_cardUsed = "card_used";
    std::string feedback_cardHide = "card_hide";
    std::string feedback_valuedot_hide = "card_valuedot_hide";
    std::string feedback_valuedot_show = "card_valuedot_show";

    UI_HexTiles_Stack_New* stack = nullptr;

    // The last tile was used: the card is leaving the dock and takes no more taps.
    bool used = false;
    // The picture name of the tile (entry tileNr of the type's tiles_img), for views and tests.
    std::string imageName;

    void Awake() override;
    void Start() override;

    void UpdateTexts();
    void MoveCard(int _i);
    void SetAttachedNode(int _sprite);
    void DestroyCard();
    void ChooseTile();
    void Feedback_cardUsed();
    void Feedback_cardHide();
    void ValueDot_Deactive();
    void PlayValueDotShow();
    void PlayValueDotHide();

    bool BadgeShown() const;
};
