#pragma once
// TEntryStats: the standings record of one pool line, held by the line's
// match (TMatch::EntryStats) and filled by the pool standings
// (TDraw::CalculateRanking, model/draws/draw_ranking.cpp). Everything but
// ManualRanking is derived again on every ranking.

class TEntryStats {
public:
    // Counted pool matches lost and won (a Swiss pool adds its byes to the
    // won ones).
    int MatchesLost = 0;
    int MatchesWon = 0;
    // Standing points, bonuses and penalty points included.
    int MatchPoints = 0;
    // Key of the tie-break step that ran last; lower ranks first.
    int SortValue = 0;
    int MatchesDraw = 0;
    int SetSaldo = 0;
    int GameSaldo = 0;
    // Games won, less the rubber penalty points.
    int GamesFor = 0;
    int GamesAgainst = 0;
    // Counted pool matches that have a winner code.
    int NumPlayed = 0;
    // GamesFor / GamesAgainst, SetsFor / SetsAgainst; MaxRatio where
    // nothing counts against.
    double GameRatio = 0;
    double SetRatio = 0;
    // A rank set by hand or received from the host (0: none).
    int ManualRanking = 0;
    // The computed rank, within the pool's range of places.
    int CalcRanking = 0;
    int SetsAgainst = 0;
    int SetsFor = 0;
    // Totals over the rubbers of team matches.
    int TeamSetsFor = 0;
    int TeamGamesAgainst = 0;
    int TeamSetsAgainst = 0;
    int TeamGamesFor = 0;
    // Minus the line's penalty points (0 or negative).
    int PenaltyPoints = 0;
    // Share of the sets and games won; 0 when none were played.
    double SetPercentage = 0;
    double GamePercentage = 0;
    // Points-type-2 pools: the line's and its opponents' point totals.
    int PartijPuntenVoor = 0;
    int PartijPuntenTegen = 0;
    // Minus the line's rubber penalty points.
    int PenaltyPointsRubbers = 0;
    // Buchholz number: the sum of the opponents' MatchesWon.
    int BHZ = 0;
    // MatchesWon / NumPlayed; 0 when none was played.
    double MatchPercentage = 0;
    // Scratch totals of the head-to-head steps.
    int TempFor = 0;
    int TempAgainst = 0;

    // The ratio of a line that nothing counts against; the standings
    // columns show it as "Max".
    static constexpr double MaxRatio = 999999.0;

    int Ranking() const { return ManualRanking != 0 ? ManualRanking : CalcRanking; }

    // Every derived value back to 0; the two rankings and the scratch
    // totals stay.
    void ResetValues()
    {
        const int manual = ManualRanking, calc = CalcRanking, tempFor = TempFor, tempAgainst = TempAgainst;
        *this = TEntryStats();
        ManualRanking = manual;
        CalcRanking = calc;
        TempFor = tempFor;
        TempAgainst = tempAgainst;
    }
};
