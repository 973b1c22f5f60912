// The dock of cards: merging kinds, laying out, using up and removing cards, the count badge,
// loading the stored lists, and the attached nodes drawn for bought tiles.
#include <set>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/placement/PlacementFixture.h"

namespace {

// What makes two tiles the same kind. A pos of -1 means no node on the card, and then id has no
// say in the match: {0, 0, -1, 7} joins the card of {0, 0, -1, -1}.
struct Kind {
    int groupNr, tileNr, pos, id;
};

// The stored lists agree with the cards, entry by entry.
void ExpectListsFollowCards(const UI_HexTiles_Stack_New& s) {
    // The sizes are checked with ASSERT so that the loop below can't index past a shorter list. A
    // failure here leaves this helper, not the test that called it.
    ASSERT_EQ(s.aCards_groupNr.size(), s.cards.size());
    ASSERT_EQ(s.aCards_tileNr.size(), s.cards.size());
    ASSERT_EQ(s.aCards_r.size(), s.cards.size());
    ASSERT_EQ(s.aCards_aid.size(), s.cards.size());
    ASSERT_EQ(s.aCards_nrOfCards.size(), s.cards.size());
    // The contents of aCards_r and aCards_aid are not compared here, because the stored node type
    // may differ from the card's: a type drawn without an edge stays in the list while the card
    // holds -1. Tests that care about nodes check those two lists themselves.
    for (size_t i = 0; i < s.cards.size(); ++i) {
        EXPECT_EQ(s.aCards_groupNr[i], s.cards[i]->groupNr) << i;
        EXPECT_EQ(s.aCards_tileNr[i], s.cards[i]->tileNr) << i;
        EXPECT_EQ(s.aCards_nrOfCards[i], s.cards[i]->nrOfCards) << i;
    }
}

}  // namespace

// Eleven adds end as seven cards, in the order in which the kinds first appeared. The last add
// comes after six other cards were made and must still find card 0, so the search covers the whole
// dock and not just the newest card.
TEST_F(PlacementTest, TilesOfOneKindShareACard) {
    const std::vector<Kind> adds = {
        {0, 0, -1, -1}, {0, 0, -1, 7},   // no node, whatever was drawn for it: the first card
        {0, 0, 3, 5},   {0, 0, 3, 5},    // the same node: one card
        {0, 0, 3, 6},                    // another node type
        {0, 0, 4, 5},                    // another edge
        {0, 1, -1, -1}, {1, 0, -1, -1},  // another shape, another type
        {2, 2, -1, 9},  {2, 2, -1, -1},  // drawn type kept in the list, no node on the card
        {0, 0, -1, -1},
    };
    // The stored edge and type stand apart from kind because they come from the add that created
    // the card. For type 2, shape 2 the first add brings 9 and the list keeps it through the
    // second add, while card 0 was created with -1 and does not take over the later 7.
    struct Want {
        Kind kind;
        int count, storedR, storedAid;
    };
    const std::vector<Want> want = {
        {{0, 0, -1, -1}, 3, -1, -1}, {{0, 0, 3, 5}, 2, 3, 5},     {{0, 0, 3, 6}, 1, 3, 6},    {{0, 0, 4, 5}, 1, 4, 5},
        {{0, 1, -1, -1}, 1, -1, -1}, {{1, 0, -1, -1}, 1, -1, -1}, {{2, 2, -1, -1}, 2, -1, 9},
    };
    for (const Kind& k : adds) stack().AddNewCard(k.groupNr, k.tileNr, k.pos, k.id, false);
    stack().UpdateCardsInDock();
    app.Advance(1.1);

    // Fatal on a mismatch, since the loop indexes cards, want and the stored lists with the same
    // i.
    ASSERT_EQ(stack().cards.size(), want.size());
    ExpectListsFollowCards(stack());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("card " + std::to_string(i));
        const UI_Card_Tile& c = *stack().cards[i];
        const Want& w = want[i];
        EXPECT_EQ(c.groupNr, w.kind.groupNr);
        EXPECT_EQ(c.tileNr, w.kind.tileNr);
        EXPECT_EQ(c.attachedNodePos, w.kind.pos);
        EXPECT_EQ(c.attachedNodeID, w.kind.id);
        EXPECT_EQ(c.nrOfCards, w.count);
        EXPECT_EQ(stack().aCards_r[i], w.storedR);
        EXPECT_EQ(stack().aCards_aid[i], w.storedAid);
        // A card's id is its index in the dock, not a lasting name. It has to match the position
        // whenever cards are added or removed.
        EXPECT_EQ(c.id, int(i));
        EXPECT_EQ(c.imageName, data().buildingsList[size_t(c.groupNr)].tiles_img[size_t(c.tileNr)]);
        // The edge alone decides whether the node picture shows. The card for type 2, shape 2 has
        // 9 in its list entry but no edge, so its picture stays off.
        EXPECT_EQ(c.img_attachedNode->gameObject()->activeSelf(), w.kind.pos != -1);
        EXPECT_EQ(c.BadgeShown(), w.count >= 2);
        EXPECT_EQ(c.text_nrOfTiles->text, std::to_string(w.count));
    }
    EXPECT_EQ(stack().r, -1);
    EXPECT_EQ(stack().aid, -1);
}

