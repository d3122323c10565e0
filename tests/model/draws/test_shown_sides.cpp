// The sides of a match as the views show them: side 2 first under
// ReverseHomeAway, every mapping its own inverse.

#include "model/match_test_helpers.h"

#include "model/draws/shown_sides.h"
#include "model/vocabulary/winners.h"

namespace {

class ShownSidesTest : public MatchRecordTest {
protected:
    // The entries are set on the bracket's lines, not on the match: Semi1 reads its sides from
    // them.
    ShownSidesTest()
    {
        // A semi-final of two doubles pairs: players 1, 2 against 3, 4.
        B = NewBracket();
        for (int i = 0; i < 4; ++i)
            P[i] = NewPlayer(i + 1, QStringLiteral("Player%1").arg(i + 1));
        B.Lines[0]->Entry()->SetPlayer1(P[0]);
        B.Lines[0]->Entry()->SetPlayer2(P[1]);
        B.Lines[1]->Entry()->SetPlayer1(P[2]);
        B.Lines[1]->Entry()->SetPlayer2(P[3]);
        M = B.Semi1;
        // An uneven 6-3 is needed, since the reversed text of a level set would read the same and
        // the comparison under reverse could not tell them apart.
        M->SetScores(1, 1, 6);
        M->SetScores(1, 2, 3);
    }

    Bracket B{};
    // In the match's own order: 0 and 1 are side 1, 2 and 3 are side 2.
    TPlayer *P[4] = {};
    TMatch *M = nullptr;
};

TEST_F(ShownSidesTest, WithoutReverseTheMatchsOwnOrderIsShown)
{
    EXPECT_EQ(ShownSide(*M, 1), 1);
    EXPECT_EQ(ShownSide(*M, 2), 2);
    for (int winner : {WinnerNone, WinnerSide1, WinnerSide2, WinnerLevel})
        EXPECT_EQ(ShownWinner(*M, winner), winner);
    // Each element tells which of the four places a shown row takes its player from.
    EXPECT_EQ(ShownOrder(*M), (std::array<int, 4>{0, 1, 2, 3}));
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(ShownPlayer(*M, row), P[row]) << row;
    EXPECT_EQ(ShownEntry(*M, 1), M->Entry1());
    EXPECT_EQ(ShownEntry(*M, 2), M->Entry2());
    EXPECT_EQ(ShownScore(*M), M->GetScore());
}

TEST_F(ShownSidesTest, UnderReverseSideTwoComesFirstAndEachMappingUndoesItself)
{
    M->ReverseHomeAway = true;
    EXPECT_EQ(ShownSide(*M, 1), 2);
    EXPECT_EQ(ShownSide(*M, 2), 1);
    EXPECT_EQ(ShownSide(*M, ShownSide(*M, 1)), 1);
    EXPECT_EQ(ShownWinner(*M, WinnerSide1), WinnerSide2);
    EXPECT_EQ(ShownWinner(*M, WinnerSide2), WinnerSide1);
    EXPECT_EQ(ShownWinner(*M, ShownWinner(*M, WinnerSide2)), WinnerSide2);
    // Neither side won: nothing to exchange.
    EXPECT_EQ(ShownWinner(*M, WinnerNone), WinnerNone);
    EXPECT_EQ(ShownWinner(*M, WinnerLevel), WinnerLevel);
    // Whole sides change places and partners keep their order. Applied twice the order is the
    // original: row 0 reads place 2, and place 2 reads 0.
    EXPECT_EQ(ShownOrder(*M), (std::array<int, 4>{2, 3, 0, 1}));
    EXPECT_EQ(ShownPlayer(*M, 0), P[2]);
    EXPECT_EQ(ShownPlayer(*M, 1), P[3]);
    EXPECT_EQ(ShownPlayer(*M, 2), P[0]);
    EXPECT_EQ(ShownPlayer(*M, 3), P[1]);
    EXPECT_EQ(ShownEntry(*M, 1), M->Entry2());
    EXPECT_EQ(ShownEntry(*M, 2), M->Entry1());
    EXPECT_EQ(ShownScore(*M), M->GetReverseScore());
    EXPECT_NE(ShownScore(*M), M->GetScore());
    // The flag is only read.
    EXPECT_TRUE(M->ReverseHomeAway);
}

// Rows run from 0 to 3 and sides from 1 to 2, so these are the nearest values outside. Reverse is
// on because the exchange must not turn such a value into a real place.
TEST_F(ShownSidesTest, PlacesOutsideTheMatchShowNobody)
{
    M->ReverseHomeAway = true;
    EXPECT_EQ(ShownPlayer(*M, -1), nullptr);
    EXPECT_EQ(ShownPlayer(*M, 4), nullptr);
    EXPECT_EQ(ShownEntry(*M, 0), nullptr);
    EXPECT_EQ(ShownEntry(*M, 3), nullptr);
    // A side without an entry shows none.
    EXPECT_EQ(ShownEntry(*B.Final, 1), nullptr);
    // The final has no entry on side 1 yet, so the player lookup has to stop at the missing entry.
    EXPECT_EQ(ShownPlayer(*B.Final, 0), nullptr);
}

} // namespace
