/*
 * Translates between a match's own numbering and the shown one, driven by nothing but the match's
 * ReverseHomeAway flag. Sides swap through 3 - x, and rows swap as whole pairs, so partners keep
 * their order. ShownPlayer finds its player through ShownOrder, and ShownEntry its entry through
 * ShownSide.
 */
#include "model/draws/shown_sides.h"

#include "model/draws/match.h"
#include "model/vocabulary/winners.h"

int ShownSide(const TMatch &AMatch, int ASide)
{
    return AMatch.ReverseHomeAway ? 3 - ASide : ASide;
}

int ShownWinner(const TMatch &AMatch, int AWinner)
{
    // 3 - x fits just the codes 1 and 2; without the IsSideWinner test a draw (3) would become 0,
    // no winner.
    return AMatch.ReverseHomeAway && IsSideWinner(AWinner) ? 3 - AWinner : AWinner;
}

std::array<int, 4> ShownOrder(const TMatch &AMatch)
{
    if (AMatch.ReverseHomeAway)
        return {2, 3, 0, 1};
    return {0, 1, 2, 3};
}

TPlayer *ShownPlayer(const TMatch &AMatch, int ARow)
{
    if (ARow < 0 || ARow > 3)
        return nullptr;
    switch (ShownOrder(AMatch)[static_cast<size_t>(ARow)]) {
    case 0:
        return AMatch.Player1();
    case 1:
        return AMatch.Player2();
    case 2:
        return AMatch.Player3();
    default:
        return AMatch.Player4();
    }
}

TEntry *ShownEntry(const TMatch &AMatch, int ASide)
{
    if (ASide != 1 && ASide != 2)
        return nullptr;
    return ShownSide(AMatch, ASide) == 1 ? AMatch.Entry1() : AMatch.Entry2();
}

QString ShownScore(const TMatch &AMatch)
{
    return AMatch.ReverseHomeAway ? AMatch.GetReverseScore() : AMatch.GetScore();
}