// The expected widths follow 360 x count + 420 with a floor of 1500: four cards give 1860 and six
// give 2580, while two would give 1140 and get 1500. Three cards land on the floor exactly, so the
// fourth is the first to widen the dock.
TEST_F(PlacementTest, TheDockWidensFromFourCardsAndTheShopButtonFollowsTheLastCard) {
    auto* content = stack().scrollRectcontent;
    const std::vector<std::pair<int, float>> cases = {{1, 1500}, {3, 1500}, {4, 1860}, {6, 2580}, {2, 1500}};
    for (auto [count, width] : cases) {
        SCOPED_TRACE(count);
        FreshSceneWith({});
        // Taken again after FreshSceneWith so that it points into the current scene's stack. The
        // value from the last round is also the one used after the loop.
        content = stack().scrollRectcontent;
        for (int g = 0; g < count; ++g) stack().AddNewCard(g, 0, -1, -1, false);
        stack().UpdateCardsInDock();
        EXPECT_FLOAT_EQ(content->sizeDelta.x, width);
        // The width is right as soon as UpdateCardsInDock returns, but the cards and the shop
        // button are checked after 1.1 s, when their movement is over.
        app.Advance(1.1);
        for (int i = 0; i < count; ++i) {
            EXPECT_FLOAT_EQ(stack().cards[size_t(i)]->rect->anchoredPosition.x, 360.0f * float(i) + 220.0f);
            EXPECT_FLOAT_EQ(stack().cards[size_t(i)]->rect->anchoredPosition.y, 200.0f);
        }
        // The button takes nearly the place of the next card: with four cards it stands at 1637,
        // where a fifth card's centre would be at 1660.
        EXPECT_FLOAT_EQ(stack().button_addTiles->anchoredPosition.x, 360.0f * float(count) + 197.0f);
    }
    // A wider dock keeps the view at its relative place.
    content->anchoredPosition.x = -300;
    // The last case left two cards and a width of 1500. Setting 1860 by hand gives the rescaling a
    // known old width to start from, whatever the dock had before.
    content->sizeDelta.x = 1860;
    stack().AddNewCard(7, 0, -1, -1, false);
    stack().AddNewCard(8, 0, -1, -1, false);
    stack().AddNewCard(9, 0, -1, -1, false);
    stack().UpdateCardsInDock();  // 5 cards
    EXPECT_FLOAT_EQ(content->sizeDelta.x, 2220);
    // The offset grows by the ratio of new to old width, here from -300 to about -358. Keeping
    // -300 would shift the view towards the start of the wider row.
    EXPECT_NEAR(content->anchoredPosition.x, -300.0f * 2220.0f / 1860.0f, 1e-3);
}

