#pragma once
// The dock of tile cards along the bottom of the screen. Every card stands for one kind of tile;
// choosing a card makes the placement controller build that kind. The five lists are the stored
// form of the dock: entry i belongs to card i.
#include <string>
#include <vector>

#include "game/persistence/SaveEvents.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"

namespace eng {
class RectTransform;
}

class UI_Card_Tile;
class HexTilesBuilder;
class DataContainer;

class UI_HexTiles_Stack_New : public eng::Component {
  public:
    static UI_HexTiles_Stack_New* instance;
    static UI_HexTiles_Stack_New* Instance() { return instance; }

    DataContainer* dataC = nullptr;
    HexTilesBuilder* hextilesbuilder = nullptr;

    std::vector<UI_Card_Tile*> cards;
    eng::Template prefab_card;
    eng::RectTransform* scrollRectcontent = nullptr;

    int activeGroupNr = 0;
    int activeTileNr = 0;
    int active_attachedNodePos = -1;
    int active_attachedNodeID = -1;

    eng::RectTransform* button_addTiles = nullptr;
    eng::RectTransform* frame = nullptr;
    std::string feedback_frameRotation = "stack_frame_rotation";

    // Attached-node pictures for a node on edge 2, 3 or 4, indexed by the node's type.
    std::vector<int> sprites_attachedNodes_2;
    std::vector<int> sprites_attachedNodes_3;
    std::vector<int> sprites_attachedNodes_4;

    std::vector<int> aCards_groupNr;
    std::vector<int> aCards_tileNr;
    std::vector<int> aCards_r;
    std::vector<int> aCards_aid;
    std::vector<int> aCards_nrOfCards;

    int r = -1;
    int aid = -1;

    // Whether the main tutorial is finished; read from the tutorial once it exists in the scene.
    int InitTutorialDone() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    // The save record (UI_HexTiles_Stack_NewSave.cpp): the five lists; loading rebuilds the
    // cards 0.1 s later.
    void SaveNew(Dt& _d);
    void LoadNew(const Dt& _d);

    void CreateCardWithAttachedNodes(int _groupNr, int _tileNr);
    // Adds one tile; false when the stack is full (the save's bounds: SaveLimits), said to the
    // player. A full card takes no more tiles: the next of its kind starts a new card.
    bool AddNewCard(int _groupNr, int _tileNr, int _r, int _aid, bool _loading);
    static constexpr const char* kFullText = "notice.stackFull";  // its key in the text tables
    void UpdateCardsInDock();
    void DecreaseNrOfTilesInCard();
    void MoveFrameToTile(int _tileID);
    void HideFrame(int _tileID);
    // The card the player chose and the placement builds from while building mode runs, or null.
    UI_Card_Tile* ChosenCard() const;
    // A tap chose `_card` (ChooseTile).
    void RememberChosen(UI_Card_Tile* _card) { chosen_ = _card; }
    // Puts the chosen card down: building mode ends, its markers and the frame go.
    void PutCardDown();
    void LoadCards();

    void RandomAttachedNode(int _groupNr, int _tileNr);
    int PickAttachedNodeID(int _groupNr);
    int FindCardNr(int _groupNr, int _tileNr, int _activeAttachedNodeNr, int _activeAttachedNodePos) const;
    void SetInActiveFrame();
    void MoveAddTilesButton();

    // Tiles held over all cards.
    int TotalTiles() const;

  private:
    void LookUpReferences();
    UI_Card_Tile* chosen_ = nullptr;  // the card last chosen; compared only while it is in `cards`
    void RefuseTile(const std::string& _why);
    int nextCardSerial_ = 0;
    eng::Subscription saveSub_, loadSub_;  // card objects are named "Card<serial>", unique in the dock
};
