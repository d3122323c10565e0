#pragma once
// The progress of an event, a stage or a draw: TEventStatus and the
// counters TDrawStats from which it follows.

enum TEventStatus : unsigned char {
    esNoRoster = 0,
    esNoDraws = 1,
    esNoPlayersInDraw = 2,
    esNoSchedule = 3,
    esPartialSchedule = 4,
    esScheduled = 5,
    esFinished = 6,
};

class TDrawStats {
public:
    // Percentage of the counted matches that have a result.
    int Progress = 0;
    // Distinct entries standing on the cells.
    int NumEntriesInDraw = 0;
    // Real, playable matches; of those the completed ones, those not
    // completed with and without a play time.
    int NumMatches = 0;
    int NumResults = 0;
    int NumScheduled = 0;
    int NumNotScheduled = 0;
    // Stage entries of a stage; 0 for a draw.
    int NumEntries = 0;
    // Draws counted: 1 for a draw, the draw count for a stage.
    int NumDraws = 0;

    void Clear() { *this = TDrawStats(); }
    // Round(100 * NumResults / NumMatches), halves to even; 0 without matches.
    void CalculateProgress();
};

// The status that the counters give, the rule that events and stages share.
TEventStatus DrawStatsToEventStatus(const TDrawStats &stats);
