#pragma once
// Two things the board shows without a word until the player meets them: a tile's red edges (an
// edge that does not match the tile next to it) and the dot of an extra edge on a dock card. The
// first time each is met, after the first-run tutorial, one notice says what it means; what has
// been explained is kept in the store under a key of its own ("Explained_", written with each save
// in the save's commit), so it is said once, not on every start. A notice that cannot show now (another one shows) is
// tried again the next time the thing is met.
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

class HexCell;

class FirstTimeExplanations : public eng::Component {
  public:
    static FirstTimeExplanations* instance;
    static FirstTimeExplanations* Instance() { return instance; }

    static constexpr std::string_view kStoreKey = "Explained_";
    // Keys of the explanations in the text tables.
    static constexpr std::string_view kRedEdgesText = "notice.explain.redEdges";
    static constexpr std::string_view kAttachedNodeText = "notice.explain.attachedNode";

    bool redEdgesExplained = false;
    bool attachedNodeExplained = false;
    float lookSeconds = 0.25f;  // how often the dock is looked at for a card with a dot

    // Edges of the tile on `_cell` that show red against a built neighbour: a production edge
    // facing a different edge, or a plain side facing a production edge.
    static int RedEdges(const HexCell& _cell);

    // The stored flags as text, and read back from it (unknown words are logged and ignored).
    std::string FlagsText() const;
    void ReadFlags(std::string_view _text);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

  private:
    void TileAccepted();
    bool Explain(std::string_view _text, bool& _flag);
    bool AttachedNodeCardInView() const;
    eng::EventToken finishToken_ = 0;
    eng::Subscription saveSub_;
    int seenAccepted_ = 0;
    double lastLook_ = -1e9;
};
