// Match statistics and score text: games, sets and their differences, the
// standing points of every points type, the set count, the scoring format
// that applies, the score texts, and the upload of a changed score.

#include "model/draw_fixture.h"
#include "model/text_test_helpers.h"

#include "model/competition/scoring_format.h"
#include "model/draws/score_rules.h"
#include "model/vocabulary/points_types.h"

#include <limits>
#include <vector>

namespace {

// Checks what a match derives from its sets: the score texts, the games and sets with their
// differences, the standing points, the set count, the scoring format in force and the upload
// after a change. Most tests walk a table and build each match through Played, which enters the
// sets, winner and status and then stores the completed score beside the entered one. The
// tournament settings in T are shared by all rows of a test, so each loop sets those its rows
// depend on before it reads a result. Nothing is cleared between rows; formats, draws and matches
// pile up under new IDs.
struct TSet {
    // A tie-break of -1 stands for none. 0 cannot do that, because a tie-break won to 0 is a real
    // result and prints as 7-6(0).
    int A = 0, B = 0, TieBreak = -1;
};

class MatchStatsTest : public DrawTest {
protected:
    // Adds a new format on each call, so a row can be given its own set types without changing the
    // format of an earlier match.
    TScoringFormat *Format(int numSets, int setType, int lastSetType)
    {
        TScoringFormat *f = T.ScoringFormats->Add();
        f->NumSets = numSets;
        f->SetType = setType;
        f->LastSetType = lastSetType;
        return f;
    }
    // A match of a draw of the type, with the sets entered and the
    // statistics score completed from them.
    TMatch *Played(int drawType, TScoringFormat *format, std::initializer_list<TSet> sets, int winner,
                   int scoreStatus = 0)
    {
        // The IDs are derived from the current counts, which keeps them distinct while a test goes
        // on adding rows.
        TDraw *d = NewDraw(100 + T.Draws->Count(), QString(), nullptr, drawType);
        TMatch *m = NewMatch(T.Matches->Count() + 1, d);
        m->ScoringFormat = format;
        int set = 1;
        for (const TSet &s : sets) {
            // Sets count from 1. Columns 1 and 2 hold the games of the two sides, column 3 the
            // tie-break.
            m->SetScores(set, 1, s.A);
            m->SetScores(set, 2, s.B);
            m->SetScores(set, 3, s.TieBreak);
            ++set;
        }
        m->SetWinner(winner);
        m->SetScoreStatus(scoreStatus);
        TScore calc;
        // Completion takes the entered scores, the status and the winner and writes to a separate
        // score. After a retirement at 6-4 2-1 won by side 1, the completed sets are 6-4 6-1,
        // while the match still holds 2-1 as entered.
        CompleteSetScores(format, scoreStatus, winner, calc, m->Scores());
        // Copies the completed score cell by cell; both bounds are included because sets and
        // columns start at 1. The statistics read these values, so a match without this step would
        // lack the sets that a walkover or retirement adds.
        for (int s = 1; s <= TScore::SetCount; ++s)
            for (int c = 1; c <= TScore::ColumnCount; ++c)
                m->SetCalcScores(s, c, calc.Get(s, c));
        return m;
    }
};

constexpr int Elimination = 1;
// The draw type shows in the texts: a pool adds Won, Lost or Draw behind a retirement or walkover,
// an elimination does not.
constexpr int RoundRobin = 2;

// Compares each text character for character from both sides. Every set of a plain score is
// followed by a space, also the last one, so "6-4 " is the full text and "6-4 Ret." needs no
// separator of its own.
TEST_F(MatchStatsTest, ScoreTexts)
{
    struct Case {
        const char *name;
        int sport;
        // The two set types matter separately: in the super tie-break row only the last set has
        // type 101, and only that set is printed in square brackets.
        int numSets, setType, lastSetType;
        int drawType;
        std::initializer_list<TSet> sets;
        // The status selects the word behind or instead of the sets: 2 keeps them and adds Ret.,
        // while 1, 4 and 15 drop them. A winner of 3 stands for a level result and prints Draw in
        // a pool.
        int status, winner;
        // Lets a match with a winner but no sets print 0-0. Without a winner the text stays empty
        // even when this is on.
        bool show00;
        // The reverse text swaps the games and also turns Won into Lost. Table tennis lists the
        // loser's points per set, negative where the side lost it: 11-5 7-11 gives 5 -7, reversed
        // -5 7. The total in front of point scores keeps its sign: 11-6 8-11 11-4 is 5 - 3 + 7 =
        // +9 from either side.
        const char *score, *reverse;
    } cases[] = {
        {"sets with a tie-break",
         0,
         3,
         0,
         0,
         Elimination,
         {{6, 4}, {7, 6, 5}},
         0,
         1,
         false,
         "6-4 7-6(5) ",
         "4-6 6-7(5) "},
        {"retired after sets",
         0,
         3,
         0,
         0,
         Elimination,
         {{6, 4}, {7, 6, 5}},
         2,
         1,
         false,
         "6-4 7-6(5) Ret.",
         "4-6 6-7(5) Ret."},
        {"tie-break of 0", 0, 3, 0, 0, Elimination, {{7, 6, 0}}, 0, 0, false, "7-6(0) ", "6-7(0) "},
        {"super tie-break",
         0,
         3,
         0,
         101,
         Elimination,
         {{6, 4}, {3, 6}, {10, 7}},
         0,
         1,
         false,
         "6-4 3-6 [10-7] ",
         "4-6 6-3 [7-10] "},
        {"retired without games", 0, 3, 0, 0, Elimination, {}, 2, 1, false, "0-0 Ret.", "0-0 Ret."},
        {"retired in a pool", 0, 3, 0, 0, RoundRobin, {}, 2, 2, false, "0-0 Ret. Lost", "0-0 Ret. Won"},
        {"pool walkover", 0, 3, 0, 0, RoundRobin, {}, 1, 2, false, "w.o. Lost", "w.o. Won"},
        {"pool walkover level", 0, 3, 0, 0, RoundRobin, {}, 1, 3, false, "w.o. Draw", "w.o. Draw"},
        {"walkover", 0, 3, 0, 0, Elimination, {}, 1, 1, false, "w.o.", "w.o."},
        {"walkover on acceptance", 0, 3, 0, 0, RoundRobin, {}, 6, 1, false, "w.o. Won", "w.o. Lost"},
        {"medical walkover", 0, 3, 0, 0, Elimination, {{2, 1}}, 15, 2, false, "w.o. Medical", "w.o. Medical"},
        {"no match", 0, 3, 0, 0, RoundRobin, {{6, 4}}, 4, 0, true, "No Match", "No Match"},
        {"penalties in a pool",
         0,
         1,
         0,
         0,
         RoundRobin,
         {{2, 2}},
         5,
         1,
         false,
         "2-2 Penalties Won",
         "2-2 Penalties Lost"},
        {"disqualified", 0, 3, 0, 0, Elimination, {{6, 4}}, 3, 1, false, "6-4 Dis.", "4-6 Dis."},
        {"default misconduct", 0, 3, 0, 0, Elimination, {{6, 4}}, 10, 1, false, "6-4 Def.", "4-6 Def."},
        {"default other", 0, 3, 0, 0, Elimination, {}, 11, 2, false, "Def.", "Def."},
        {"abandoned", 0, 3, 0, 0, RoundRobin, {{3, 3}}, 7, 0, false, "3-3 Abandoned", "3-3 Abandoned"},
        {"not played", 0, 3, 0, 0, Elimination, {}, 9, 0, true, "Not Played", "Not Played"},
        {"withdrawal", 0, 3, 0, 0, Elimination, {}, 12, 1, false, "Withdrawal", "Withdrawal"},
        {"no show", 0, 3, 0, 0, Elimination, {}, 13, 1, false, "No Show", "No Show"},
        {"extra time", 0, 3, 0, 0, Elimination, {{1, 0}}, 14, 1, false, "1-0 Extra Time", "0-1 Extra Time"},
        {"promoted", 0, 3, 0, 0, Elimination, {}, 21, 1, false, "Promoted", "Promoted"},
        {"result flag adds nothing", 0, 3, 0, 0, Elimination, {{6, 4}}, 16, 1, false, "6-4 ", "4-6 "},
        {"result flag without score", 0, 3, 0, 0, Elimination, {}, 18, 1, true, "0-0", "0-0"},
        {"winner without score", 0, 3, 0, 0, Elimination, {}, 0, 1, false, "", ""},
        {"winner without score, 0-0 shown", 0, 3, 0, 0, Elimination, {}, 0, 1, true, "0-0", "0-0"},
        {"no winner, 0-0 shown", 0, 3, 0, 0, Elimination, {}, 0, 0, true, "", ""},
        {"table tennis",
         3,
         5,
         0,
         0,
         Elimination,
         {{11, 5}, {7, 11}, {11, 9}, {11, 8}},
         0,
         1,
         false,
         "3-1 (5 -7 9 8)",
         "1-3 (-5 7 -9 -8)"},
        // The sets won count in the completed score, the points as entered.
        {"table tennis retired",
         3,
         5,
         0,
         0,
         Elimination,
         {{11, 5}, {3, 2}},
         2,
         1,
         false,
         "3-0 (5 2)Ret.",
         "0-3 (-5 -2)Ret."},
        {"table tennis without sets", 3, 5, 0, 0, Elimination, {}, 0, 1, true, "0-0", "0-0"},
        {"point totals",
         1,
         3,
         299,
         299,
         RoundRobin,
         {{11, 6}, {8, 11}, {11, 4}},
         0,
         1,
         false,
         "+9 (11-6 8-11 11-4)",
         "+9 (6-11 11-8 4-11)"},
        {"point totals lost in a pool",
         1,
         3,
         299,
         299,
         RoundRobin,
         {{6, 11}, {8, 11}},
         0,
         2,
         false,
         "-8 (6-11 8-11)",
         "-8 (11-6 11-8)"},
        {"point totals lost in an elimination",
         1,
         3,
         299,
         299,
         Elimination,
         {{6, 11}, {8, 11}},
         0,
         2,
         false,
         "+8 (6-11 8-11)",
         "+8 (11-6 11-8)"},
    };
    for (const Case &c : cases) {
        T.Sport = static_cast<unsigned char>(c.sport);
        // The score a set is completed to differs by sport, so it has to be set before Played
        // completes the sets.
        T.DefaultScore = c.sport == 3 ? 11 : 6;
        T.Show0_0 = c.show00;
        TMatch *m = Played(c.drawType, Format(c.numSets, c.setType, c.lastSetType), c.sets, c.winner, c.status);
        EXPECT_EQ(m->Score(), QString::fromLatin1(c.score)) << c.name;
        EXPECT_EQ(m->ReverseScore(), QString::fromLatin1(c.reverse)) << c.name;
    }
}

// Counts from the completed score, not the entered one. A super tie-break adds one game for its
// winner and not its points: 6-4 3-6 10-7 gives 6 + 3 + 1 = 10 against 4 + 6 + 0 = 10, so the
// games are level while the sets stand at 2-1.
TEST_F(MatchStatsTest, GamesSetsAndDifferences)
{
    struct Case {
        const char *name;
        int lastSetType;
        std::initializer_list<TSet> sets;
        int status, winner;
        // For means side 1 and against means side 2, whoever won. In the walkover row side 2 wins
        // two completed sets of 6-0, so the games are 0 and 12 and both differences are negative.
        int gamesFor, gamesAgainst, setsFor, setsAgainst, gameSaldo, setSaldo;
    } cases[] = {
        // (sets to 6: a walkover and a retirement complete the score)
        {"two sets", 0, {{6, 4}, {7, 6, 3}}, 0, 1, 13, 10, 2, 0, 3, 2},
        {"super tie-break counts one game", 101, {{6, 4}, {3, 6}, {10, 7}}, 0, 1, 10, 10, 2, 1, 0, 1},
        {"super tie-break lost", 110, {{6, 4}, {3, 6}, {8, 10}}, 0, 2, 9, 11, 1, 2, -2, -1},
        {"walkover counts the completed sets", 0, {}, 1, 2, 0, 12, 0, 2, -12, -2},
        {"retirement completes the set", 0, {{6, 4}, {2, 1}}, 2, 1, 12, 5, 2, 0, 7, 2},
        {"level sets count for nobody", 0, {{3, 3}}, 0, 0, 3, 3, 0, 0, 0, 0},
    };
    // Sets are completed to 6, on which the expected games of the walkover and retirement rows
    // rest.
    T.DefaultScore = 6;
    for (const Case &c : cases) {
        TMatch *m = Played(Elimination, Format(3, 0, c.lastSetType), c.sets, c.winner, c.status);
        EXPECT_EQ(m->GamesFor(), c.gamesFor) << c.name;
        EXPECT_EQ(m->GamesAgainst(), c.gamesAgainst) << c.name;
        EXPECT_EQ(m->SetsFor(), c.setsFor) << c.name;
        EXPECT_EQ(m->SetsAgainst(), c.setsAgainst) << c.name;
        EXPECT_EQ(m->GameSaldo(), c.gameSaldo) << c.name;
        EXPECT_EQ(m->SetSaldo(), c.setSaldo) << c.name;
    }
}

// A document may hold set scores at both ends of the int range: the
// differences and sums stay ints, held to -INT_MAX..INT_MAX, so that either
// side's view of them is one too.
TEST_F(MatchStatsTest, ScoresAtTheEndsOfTheIntRange)
{
    // The true difference between the two ends is about twice what an int can hold, so a plain
    // subtraction would overflow, which is undefined for signed numbers. The results stop at the
    // limits instead.
    constexpr int most = std::numeric_limits<int>::max();
    // One below -INT_MAX, and its negation does not fit an int. That is why the lowest score is
    // reported as -most: the other side can then be given the same value with the sign turned.
    constexpr int least = std::numeric_limits<int>::min();
    struct Case {
        const char *name;
        int lastSetType;
        std::initializer_list<TSet> sets;
        int winner;
        // Two sets of most to 0 would add up to twice the range and are reported as most, while
        // the sets still count normally as 2-0. In the last row the extreme set is a super
        // tie-break and adds one game only, so the games are 2 and 1.
        int gamesFor, gamesAgainst, setsFor, setsAgainst, gameSaldo, setSaldo;
    } cases[] = {
        {"highest against lowest", 0, {{most, least}}, 1, most, -most, 1, 0, most, 1},
        {"lowest against highest", 0, {{least, most}}, 2, -most, most, 0, 1, -most, -1},
        {"the games add up past the range", 0, {{most, 0}, {most, 0}}, 1, most, 0, 2, 0, most, 2},
        {"and below it", 0, {{least, 0}, {least, 0}}, 2, -most, 0, 0, 2, -most, -2},
        {"a super tie-break counts its lead", 101, {{0, 1}, {1, 0}, {most, least}}, 1, 2, 1, 2, 1, 1, 1},
    };
    for (const Case &c : cases) {
        TMatch *m = Played(RoundRobin, Format(3, 0, c.lastSetType), c.sets, c.winner);
        EXPECT_EQ(m->GamesFor(), c.gamesFor) << c.name;
        EXPECT_EQ(m->GamesAgainst(), c.gamesAgainst) << c.name;
        EXPECT_EQ(m->SetsFor(), c.setsFor) << c.name;
        EXPECT_EQ(m->SetsAgainst(), c.setsAgainst) << c.name;
        EXPECT_EQ(m->GameSaldo(), c.gameSaldo) << c.name;
        EXPECT_EQ(m->SetSaldo(), c.setSaldo) << c.name;
    }

    // The points by set margins, by the set difference and by the first
    // set's margin read the same differences.
    T.PointsSetWon3 = 13, T.PointsSetLost3 = 23;
    T.SetsDifferenceWon1 = 31, T.SetsDifferenceLost1 = 41;
    T.MatchPointsDifferenceWon8 = 58, T.MatchPointsDifferenceLost8 = 68;
    // One set from most to least exceeds every margin, so the highest bracket must apply: 13 and
    // 23 by set margin, 58 and 68 by first set margin. By set difference it is a single set won,
    // 31 and 41. Two such sets by game totals reach the limits on both sides.
    struct PointsCase {
        int pointsType;
        std::initializer_list<TSet> sets;
        int side1, side2;
    } points[] = {
        {PointsTypeSetMargins, {{most, least}}, 13, 23},
        {PointsTypeSetDifferenceValues, {{most, least}}, 31, 41},
        {PointsTypeFirstSetMargin, {{most, least}}, 58, 68},
        {PointsTypeGameTotals, {{most, least}, {most, least}}, most, -most},
    };
    for (const PointsCase &c : points) {
        T.PointsType = static_cast<TPointsType>(c.pointsType);
        TMatch *m = Played(RoundRobin, Format(7, 0, 0), c.sets, 1);
        EXPECT_EQ(m->StandingPoints(false), c.side1) << "points type " << c.pointsType;
        EXPECT_EQ(m->StandingPoints(true), c.side2) << "points type " << c.pointsType;
    }
}

// Every bracket setting gets a value of its own, so an expected number names the setting it came
// from: 3x and 4x are set differences won and lost, 5x and 6x are first set margins, and the last
// digit is the bracket.
TEST_F(MatchStatsTest, StandingPointsOfEveryPointsType)
{
    T.PointsMatchWon = 5;
    T.PointsMatchLost = 1;
    T.PointsMatchDraw = 2;
    T.PointsSetWon1 = 11, T.PointsSetWon2 = 12, T.PointsSetWon3 = 13, T.PointsSetDraw = 10;
    T.PointsSetLost1 = 21, T.PointsSetLost2 = 22, T.PointsSetLost3 = 23;
    T.SetsDifferenceWon1 = 31, T.SetsDifferenceWon2 = 32, T.SetsDifferenceWon3 = 33, T.SetsDifferenceDraw = 30;
    T.SetsDifferenceLost1 = 41, T.SetsDifferenceLost2 = 42, T.SetsDifferenceLost3 = 43;
    // Pointers to the settings let one loop fill them: the brackets 1 to 8 get 51 to 58 for the
    // winner and 61 to 68 for the loser.
    int *won[] = {&T.MatchPointsDifferenceWon1, &T.MatchPointsDifferenceWon2, &T.MatchPointsDifferenceWon3,
                  &T.MatchPointsDifferenceWon4, &T.MatchPointsDifferenceWon5, &T.MatchPointsDifferenceWon6,
                  &T.MatchPointsDifferenceWon7, &T.MatchPointsDifferenceWon8};
    int *lost[] = {&T.MatchPointsDifferenceLost1, &T.MatchPointsDifferenceLost2, &T.MatchPointsDifferenceLost3,
                   &T.MatchPointsDifferenceLost4, &T.MatchPointsDifferenceLost5, &T.MatchPointsDifferenceLost6,
                   &T.MatchPointsDifferenceLost7, &T.MatchPointsDifferenceLost8};
    for (int i = 0; i < 8; ++i) {
        *won[i] = 51 + i;
        *lost[i] = 61 + i;
    }
    T.MatchPointsDifferenceDraw = 50;

    struct Case {
        // Kept as a plain number and cast later, so that the table can hold 999, for which both
        // sides must get 0.
        int pointsType;
        // For type 1 each set is paid by its margin. 6-4 pays 12 and 22, 3-6 pays 23 and 13, a
        // level 6-6 pays 10 to both, 7-6 pays 11 and 21, 0-0 pays nothing, and 0-9 falls into the
        // same bracket as a margin of 3.
        std::initializer_list<TSet> sets;
        int status, winner;
        // Takes the loser's point away after a walkover, status 1 or 15. A retirement, status 2,
        // still leaves the loser 1 point with this switched on.
        bool noLoserPointsWalkover;
        int side1, side2;
    } cases[] = {
        {0, {{6, 4}}, 0, 1, false, 5, 1},
        {0, {{6, 6}}, 0, 3, false, 2, 2},
        {0, {}, 0, 0, false, 0, 0},
        {0, {}, 1, 1, true, 5, 0},
        {0, {}, 15, 2, true, 0, 5},
        {0, {}, 1, 1, false, 5, 1},
        {0, {{6, 4}, {1, 0}}, 2, 1, true, 5, 1},
        {1,
         {{6, 4}, {3, 6}, {6, 6}, {7, 6}, {0, 0}, {0, 9}},
         0,
         1,
         false,
         12 + 23 + 10 + 11 + 23,
         22 + 13 + 10 + 21 + 13},
        {2, {}, 0, 1, false, 2, 0},
        {17, {}, 0, 3, false, 1, 1},
        {103, {}, 0, 2, false, 0, 2},
        {3, {}, 0, 2, false, 0, 1},
        {10, {}, 0, 1, false, 1, 0},
        {12, {}, 0, 3, false, 0, 0},
        {13, {}, 0, 1, false, 1, 0},
        {15, {}, 0, 1, false, 1, 0},
        {16, {}, 0, 1, false, 1, 0},
        {18, {}, 0, 1, false, 1, 0},
        {100, {}, 0, 1, false, 1, 0},
        {101, {}, 0, 1, false, 1, 0},
        {102, {}, 0, 1, false, 1, 0},
        {200, {}, 0, 1, false, 1, 0},
        {400, {}, 0, 1, false, 1, 0},
        {401, {}, 0, 1, false, 1, 0},
        {600, {}, 0, 2, false, 0, 1},
        {4, {{6, 4}, {3, 6}}, 0, 1, false, 9, 10},
        {14, {{6, 4}, {3, 6}, {6, 1}}, 0, 1, false, 31, 41},
        {14, {{6, 0}, {6, 0}, {6, 0}, {6, 0}}, 0, 1, false, 33, 43},
        {14, {{0, 6}, {0, 6}}, 0, 2, false, 42, 32},
        {14, {}, 0, 0, false, 30, 30},
        {50, {{12, 3}}, 0, 1, false, 12, 3},
        {51, {{12, 3}}, 0, 1, false, 58, 68},
        {51, {{5, 3}}, 0, 1, false, 52, 62},
        {51, {{3, 10}}, 0, 2, false, 67, 57},
        {51, {{4, 4}}, 0, 3, false, 50, 50},
        {51, {{0, 0}, {6, 0}}, 0, 1, false, 0, 0},
        {104, {{3, 5}}, 0, 2, false, 1, 3},
        {104, {{4, 7}}, 0, 2, false, 2, 3},
        {104, {{8, 2}}, 0, 1, false, 0, 0},
        {104, {{1, 6}}, 0, 2, false, 0, 3},
        {300, {}, 0, 1, false, 2, 1},
        {301, {}, 0, 2, false, 1, 2},
        {300, {}, 2, 1, false, 2, 0},
        {301, {}, 6, 2, false, 0, 2},
        {300, {}, 3, 1, false, 2, 1},
        {300, {}, 0, 3, false, 0, 0},
        {501, {}, 5, 2, false, 1, 3},
        {501, {}, 5, 1, false, 3, 2},
        {501, {}, 5, 3, false, 2, 3},
        {501, {}, 0, 1, false, 4, 1},
        {501, {}, 0, 3, false, 3, 3},
        {501, {}, 0, 0, false, 0, 0},
        {999, {{6, 0}}, 0, 1, false, 0, 0},
    };
    for (const Case &c : cases) {
        T.PointsType = static_cast<TPointsType>(c.pointsType);
        T.NoLoserPointsWalkover = c.noLoserPointsWalkover;
        // Seven sets make room for the longest row, which enters six.
        TMatch *m = Played(RoundRobin, Format(7, 0, 0), c.sets, c.winner, c.status);
        // The argument selects the side: false asks for side 1, true for side 2. Both are checked
        // since the points of one side do not follow from those of the other.
        EXPECT_EQ(m->StandingPoints(false), c.side1)
            << "points type " << c.pointsType << ", winner " << c.winner << ", status " << c.status;
        EXPECT_EQ(m->StandingPoints(true), c.side2)
            << "points type " << c.pointsType << ", winner " << c.winner << ", status " << c.status;
    }
}

// The count is the position of the last set with a score, not the number of sets played: 6-4 0-0
// 6-3 gives 3, and 0-0 0-2 gives 2. Without a score it is 0, or 1 if there is a winner and 0-0 is
// to be shown, in line with the text.
TEST_F(MatchStatsTest, SetCount)
{
    struct Case {
        std::initializer_list<TSet> sets;
        int winner;
        bool show00;
        int count;
    } cases[] = {
        {{}, 1, false, 0},
        {{}, 1, true, 1},
        {{}, 0, true, 0},
        {{{6, 4}, {0, 0}, {6, 3}}, 1, false, 3},
        {{{0, 0}, {0, 2}}, 0, false, 2},
        {{{6, 4}}, 1, true, 1},
    };
    for (const Case &c : cases) {
        T.Show0_0 = c.show00;
        TMatch *m = Played(Elimination, Format(3, 0, 0), c.sets, c.winner);
        EXPECT_EQ(m->SetCount(), c.count) << c.winner << " " << c.show00;
    }
}

// Follows the choice of the format from the most general to the most specific: the tournament's
// default, the stage's main format, the stage's consolation format, the match's own. Each step
// adds one level and checks which parts of the draw react to it.
TEST_F(MatchStatsTest, ScoringFormatOfTheMatch)
{
    TScoringFormat *standard = Format(3, 0, 0);
    Format(5, 0, 0)->IsDefault = true;
    TScoringFormat *flagged = T.ScoringFormats->DefaultScoring();
    // The format added first must not be the default, or the later expectations could not tell the
    // flag from the position in the list.
    ASSERT_NE(flagged, standard);
    TScoringFormat *main = Format(3, 0, 101), *cons = Format(1, 0, 0), *own = Format(5, 0, 0);

    TDraw *ko = KnockOut(8);
    TStage *stage = T.Stages->Add();
    ko->Stage = stage;
    AddFirstRoundConsolation(ko);
    TMatch *final = Cell(ko, 1001);
    TMatch *playOff = NewMatch(900, ko, 2003); // beyond the two cells of row 2
    TMatch *consolation = Cell(ko, 101001);
    // The two part numbers are asserted before anything else is read, because the expectations
    // below make sense only if these matches lie in the play-off and the consolation part.
    ASSERT_EQ(playOff->MatchDrawType(), 1);
    ASSERT_EQ(consolation->MatchDrawType(), 2);

    // A stage without formats: the tournament's default for every part.
    EXPECT_EQ(final->GetMatchScoringFormat(), flagged);
    EXPECT_EQ(playOff->GetMatchScoringFormat(), flagged);
    EXPECT_EQ(consolation->GetMatchScoringFormat(), flagged);
    // The main format only: the play-off part falls back on it, the
    // consolation does not.
    stage->SetScoringFormat(main);
    EXPECT_EQ(final->GetMatchScoringFormat(), main);
    EXPECT_EQ(playOff->GetMatchScoringFormat(), main);
    EXPECT_EQ(consolation->GetMatchScoringFormat(), flagged);
    // Once the stage has a consolation format, the play-off part moves to it together with the
    // consolation, and only the main part keeps the main format.
    stage->SetScoringFormatCons(cons);
    EXPECT_EQ(final->GetMatchScoringFormat(), main);
    EXPECT_EQ(playOff->GetMatchScoringFormat(), cons);
    EXPECT_EQ(consolation->GetMatchScoringFormat(), cons);
    // A format on the match itself outranks the stage's.
    final->ScoringFormat = own;
    EXPECT_EQ(final->GetMatchScoringFormat(), own);
    // A draw outside a stage.
    EXPECT_EQ(NewMatch(901, NewDraw(50))->GetMatchScoringFormat(), flagged);
}

// CacheUpdate takes the score text, and Save compares it with the current one and uploads on a
// difference. The order of the calls is therefore fixed: take the text, change the score, save.
TEST_F(MatchStatsTest, AChangedScoreAloneIsUploadedAgain)
{
    TMatch *m = Played(Elimination, Format(3, 0, 0), {{6, 4}, {5, 3}}, 0);
    std::vector<TMatch *> uploaded;
    // Collects the uploaded matches, so that the test sees both how often and for which match the
    // upload ran.
    T.OnUploadMatch = [&](TMatch *x) { uploaded.push_back(x); };

    m->CacheUpdate();
    m->SetScores(2, 1, 6); // 6-4 6-3: winner and status unchanged
    m->Save();
    // Comparing the whole list checks two things at once: exactly one upload, and for this match.
    EXPECT_EQ(uploaded, std::vector<TMatch *>{m});

    m->CacheUpdate();
    m->Save();
    // The text was taken again after the change, so nothing differs at this save and the count
    // stays at 1.
    EXPECT_EQ(uploaded.size(), 1u);

    // Without a text taken before the change nothing is compared.
    m->SetScores(2, 2, 4);
    // The save before this one used up the text taken earlier. The set goes from 6-3 to 6-4 here,
    // yet no upload follows.
    m->Save();
    EXPECT_EQ(uploaded.size(), 1u);
}

} // namespace
