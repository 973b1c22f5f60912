// The stack holds what a save can hold: a full card starts a new card of its kind, a full stack
// takes no more tiles and says so, and such a stack saves and comes back as it was.
#include "game/lang/Texts.h"
#include "tests/game/persistence/SaveFixture.h"

class StackBoundTest : public SaveTest {
  protected:
    std::vector<int> Counts() {
        std::vector<int> out;
        for (UI_Card_Tile* c : stack().cards) out.push_back(c->nrOfCards);
        return out;
    }
};

TEST_F(StackBoundTest, AFullCardStartsANewCardOfItsKindAndTheStackSavesAndLoadsAsItWas) {
    AddCards(1, 0, SaveLimits::kMaxTilesPerCard - 1);
    AddCards(1, 0, 3);
    AddCards(2, 0, 1);
    AddCards(1, 0, 1);  // joins the second card of its kind, the first being full
    ASSERT_EQ(Counts(), (std::vector<int>{SaveLimits::kMaxTilesPerCard, 3, 1}));
    EXPECT_EQ(stack().aCards_nrOfCards, (std::vector<int>{SaveLimits::kMaxTilesPerCard, 3, 1}));
    SaveNow();
    EXPECT_EQ(ValidateDt(saver().data, saver().Limits()), "");

    Restart();
    EXPECT_EQ(saver().loadedFrom, SavingScript::LoadSource::stored);
    EXPECT_EQ(saver().playerNotice, "");
    EXPECT_EQ(Counts(), (std::vector<int>{SaveLimits::kMaxTilesPerCard, 3, 1}));
    EXPECT_EQ(stack().aCards_nrOfCards, (std::vector<int>{SaveLimits::kMaxTilesPerCard, 3, 1}));

    // Using tiles takes them from the first card of the kind.
    stack().activeGroupNr = 1;
    stack().activeTileNr = 0;
    stack().DecreaseNrOfTilesInCard();
    EXPECT_EQ(Counts(), (std::vector<int>{SaveLimits::kMaxTilesPerCard - 1, 3, 1}));
}

TEST_F(StackBoundTest, AStoredStackWhoseEntriesOverfillACardIsSplitNotMiscounted) {
    // Two entries of one kind: the first not full, the second more than fits beside it.
    Dt d = Dt::NewGame();
    d.initTutorialDone = 1;
    d.aCards_groupNr = {1, 1};
    d.aCards_tileNr = {0, 0};
    d.aCards_r = {-1, -1};
    d.aCards_aid = {-1, -1};
    d.aCards_nrOfCards = {5, SaveLimits::kMaxTilesPerCard};
    Store(d);
    Restart();
    EXPECT_EQ(Counts(), (std::vector<int>{SaveLimits::kMaxTilesPerCard, 5}));
    EXPECT_EQ(stack().aCards_nrOfCards, (std::vector<int>{SaveLimits::kMaxTilesPerCard, 5}));
}

TEST_F(StackBoundTest, AFullStackRefusesTilesWithALineToThePlayer) {
    const int cardsFull = int(SaveLimits::kMaxTilesInStack / SaveLimits::kMaxTilesPerCard);
    for (int k = 0; k < cardsFull; ++k) AddCards(k % 12, 0, SaveLimits::kMaxTilesPerCard);
    ASSERT_EQ(stack().TotalTiles(), SaveLimits::kMaxTilesInStack);
    eng::Log::Capture log;
    EXPECT_FALSE(stack().AddNewCard(3, 1, -1, -1, false));
    EXPECT_EQ(stack().TotalTiles(), SaveLimits::kMaxTilesInStack);
    EXPECT_EQ(notices().back(), lang::T(UI_HexTiles_Stack_New::kFullText));
    EXPECT_EQ(log.Count("tile refused"), 1u);
    // The full stack saves as it is.
    SaveNow();
    EXPECT_EQ(ValidateDt(saver().data, saver().Limits()), "");
}