// Starts with five cards of one tile, so a single placement empties the chosen card. The removal
// has to keep ids, positions, dock width, stored lists and the selection in step.
TEST_F(PlacementTest, UsingUpAMiddleCardClosesTheGap) {
    for (int g = 0; g < 5; ++g) AddCards(g, 0, 1);
    ASSERT_TRUE(TapCard(2));
    app.Advance(0.5);
    ASSERT_TRUE(stack().frame->gameObject()->activeSelf());
    // The frame marks the chosen card by standing at the same x. Its width of 390 is 30 more than
    // the step between cards, so it reaches slightly past the card's own slot.
    EXPECT_FLOAT_EQ(stack().frame->anchoredPosition.x, stack().cards[2]->rect->anchoredPosition.x);
    EXPECT_FLOAT_EQ(stack().frame->sizeDelta.x, 390);

    PlaceOn(CastleNeighbour(0));
    Accept();
    // With its last tile placed the card has nothing left to build, so building mode ends. Compare
    // the badge test, where the card still has tiles and the next one is placed without another
    // tap.
    EXPECT_FALSE(builder().buildingMode);
    ASSERT_EQ(stack().cards.size(), 4u);
    ExpectListsFollowCards(stack());
    EXPECT_EQ(stack().aCards_groupNr, (std::vector<int>{0, 1, 3, 4}));
    app.Advance(1.1);
    for (int i = 0; i < 4; ++i) {
        // Ids are renumbered after the removal: the card of type 3 had id 3 and now has 2. A stale
        // id would make a tap choose the wrong card or run past the end.
        EXPECT_EQ(stack().cards[size_t(i)]->id, i);
        EXPECT_FLOAT_EQ(stack().cards[size_t(i)]->rect->anchoredPosition.x, 360.0f * float(i) + 220.0f) << i;
    }
    EXPECT_FLOAT_EQ(stack().button_addTiles->anchoredPosition.x, 360.0f * 4 + 197.0f);
    // Four cards need 360 x 4 + 420 = 1860, down from 2220 for five, so the dock shrinks as well
    // as grows.
    EXPECT_FLOAT_EQ(stack().scrollRectcontent->sizeDelta.x, 1860);
    EXPECT_FALSE(stack().frame->gameObject()->activeSelf());

    // The card that moved into place 2 is the one a tap there chooses.
    ASSERT_TRUE(TapCard(2));
    EXPECT_EQ(stack().activeGroupNr, 3);
    PlaceOn(CastleNeighbour(1));
    Accept();
    ASSERT_EQ(data().hexTiles.size(), 2u);
    // The tile on the map must also be of type 3. This shows that the choice made in the dock
    // reaches the placement and not just activeGroupNr.
    EXPECT_EQ(data().hexTiles[1].groupNr, 3);
    EXPECT_EQ(stack().aCards_groupNr, (std::vector<int>{0, 1, 4}));
}

// Follows one card through the counts 3, 2, 1, 2, 1, 2. The hiding is delayed, so the test watches
// both the time it takes and what happens when the count rises again meanwhile.
TEST_F(PlacementTest, TheBadgeShowsFromTwoTilesAndHidesAMomentAfterTheSecondLastIsUsed) {
    AddCards(0, 0, 3);
    UI_Card_Tile* card = stack().cards[0];
    EXPECT_TRUE(card->BadgeShown());
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(0));
    Accept();
    EXPECT_EQ(card->text_nrOfTiles->text, "2");
    app.Advance(1.0);
    EXPECT_TRUE(card->BadgeShown());

    // No new tap is needed: the card still has tiles after the first Accept, so it stays chosen.
    PlaceOn(CastleNeighbour(1));
    Accept();
    EXPECT_EQ(card->text_nrOfTiles->text, "1");
    app.Advance(0.5);
    EXPECT_TRUE(card->BadgeShown());
    // The badge is still there 0.5 s after the count fell to 1 and gone at 0.7 s, so the delay
    // lies between the two. The text already reads 1 during that time.
    app.Advance(0.2);
    EXPECT_FALSE(card->BadgeShown());

    // A tile bought while the badge is about to hide keeps it.
    app.Advance(0.4);
    stack().AddNewCard(0, 0, -1, -1, false);
    stack().UpdateCardsInDock();
    // Checked without letting time pass: going from 1 to 2 brings the badge back at once, and only
    // hiding has a delay.
    EXPECT_TRUE(card->BadgeShown());
    PlaceOn(CastleNeighbour(3));
    Accept();
    app.Advance(0.3);
    stack().AddNewCard(0, 0, -1, -1, false);
    stack().UpdateCardsInDock();
    // This makes 0.8 s since the count fell to 1, past the moment when the badge would have gone.
    // The hiding begun by that use must not take effect once the count is back at 2.
    app.Advance(0.5);
    EXPECT_TRUE(card->BadgeShown());
    EXPECT_EQ(card->text_nrOfTiles->text, "2");
    EXPECT_EQ(stack().aCards_nrOfCards[0], 2);
}

