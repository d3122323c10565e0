#pragma once
// Draw type codes (TDraw::DrawType, the wire value "DrawTypeID") and the
// part of a draw a line lies in (TMatch::MatchDrawType).

constexpr int DrawTypeNone = 0;              // no structure: no lines, rounds or positions
constexpr int DrawTypeKnockOut = 1;          // elimination, optional play-off and consolation
constexpr int DrawTypeRoundRobin = 2;        // pool, each pairing meets once
constexpr int DrawTypeKnockOutAllPlaces = 3; // elimination playing off further places
constexpr int DrawTypeRoundRobin2Times = 4;  // pool, home and away
constexpr int DrawTypeCompass = 5;           // main section and seven further sections
constexpr int DrawTypeQualifying = 6;        // elimination down to DrawEndSize qualifiers
constexpr int DrawTypeMatchPlay = 7;         // groups of four, consolation for first-round losers
constexpr int DrawTypeRoundRobin3Times = 8;
constexpr int DrawTypeRoundRobin4Times = 9;
constexpr int DrawTypeContinuous = 10;
constexpr int DrawTypeDoubleElimination = 11;
constexpr int DrawTypeRoundRobin5Times = 12;
constexpr int DrawTypeRoundRobin6Times = 13;
constexpr int DrawTypeKnockOutInlineConsolation = 14;  // consolation cells in the rows of the main cells
constexpr int DrawTypeRoundsFromLastRow = 15;          // rounds counted from the draw's last row
constexpr int DrawTypeRoundsAsSet = 16;                // round numbers as set, no further rules
constexpr int DrawTypeSwiss = 17;                      // Swiss-system pool: rounds as columns
constexpr int DrawTypeDoubleEliminationConsFinal = 18; // consolation winner enters the final
constexpr int DrawTypeHighest = 20;                    // 19 and 20 carry no rules in the model

// Pools: every pool type, the Swiss system included. Every other type is
// an elimination.
constexpr bool IsRoundRobin(int drawType)
{
    switch (drawType) {
    case DrawTypeRoundRobin:
    case DrawTypeRoundRobin2Times:
    case DrawTypeRoundRobin3Times:
    case DrawTypeRoundRobin4Times:
    case DrawTypeRoundRobin5Times:
    case DrawTypeRoundRobin6Times:
    case DrawTypeSwiss:
        return true;
    default:
        return false;
    }
}

constexpr bool IsElimination(int drawType)
{
    return !IsRoundRobin(drawType);
}

// The pools laid out as a full grid in which every pairing meets: the
// round-robin types without the Swiss system.
constexpr bool IsRoundRobinWithoutSwiss(int drawType)
{
    return IsRoundRobin(drawType) && drawType != DrawTypeSwiss;
}

// Grid pools whose pairings meet an odd number of times (1, 3 or 5): the
// last repetition gives both cells of a pairing the same round, and which
// side is at home there follows the home/away balancing.
constexpr bool IsRoundRobinOddMeetings(int drawType)
{
    return drawType == DrawTypeRoundRobin || drawType == DrawTypeRoundRobin3Times ||
           drawType == DrawTypeRoundRobin5Times;
}

// TMatch::MatchDrawType
constexpr int MatchDrawTypeMain = 0;
constexpr int MatchDrawTypePlayOff = 1;
constexpr int MatchDrawTypeConsolation = 2;
constexpr int MatchDrawTypeConsolationPlayOff = 3;