TEST_F(PlacementTest, LoadingTheStoredListsRebuildsTheCards) {
    // Serves both sides of a case. In stored, r and aid are the raw list values; in cards they are
    // what the card ends up with, which is -1 for both when the node is not usable.
    struct Entry {
        int g, t, r, aid, count;
    };
    struct Case {
        const char* what;
        std::vector<Entry> stored;
        std::vector<Entry> cards;  // kind of each card (r, aid as on the card) and its count
    };
    // A node that can't be used costs the tiles nothing: edge 9 is dropped, and that tile then
    // joins the plain card, giving 1 + 1 = 2. Likewise the entries for one kind stored twice add
    // up to 1 + 2 = 3, though the second has type 4 without an edge. Entries with a count of 0 or
    // an unknown type or shape give no card.
    const std::vector<Case> cases = {
        {"three of a kind", {{0, 0, -1, -1, 3}}, {{0, 0, -1, -1, 3}}},
        {"with a node", {{0, 0, 3, 5, 2}, {1, 1, -1, -1, 1}}, {{0, 0, 3, 5, 2}, {1, 1, -1, -1, 1}}},
        {"drawn node without edge", {{2, 2, -1, 8, 2}}, {{2, 2, -1, -1, 2}}},
        {"one kind stored twice",
         {{0, 0, -1, -1, 1}, {1, 0, -1, -1, 1}, {0, 0, -1, 4, 2}},
         {{0, 0, -1, -1, 3}, {1, 0, -1, -1, 1}}},
        {"an empty entry", {{0, 0, -1, -1, 0}, {1, 0, -1, -1, 2}}, {{1, 0, -1, -1, 2}}},
        {"node of unknown type", {{0, 0, 3, 40, 2}}, {{0, 0, -1, -1, 2}}},
        {"node off the tile", {{0, 0, 9, 5, 1}, {0, 0, -1, -1, 1}}, {{0, 0, -1, -1, 2}}},
        {"unknown kinds",
         {{99, 0, -1, -1, 2}, {0, 7, -1, -1, 1}, {-1, 0, -1, -1, 1}, {1, 1, -1, -1, 1}},
         {{1, 1, -1, -1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshSceneWith({});
        auto& s = stack();
        // The five lists are parallel: index i in each describes the same card, so they are filled
        // together.
        for (const Entry& e : c.stored) {
            s.aCards_groupNr.push_back(e.g);
            s.aCards_tileNr.push_back(e.t);
            s.aCards_r.push_back(e.r);
            s.aCards_aid.push_back(e.aid);
            s.aCards_nrOfCards.push_back(e.count);
        }
        s.LoadCards();
        app.Advance(1.1);
        ASSERT_EQ(s.cards.size(), c.cards.size());
        // Loading also rewrites the lists to match the cards. Where three entries became two
        // cards, the lists must shrink to two, or later changes by card index would hit the wrong
        // entry.
        ExpectListsFollowCards(s);
        for (size_t i = 0; i < c.cards.size(); ++i) {
            const Entry& w = c.cards[i];
            const UI_Card_Tile& card = *s.cards[i];
            EXPECT_EQ(card.groupNr, w.g) << i;
            EXPECT_EQ(card.tileNr, w.t) << i;
            EXPECT_EQ(card.attachedNodePos, w.r) << i;
            EXPECT_EQ(card.attachedNodeID, w.aid) << i;
            EXPECT_EQ(card.nrOfCards, w.count) << i;
            EXPECT_EQ(card.BadgeShown(), w.count >= 2) << i;
            EXPECT_FLOAT_EQ(card.rect->anchoredPosition.x, 360.0f * float(i) + 220.0f) << i;
        }
    }

    // Lists of unequal length (a damaged record) give the cards of their common entries.
    FreshSceneWith({});
    stack().aCards_groupNr = {0, 1, 2};
    // The shortest list sets the number of cards. Here that is two, so the third entry with its
    // three tiles is left out and the longer lists are cut to match.
    stack().aCards_tileNr = {0, 0};
    stack().aCards_r = {-1, -1, -1};
    stack().aCards_aid = {-1, -1, -1};
    stack().aCards_nrOfCards = {1, 2, 3};
    stack().LoadCards();
    ASSERT_EQ(stack().cards.size(), 2u);
    ExpectListsFollowCards(stack());

    // A loaded card is used like any other: its stored count follows.
    FreshSceneWith({});
    stack().aCards_groupNr = {0};
    stack().aCards_tileNr = {0};
    stack().aCards_r = {-1};
    stack().aCards_aid = {-1};
    stack().aCards_nrOfCards = {3};
    stack().LoadCards();
    app.Advance(1.1);
    ASSERT_TRUE(TapCard(0));
    PlaceOn(CastleNeighbour(0));
    Accept();
    EXPECT_EQ(stack().cards[0]->nrOfCards, 2);
    EXPECT_EQ(stack().aCards_nrOfCards, (std::vector<int>{2}));
}

// Draws many times per shape and checks every result against the rules, then the shares and the
// sets of values seen. An edge and a type are separate results: a shape with no free edge still
// draws a type.
TEST_F(PlacementTest, AttachedNodesAreDrawnForFourInTenTilesOnTheEdgesTheShapeLeavesFree) {
    struct Case {
        int tileNr;
        std::set<int> edges;  // where a node may go; none: never a node
    };
    const std::vector<Case> cases = {{0, {2, 3, 4}}, {1, {3, 4}}, {2, {}}, {3, {4}}, {4, {}}};
    const int groupNr = 1;
    data().buildingsUnlocked_count = 6;  // node types drawn from 0..7
    // A fixed seed makes the draws the same in every run, so the checks on shares and sets can't
    // fail by chance now and then.
    eng::Random::Default().Seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE("shape " + std::to_string(c.tileNr));
        const int draws = 4000;
        int none = 0;
        std::set<int> edgesSeen, typesSeen;
        for (int i = 0; i < draws; ++i) {
            stack().RandomAttachedNode(groupNr, c.tileNr);
            int r = stack().r, aid = stack().aid;
            // No type means no node, and then no edge may be left over from an earlier draw.
            if (aid == -1) {
                ASSERT_EQ(r, -1);
                ++none;
                continue;
            }
            // For shapes 2 and 4 a type was drawn but has no edge to go to. AddNewCard later keeps
            // such a type in the list and leaves the card without a node.
            if (c.edges.empty()) ASSERT_EQ(r, -1);
            else ASSERT_TRUE(c.edges.count(r)) << r;
            edgesSeen.insert(r);
            ASSERT_GE(aid, 0);
            ASSERT_LE(aid, 7);
            ASSERT_NE(aid, groupNr);
            ASSERT_NE(aid, 3);  // water never becomes a node
            typesSeen.insert(aid);
        }
        // Allows between 2280 and 2520 draws without a type out of 4000, nearly four standard
        // deviations to either side.
        EXPECT_NEAR(double(none) / draws, 0.6, 0.03);
        // Shapes without a free edge are left out because edgesSeen then holds -1 and not the
        // empty set.
        if (!c.edges.empty()) {
            EXPECT_EQ(edgesSeen, c.edges);
        }
        // The range 0 to 7 without the tile's own type 1 and without 3. The same set is expected
        // for the shapes that have no free edge.
        EXPECT_EQ(typesSeen, (std::set<int>{0, 2, 4, 5, 6, 7}));
    }

    // The type is capped at 12, and with nothing unlocked only the other of 0 and 1 is left.
    struct Pick {
        int unlocked, groupNr;
        std::set<int> types;
    };
    // The highest type is the unlocked count plus 1, up to 12: 0 gives 0 and 1, and 20 would give
    // 21 but stops at 12. The tile's own type is taken out only if it lies in the range, so type 5
    // with nothing unlocked leaves both 0 and 1.
    const std::vector<Pick> picks = {
        {0, 0, {1}}, {0, 1, {0}}, {0, 5, {0, 1}}, {20, 0, {1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12}}};
    for (const Pick& p : picks) {
        SCOPED_TRACE("unlocked " + std::to_string(p.unlocked) + ", type " + std::to_string(p.groupNr));
        data().buildingsUnlocked_count = p.unlocked;
        std::set<int> seen;
        // About 800 of the 2000 draws give a type. Even with eleven types to choose from that is
        // some 70 for each, enough for every one to turn up.
        for (int i = 0; i < 2000; ++i) {
            stack().RandomAttachedNode(p.groupNr, 0);
            if (stack().aid != -1) seen.insert(stack().aid);
        }
        EXPECT_EQ(seen, p.types);
    }

    // A bought tile takes the drawn node onto its card and into the stored lists.
    data().buildingsUnlocked_count = 6;
    for (int i = 0; i < 40; ++i) stack().CreateCardWithAttachedNodes(0, 0);
    stack().UpdateCardsInDock();
    // Bought tiles of one kind share a card, so the number of cards varies with the draws, but the
    // tile total does not.
    EXPECT_EQ(stack().TotalTiles(), 40);
    ExpectListsFollowCards(stack());
    bool someNode = false;
    for (size_t i = 0; i < stack().cards.size(); ++i) {
        const UI_Card_Tile& c = *stack().cards[i];
        EXPECT_EQ(c.attachedNodePos, stack().aCards_r[i]);
        // The types are compared only when there is an edge; without one the list may hold a drawn
        // type where the card has -1.
        if (c.attachedNodePos != -1) {
            EXPECT_EQ(c.attachedNodeID, stack().aCards_aid[i]);
        }
        someNode |= c.attachedNodePos != -1;
    }
    EXPECT_TRUE(someNode);
    // The drawn values must be cleared once the card has been made, or the next tile would inherit
    // a node.
    EXPECT_EQ(stack().r, -1);
    EXPECT_EQ(stack().aid, -1);
}
